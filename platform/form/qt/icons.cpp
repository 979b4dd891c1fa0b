/*
 * Turns the text keys of list items into icons in two steps. A key is first exchanged for a small
 * number in one process-wide table, and the number's icon is worked out when it is first asked
 * for, then kept in the same table. Working it out goes through the marked keys, the MIME type
 * keys and a fixed list of theme names, after the icon theme has been settled. The table has no
 * lock, so its callers must stay on one thread.
 */
#include "platform/form/qt/icons.h"

#include <QApplication>
#include <QStringList>
#include <string_view>
#include <unordered_map>

#include "platform/form/qt/marked_icons.h"
#include "platform/form/qt/shell_icons.h"
#include "platform/mime/data_folders.h"
#include "platform/mime/desktop_database.h"
#include "platform/mime/mime_icons.h"

namespace {

// The keys that name one icon of the theme, with the style's icon for what
// the theme lacks.
struct FixedKey {
  const char* key;
  // Tried in order, so the more specific name stands before the general one.
  std::vector<std::string> names;
  QStyle::StandardPixmap standard;
};

const std::vector<FixedKey>& FixedKeys() {
  static const std::vector<FixedKey> keys = {
      {"folder", {"folder"}, QStyle::SP_DirIcon},
      {"file", {"application-x-generic"}, QStyle::SP_FileIcon},
      {"place:home", {"user-home", "folder"}, QStyle::SP_DirHomeIcon},
      {"place:desktop", {"user-desktop", "folder"}, QStyle::SP_DesktopIcon},
      {"place:documents", {"folder-documents", "folder"}, QStyle::SP_DirIcon},
      {"place:downloads", {"folder-download", "folder"}, QStyle::SP_DirIcon},
      {"place:music", {"folder-music", "folder"}, QStyle::SP_DirIcon},
      {"place:pictures", {"folder-pictures", "folder"}, QStyle::SP_DirIcon},
      {"place:videos", {"folder-videos", "folder"}, QStyle::SP_DirIcon},
      {"place:folder", {"folder"}, QStyle::SP_DirIcon},
      {"place:filesystem", {"drive-harddisk", "folder"}, QStyle::SP_DriveHDIcon},
      {"place:drive", {"drive-harddisk", "folder"}, QStyle::SP_DriveHDIcon},
      {"place:removable", {"drive-removable-media", "drive-harddisk"}, QStyle::SP_DriveHDIcon},
      {"place:optical", {"drive-optical", "media-optical"}, QStyle::SP_DriveCDIcon},
      {"place:network", {"folder-remote", "network-server", "folder"}, QStyle::SP_DriveNetIcon},
  };
  return keys;
}

constexpr std::string_view MimePrefix = "mime:";

// Without a QApplication there is no widget style to ask, so the icon is null.
QIcon StandardIcon(QStyle::StandardPixmap standard) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return {};
  return QApplication::style()->standardIcon(standard);
}

QIcon MimeIcon(std::string_view typeName) {
  const MimeDatabase* database = DesktopMimeDatabase();
  const QIcon shell = ShellIconOfType(database, typeName);
  if (!shell.isNull()) return shell;
  return ThemedIcon(MimeIconNamesOfName(database, typeName), QStyle::SP_FileIcon);
}

QIcon ResolvedIcon(const std::string& key) {
  ChooseIconTheme();
  if (IsMarkedIconKey(key)) return MarkedIcon(key, IconOfKey);
  // The bare prefix names no type; it falls through to the fixed keys, matches none and gives a
  // null icon.
  if (key.compare(0, MimePrefix.size(), MimePrefix) == 0 && key.size() > MimePrefix.size())
    return MimeIcon(std::string_view(key).substr(MimePrefix.size()));
  for (const FixedKey& fixed : FixedKeys()) {
    if (key == fixed.key) return ThemedIcon(fixed.names, fixed.standard);
  }
  return {};
}

// Number 0 is the empty key; an icon is resolved when first asked for.
struct KeyTable {
  std::vector<std::string> keys{std::string()};
  std::unordered_map<std::string, uint32_t> numbers{{std::string(), 0}};
  std::vector<QIcon> icons{QIcon()};
  // Runs in step with keys and icons, one entry for each number. Entry 0 starts as resolved, so
  // the empty key gives its null icon without a lookup.
  std::vector<char> resolved{1};
  uint32_t last = 0;  // items of a list mostly come with the key before
};

// Never deleted, so no icon is destroyed at process exit, when the application object may already
// be gone.
KeyTable& Keys() {
  static KeyTable* const table = new KeyTable;
  return *table;
}

}  // namespace

QIcon ThemedIcon(const std::vector<std::string>& names, QStyle::StandardPixmap standard) {
  for (const std::string& name : names) {
    const QIcon icon = QIcon::fromTheme(QString::fromStdString(name));
    if (!icon.isNull()) return icon;
  }
  return StandardIcon(standard);
}

uint32_t IconKeyNumber(const std::string& key) {
  KeyTable& table = Keys();
  if (table.keys[table.last] == key) return table.last;
  // The number offered is the next free index: with two keys held, a new one gets 2. For a key
  // already there emplace changes nothing and found holds its old number.
  const auto [found, added] = table.numbers.emplace(key, static_cast<uint32_t>(table.keys.size()));
  if (added) {
    table.keys.push_back(key);
    table.icons.emplace_back();
    table.resolved.push_back(0);
  }
  table.last = found->second;
  return found->second;
}

// An unknown number gives the empty key. The reference points into a vector that grows, so copy
// the text before numbering another key.
const std::string& IconKeyOfNumber(uint32_t number) {
  const KeyTable& table = Keys();
  return table.keys[number < table.keys.size() ? number : 0];
}

QIcon IconOfKeyNumber(uint32_t number) {
  KeyTable& table = Keys();
  if (number >= table.keys.size()) return {};
  if (table.resolved[number] == 0) {
    // A marked key resolves its own key first, which may grow the table.
    const std::string key = table.keys[number];
    QIcon icon = ResolvedIcon(key);
    table.icons[number] = std::move(icon);
    // Set for a null icon too, so a key that names nothing is not looked up again.
    table.resolved[number] = 1;
  }
  return table.icons[number];
}

QIcon IconOfKey(const std::string& key) { return IconOfKeyNumber(IconKeyNumber(key)); }

void ChooseIconTheme() {
  static bool chosen = false;
  if (chosen) return;
  chosen = true;
  const QString theme = QIcon::themeName();
  if (!theme.isEmpty() && theme != QLatin1String("hicolor")) return;
  QStringList paths = QIcon::themeSearchPaths();
  // Each folder must end in "mime/", whose five characters are cut off: "/usr/share/mime/" becomes
  // "/usr/share/" and then "/usr/share/icons".
  for (const std::string& mimeFolder : MimeDataFolders()) {
    // ".../share/mime/" holds the MIME database; ".../share/icons" the themes.
    const QString icons =
        QString::fromStdString(mimeFolder.substr(0, mimeFolder.size() - 5)) + "icons";
    // Added at the end, so the paths Qt already had are searched first.
    if (!paths.contains(icons)) paths.append(icons);
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(QStringLiteral("Adwaita"));
}
