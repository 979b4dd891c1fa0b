#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <cstdint>
#include <string>

// The reading of one file for the preview pane, on a thread that is not the
// window's: every call into the file system is a bounded one, and a picture
// is decoded from the bytes read, scaled while it is read.

// The most pixels a picture may declare, and the most bytes of it read.
constexpr int64_t PreviewPixelCap = 100'000'000;
constexpr size_t PreviewFileCap = 64u << 20;
// The first bytes that tell the type and give a text's first lines.
constexpr size_t PreviewTextBytes = 4096;
constexpr int PreviewTextLines = 16;

struct PreviewRead {
  bool answered = false;  // the file's facts came within the bound
  bool regular = false;   // a regular file, whose facts follow
  uint64_t size = 0;
  int64_t modified = 0;   // nanoseconds since the epoch of the system clock
  std::string type;       // the MIME type by content, empty when none is told
  std::string typeWords;  // what the database calls it, in the program's language
  QImage picture;         // null when none
  QString lines;          // empty when none
};

// Reads what the pane shows of the file at hostPath; a picture fits in box.
// Gives up between its steps once cancelled is set.
PreviewRead ReadPreview(const std::string& hostPath, QSize box, const std::atomic<bool>& cancelled);

// A picture of these bytes fitted in box, or a null image when they hold no
// picture Qt reads, one declaring more than PreviewPixelCap pixels, or a
// damaged one.
QImage SmallPicture(const QByteArray& bytes, QSize box);

// The first lines of text that these bytes begin, shown safely: invalid
// UTF-8 and control characters become U+FFFD, a cut character at the end
// goes.
QString FirstLines(const std::string& bytes);
