#include "platform/form/settings.h"

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {

// Empty: the program's own settings.
QString SettingsFile;

// Percent-encoded, so that a slash or backslash in a key opens no sub-group
// and two keys never meet in one.
QString SettingName(const std::string& group, const std::string& key) {
  return QStringLiteral("Seekpane/") + QString::fromStdString(group) + QStringLiteral("/") +
         QString::fromLatin1(QByteArray::fromStdString(key).toPercentEncoding());
}

std::unique_ptr<QSettings> Settings() {
  if (SettingsFile.isEmpty()) return std::make_unique<QSettings>();
  return std::make_unique<QSettings>(SettingsFile, QSettings::IniFormat);
}

}  // namespace

std::string KeptSetting(const std::string& group, const std::string& key) {
  return Settings()->value(SettingName(group, key)).toByteArray().toStdString();
}

void KeepSetting(const std::string& group, const std::string& key, const std::string& value) {
  const std::unique_ptr<QSettings> settings = Settings();
  settings->setValue(SettingName(group, key), QByteArray::fromStdString(value));
  settings->sync();
}

void KeepSettingsIn(const std::string& pathInConfigFolder) {
  SettingsFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/") + QString::fromStdString(pathInConfigFolder);
}
