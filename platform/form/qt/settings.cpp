#include "platform/form/settings.h"

#include <QByteArray>
#include <QSettings>

namespace {

// Percent-encoded, so that a slash or backslash in a key opens no sub-group
// and two keys never meet in one.
QString SettingName(const std::string& group, const std::string& key) {
  return QStringLiteral("Seekpane/") + QString::fromStdString(group) + QStringLiteral("/") +
         QString::fromLatin1(QByteArray::fromStdString(key).toPercentEncoding());
}

}  // namespace

std::string KeptSetting(const std::string& group, const std::string& key) {
  const QSettings settings;
  return settings.value(SettingName(group, key)).toByteArray().toStdString();
}

void KeepSetting(const std::string& group, const std::string& key, const std::string& value) {
  QSettings settings;
  settings.setValue(SettingName(group, key), QByteArray::fromStdString(value));
  settings.sync();
}
