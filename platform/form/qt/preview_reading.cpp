/*
 * Gathers what the preview pane shows of one file, taking the first source that yields something.
 * ReadPreview gets the facts and first bytes in a bounded call, tells the type from them, then
 * tries a cached thumbnail, next the decoded picture and last the text's first lines. Between
 * these steps it looks at cancelled and returns what it has so far. A file that is not regular, or
 * does not answer in time, gives no more than that fact.
 */
#include "platform/form/qt/preview_reading.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/files/bounded_calls.h"
#include "platform/files/host_path.h"
#include "platform/files/whole_file.h"
#include "platform/form/qt/thumbnails.h"
#include "platform/mime/desktop_database.h"
#include "platform/mime/mime_comment.h"
#include "platform/mime/mime_verdict.h"
#include "platform/text/program_language.h"

namespace {

std::string NameOf(const std::string& hostPath) {
  // Takes either separator, so "/a/b.txt" and "a\b.txt" both give "b.txt"; a path without one is
  // returned whole.
  const size_t slash = hostPath.find_last_of("/\\");
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

int64_t NanosecondsOf(std::filesystem::file_time_type time) {
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it is counted.
  const auto since = std::chrono::file_clock::to_sys(time).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

struct Head {
  bool regular = false;
  uint64_t size = 0;
  int64_t modified = 0;
  std::string bytes;
};

// The facts of a regular file and its first bytes; anything else, a FIFO or
// a device among them, is never opened.
void ReadHead(const std::filesystem::path& path, Head& head) {
  std::error_code error;
  // status follows symbolic links, so a link to a regular file counts as one. An error gives a
  // type that is not regular and ends here as well.
  if (!std::filesystem::is_regular_file(std::filesystem::status(path, error))) return;
  head.size = std::filesystem::file_size(path, error);
  if (error) return;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return;
  head.modified = NanosecondsOf(modified);
  // Set only after both facts were found, and before the file is opened: a file that may not be
  // read still shows its size and time, with no bytes.
  head.regular = true;
  std::ifstream file(path, std::ios::binary);
  head.bytes.resize(PreviewTextBytes);
  file.read(head.bytes.data(), static_cast<std::streamsize>(head.bytes.size()));
  // A file shorter than the buffer makes the read fail at its end, and gcount then tells what
  // came: 100 bytes leave a string of 100. A file that did not open leaves it empty.
  head.bytes.resize(file ? head.bytes.size()
                         : static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
}

const unsigned char* BytesOf(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

uint32_t TypeOf(const std::string& hostPath, const std::string& head, bool& textual) {
  const MimeDatabase* database = DesktopMimeDatabase();
  // Judged by the bytes first, so text is recognised even without a database; the database can
  // only turn this to true.
  textual = MimeBytesLookLikeText(BytesOf(head), head.size());
  if (database == nullptr) return NoMimeType;
  const uint32_t type = MimeVerdictOf(*database, NameOf(hostPath), BytesOf(head), head.size());
  if (type == NoMimeType) return NoMimeType;
  if (type < database->textual.size() && database->textual[type] != 0) textual = true;
  return type;
}

// When the type is no image type, or unknown, Qt's own readers are asked whether they recognise
// the first bytes.
bool LooksLikePicture(const std::string& type, const std::string& head) {
  if (type.rfind("image/", 0) == 0) return true;
  QByteArray bytes = QByteArray::fromStdString(head);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return !QImageReader::imageFormat(&buffer).isEmpty();
}

// Only shrinks: 800 by 600 in a box of 292 becomes 292 by 219, while a smaller picture, or a null
// one, comes back as it is.
QImage Fitted(QImage image, QSize box) {
  if (image.width() <= box.width() && image.height() <= box.height()) return image;
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Where a UTF-8 text cut after its first bytes ends whole: a character whose
// bytes the cut left incomplete goes.
size_t WholeCharactersEnd(const std::string& bytes) {
  const size_t size = bytes.size();
  // Three bytes back are enough, as a character has at most four. An end of E2 82 finds the lead
  // byte at back 2 with length 3, so both bytes go; C3 A9 is complete and stays.
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

// Format characters include those that change the direction of text, which could make the lines
// read differently from their bytes. Surrogate halves are in neither category, so characters made
// of two units pass.
bool IsShownCharacter(QChar c) {
  if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) return true;
  return c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
}

}  // namespace

QImage SmallPicture(const QByteArray& bytes, QSize box) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The size is taken from the header before any decoding, so a picture that declares too much is
  // refused without allocating its pixels.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {};
  // Multiplied in 64 bits, since 50000 by 50000 would overflow an int.
  if (int64_t{size.width()} * size.height() > PreviewPixelCap) return {};
  // Lets the reader scale while it decodes. A picture of 10000 by 10 in a box of 292 would come to
  // a height of 0, which is raised to 1.
  if (size.width() > box.width() || size.height() > box.height())
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return Fitted(reader.read(), box);
}

QString FirstLines(const std::string& bytes) {
  const QString text =
      QString::fromUtf8(bytes.data(), static_cast<qsizetype>(WholeCharactersEnd(bytes)));
  QString shown;
  int lines = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('\r')) continue;
    // Stops at the newline that ends the last line allowed, before it is appended. Carriage
    // returns were dropped above, so both kinds of line end count alike.
    if (c == QLatin1Char('\n') && ++lines == PreviewTextLines) break;
    shown.append(IsShownCharacter(c) ? c : QChar(QChar::ReplacementCharacter));
  }
  while (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
  return shown;
}

PreviewRead ReadPreview(const std::string& hostPath, QSize box,
                        const std::atomic<bool>& cancelled) {
  PreviewRead read;
  // Shared with the bounded call, so that a call which comes back after the bound still has a Head
  // to write into.
  auto head = std::make_shared<Head>();
  const std::filesystem::path path = FileSystemPathOf(hostPath);
  if (!CallWithinBound(hostPath, [head, path] { ReadHead(path, *head); })) return read;
  read.answered = true;
  read.regular = head->regular;
  if (!head->regular || cancelled) return read;
  read.size = head->size;
  read.modified = head->modified;
  bool textual = false;
  const uint32_t type = TypeOf(hostPath, head->bytes, textual);
  if (type != NoMimeType) {
    const MimeDatabase& database = *DesktopMimeDatabase();
    read.type = database.typeNames[type];
    read.typeWords = MimeComment(database, type, ProgramLanguage());
  }
  // Rounds down also before the epoch, where division alone rounds towards zero: 1500000000 gives
  // 1, and -1 gives -1 rather than 0.
  const int64_t seconds = read.modified / 1'000'000'000 - (read.modified % 1'000'000'000 < 0);
  read.picture = Fitted(CachedThumbnail(hostPath, seconds), box);
  if (!read.picture.isNull() || cancelled) return read;
  // A file taken for a picture ends here even if it cannot be decoded, so its bytes are never
  // shown as text.
  if (LooksLikePicture(read.type, head->bytes)) {
    std::string bytes;
    // The array made below only points into bytes, which therefore has to live until SmallPicture
    // returns.
    if (ReadWholeFile(hostPath, PreviewFileCap, bytes) == WholeFileOutcome::Read && !cancelled)
      read.picture = SmallPicture(
          QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), box);
    return read;
  }
  if (textual) read.lines = FirstLines(head->bytes);
  return read;
}
