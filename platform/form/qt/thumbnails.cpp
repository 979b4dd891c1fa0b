/*
 * Finds a ready-made thumbnail for a file in the user's cache folder. CachedThumbnail turns the
 * path into a URI, whose MD5 names the PNG, and tries the large folder before the normal one.
 * ValidThumbnail then accepts the bytes only if the texts inside the image repeat that URI and the
 * file's time of change.
 */
#include "platform/form/qt/thumbnails.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImageReader>
#include <cstdlib>

#include "platform/files/whole_file.h"

namespace {

// A thumbnail is a small PNG; anything larger is no thumbnail.
constexpr size_t ThumbnailCap = 4u << 20;

std::string ThumbnailsFolder() {
  // A relative value counts as unset: XDG_CACHE_HOME=cache falls through to HOME.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/')
    return std::string(cache) + "/thumbnails/";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
    return std::string(home) + "/.cache/thumbnails/";
  return {};
}

// The reader's own texts split keys at their colon, so they are read from the
// image.
QImage ValidThumbnail(const std::string& bytes, const std::string& uri, int64_t modifiedSeconds) {
  // Shares the bytes without copying them, so bytes must outlive the buffer and the reader.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  // Taken from the header, so an oversized picture is refused before its pixels are decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > 1024 || size.height() > 1024) return {};
  QImage thumbnail = reader.read();
  // A failed decode ends here too: a null image has no texts, and uri is never empty.
  if (thumbnail.text(QStringLiteral("Thumb::URI")).toStdString() != uri) return {};
  bool isNumber = false;
  const qlonglong mtime = thumbnail.text(QStringLiteral("Thumb::MTime")).toLongLong(&isNumber);
  if (!isNumber || mtime != modifiedSeconds) return {};
  return thumbnail;
}

}  // namespace

std::string ThumbnailUriOf(const std::string& hostPath) {
  const QByteArray escaped =
      QByteArray::fromStdString(hostPath).toPercentEncoding(QByteArrayLiteral("!$&'()*+,;=:@/"));
  return "file://" + escaped.toStdString();
}

QImage CachedThumbnail(const std::string& hostPath, int64_t modifiedSeconds) {
  const std::string folder = ThumbnailsFolder();
  if (folder.empty() || hostPath.empty() || hostPath.front() != '/') return {};
  const std::string uri = ThumbnailUriOf(hostPath);
  const std::string name =
      QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5)
          .toHex()
          .toStdString() +
      ".png";
  for (const char* size : {"large/", "normal/"}) {
    std::string bytes;
    if (ReadWholeFile(folder + size + name, ThumbnailCap, bytes) != WholeFileOutcome::Read)
      continue;
    // A stale large thumbnail does not end the search; the normal one may still match.
    QImage thumbnail = ValidThumbnail(bytes, uri, modifiedSeconds);
    if (!thumbnail.isNull()) return thumbnail;
  }
  return {};
}
