/*
 * Builds the icon of a marked key: the prefix chooses the sign and is cut off, iconOf gives the
 * icon for the rest, and the sign is painted over it at six sizes. Without a base icon the result
 * is null; without a sign it is the plain base.
 */
#include "platform/form/qt/marked_icons.h"

#include <QPainter>
#include <QPixmap>

#include "platform/form/qt/icons.h"

namespace {

constexpr std::string_view Strong = "mark:strong:";
constexpr std::string_view Mild = "mark:mild:";

bool StartsWith(std::string_view key, std::string_view prefix) {
  return key.substr(0, prefix.size()) == prefix;
}

QIcon SignOf(bool strong) {
  return strong ? ThemedIcon({"dialog-warning", "emblem-important"}, QStyle::SP_MessageBoxWarning)
                : ThemedIcon({"dialog-information", "emblem-important"},
                             QStyle::SP_MessageBoxInformation);
}

// The sign takes the lower right, a little more than half the side when
// strong, so that the file's own icon still shows.
QPixmap Marked(const QIcon& base, const QIcon& sign, int side, bool strong) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  base.paint(&painter, 0, 0, side, side);
  // Multiplied before dividing, as 5 / 8 alone would be 0: side 16 gives a strong sign of 10 and a
  // mild one of 8.
  const int signSide = strong ? side * 5 / 8 : side / 2;
  sign.paint(&painter, side - signSide, side - signSide, signSide, signSide);
  return pixmap;
}

}  // namespace

bool IsMarkedIconKey(std::string_view key) {
  return StartsWith(key, Strong) || StartsWith(key, Mild);
}

QIcon MarkedIcon(std::string_view key, QIcon (*iconOf)(const std::string& key)) {
  const bool strong = StartsWith(key, Strong);
  // "mark:strong:a" leaves "a". A key without the strong prefix is cut as a mild one, so callers
  // test with IsMarkedIconKey first.
  const std::string rest(key.substr(strong ? Strong.size() : Mild.size()));
  const QIcon base = iconOf(rest);
  if (base.isNull()) return {};
  const QIcon sign = SignOf(strong);
  if (sign.isNull()) return base;
  QIcon marked;
  for (const int side : {16, 22, 24, 32, 48, 64})
    marked.addPixmap(Marked(base, sign, side, strong));
  return marked;
}
