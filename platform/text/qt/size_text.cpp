#include "platform/text/size_text.h"

#include <QCoreApplication>
#include <QLocale>

#include "platform/form/qt/qt_text.h"

namespace {

// A size in tenths of the unit of factor bytes, the nearest, halves up.
uint64_t Tenths(uint64_t bytes, uint64_t factor) {
  const uint64_t tenth = factor / 10;
  return bytes / tenth + (bytes % tenth >= tenth / 2 ? 1 : 0);
}

// The unit's text, which holds where the figure goes; each is spelled out so
// that the translation tools find it.
QString UnitText(int unit) {
  switch (unit) {
    case 1:
      return QCoreApplication::translate("Seekpane", "%1 kB");
    case 2:
      return QCoreApplication::translate("Seekpane", "%1 MB");
    case 3:
      return QCoreApplication::translate("Seekpane", "%1 GB");
    case 4:
      return QCoreApplication::translate("Seekpane", "%1 TB");
    case 5:
      return QCoreApplication::translate("Seekpane", "%1 PB");
    default:
      return QCoreApplication::translate("Seekpane", "%1 EB");
  }
}

// English, the texts' own language, has a text of its own for one byte; a
// translation gives each of the two its language's plural forms.
QString BytesText(uint64_t bytes) {
  const int count = static_cast<int>(bytes);
  if (bytes == 1) return QCoreApplication::translate("Seekpane", "%Ln byte", nullptr, count);
  return QCoreApplication::translate("Seekpane", "%Ln bytes", nullptr, count);
}

}  // namespace

std::string SizeText(uint64_t bytes) {
  if (bytes < 1000) return FromQt(BytesText(bytes));
  uint64_t factor = 1000;
  int unit = 1;
  uint64_t tenths = Tenths(bytes, factor);
  while (tenths >= 10000 && unit < 6) {
    factor *= 1000;
    ++unit;
    tenths = Tenths(bytes, factor);
  }
  const QLocale locale;
  const QString figure = locale.toString(static_cast<qulonglong>(tenths / 10)) +
                         locale.decimalPoint() + locale.toString(static_cast<int>(tenths % 10));
  return FromQt(UnitText(unit).arg(figure));
}
