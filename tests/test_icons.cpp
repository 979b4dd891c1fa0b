/*
 * Follows an icon from its key, such as "folder" or "mime:image/png", to the QIcon shown in a
 * list. IconOfKey resolves a key, IconKeyNumber turns it into the number that ItemListModel keeps
 * for each item, and the form runtime takes and gives the keys themselves. Theme name and search
 * paths are Qt's process-wide state and resolved keys are remembered, so a test that swaps the
 * theme must restore it and use a key not resolved before.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/icons.h"
#include "platform/form/qt/item_list_model.h"
#include "platform/form/qt/shell_icons.h"
#include "platform/mime/desktop_database.h"

namespace {

// Renders an icon so that two can be compared by their pixels; QIcons created separately differ in
// cacheKey even when they look alike.
QImage ImageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

QImage StandardImage(QStyle::StandardPixmap standard) {
  return ImageOf(QApplication::style()->standardIcon(standard));
}

// Looked for where the desktop keeps its data, not where the runtime looks.
bool AdwaitaInstalled() {
  return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, "icons/Adwaita/index.theme")
              .isEmpty();
}

// The theme as the runtime chooses it when the platform names none, as the
// offscreen platform does.
class ThemeIcons : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests of this fixture can rely on
  // Adwaita being installed.
  void SetUp() override {
    ChooseIconTheme();
    if (!AdwaitaInstalled()) GTEST_SKIP() << "no Adwaita icon theme (adwaita-icon-theme) found";
    EXPECT_EQ(QIcon::themeName(), "Adwaita");
  }
};

TEST_F(ThemeIcons, KeysResolveToTheThemesIconsOfTheirNames) {
  const struct {
    const char* key;
    const char* name;
  } cases[] = {
      {"folder", "folder"},
      {"file", "application-x-generic"},
      {"place:home", "user-home"},
      {"place:documents", "folder-documents"},
      {"place:filesystem", "drive-harddisk"},
      {"place:removable", "drive-removable-media"},
      {"place:network", "folder-remote"},
      // The theme has no icon of its own for the type: its generic one.
      {"mime:image/png", "image-x-generic"},
      {"mime:audio/x-wav", "audio-x-generic"},
      // From generic-icons.
      {"mime:application/x-compressed-tar", "package-x-generic"},
      {"mime:application/x-seekpane-unknown", "application-x-generic"},
  };
  // Without the database, types could not be led to their generic icons, and the "mime:" rows
  // would fail for a reason outside this code.
  if (DesktopMimeDatabase() == nullptr) GTEST_SKIP() << "no shared MIME database";
  for (const auto& [key, name] : cases) {
    const QIcon icon = IconOfKey(key);
    EXPECT_FALSE(icon.isNull()) << key;
    // The name is that of the icon finally found, so it shows which fallback was taken:
    // "mime:image/png" ends at "image-x-generic".
    EXPECT_EQ(icon.name().toStdString(), name) << key;
  }
  // Equal cache keys mean that both calls gave the same icon, not two that merely look alike.
  EXPECT_EQ(IconOfKey("mime:image/png").cacheKey(), IconOfKey("mime:image/png").cacheKey())
      << "a key is resolved once";
}

// A theme of the test's own that holds no icon at all.
TEST_F(ThemeIcons, WhatTheThemeLacksIsQtsStandardIcon) {
  QTemporaryDir themes;
  ASSERT_TRUE(themes.isValid());
  ASSERT_TRUE(QDir(themes.path()).mkpath("seekpane-empty"));
  QFile index(themes.path() + "/seekpane-empty/index.theme");
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  // An index.theme file makes the folder a theme; with no directories listed it can supply no
  // icon. The file is closed before Qt is pointed at it, so that the text is on disk.
  index.write("[Icon Theme]\nName=Empty\nDirectories=\n");
  index.close();
  // Kept for the end of the test. The new folder is appended to a copy, and the paths are set
  // before the theme name so that the theme can be found.
  const QStringList paths = QIcon::themeSearchPaths();
  QIcon::setThemeSearchPaths(QStringList(paths) << themes.path());
  QIcon::setThemeName("seekpane-empty");
  EXPECT_EQ(ImageOf(ThemedIcon({"seekpane-no-such-icon"}, QStyle::SP_FileIcon)),
            StandardImage(QStyle::SP_FileIcon));
  EXPECT_EQ(ImageOf(ThemedIcon({"drive-optical", "media-optical"}, QStyle::SP_DriveCDIcon)),
            StandardImage(QStyle::SP_DriveCDIcon));
  // A key that no other test resolves, so that it is resolved here.
  EXPECT_EQ(ImageOf(IconOfKey("mime:application/x-seekpane-lacking")),
            StandardImage(QStyle::SP_FileIcon));
  // Later tests in the process would otherwise look for icons in a theme whose folder is deleted
  // when this test returns.
  QIcon::setThemeName("Adwaita");
  QIcon::setThemeSearchPaths(paths);
}

TEST(Icons, EveryKeyTheRuntimeKnowsHasAnIconAndOthersNone) {
  for (const char* key :
       {"folder", "file", "mime:image/png", "mime:text/plain", "mime:application/x-never-heard",
        "place:home", "place:desktop", "place:documents", "place:downloads", "place:music",
        "place:pictures", "place:videos", "place:folder", "place:filesystem", "place:drive",
        "place:removable", "place:optical", "place:network"})
    EXPECT_FALSE(IconOfKey(key).isNull()) << key;
  // A key must match as a whole: "folders" is not taken for "folder", and "mime:" without a type
  // gives nothing, while a well-formed type nobody has heard of still gets an icon.
  for (const char* key : {"", "mime:", "place:nowhere", "folders"})
    EXPECT_TRUE(IconOfKey(key).isNull()) << key;
  // Number 0 stands for no icon. Other keys have a stable number of their own, from which the key
  // can be recovered.
  EXPECT_EQ(IconKeyNumber(""), 0u);
  EXPECT_EQ(IconKeyNumber("place:home"), IconKeyNumber("place:home"));
  EXPECT_NE(IconKeyNumber("place:home"), IconKeyNumber("folder"));
  EXPECT_EQ(IconKeyOfNumber(IconKeyNumber("mime:text/plain")), "mime:text/plain");
}

// Windows' shell knows a type's icon by its extension, without a file; on
// POSIX the icon theme alone speaks.
TEST(Icons, TheShellGivesATypesIconOnWindowsOnly) {
  const MimeDatabase* database = DesktopMimeDatabase();
  if (database == nullptr) GTEST_SKIP() << "no shared MIME database";
#ifdef _WIN32
  EXPECT_FALSE(ShellIconOfType(database, "text/plain").isNull());
#else
  EXPECT_TRUE(ShellIconOfType(database, "text/plain").isNull());
#endif
  EXPECT_TRUE(ShellIconOfType(database, "inode/directory").isNull()) << "it has no extension";
  EXPECT_TRUE(ShellIconOfType(database, "application/x-seekpane-unknown").isNull());
}

std::vector<std::string> Texts(const ItemListModel& model) {
  std::vector<std::string> texts;
  for (int row = 0; row < model.Count(); ++row) texts.emplace_back(model.Text(row));
  return texts;
}

std::string KeyAt(const ItemListModel& model, int row) { return IconKeyOfNumber(model.Icon(row)); }

// Each item's icon goes with it through the sorts and merges; the text the
// list shows stays the plain text.
TEST(IconsInAList, EachItemKeepsItsIconWhereverItsPlaceInTheList) {
  // Two merges, so that icons must move with their items both in a sort and when a.txt is merged
  // in ahead of three sorted rows. The order ignores case: "Music" falls between "b.png" and
  // "notes", whereas by byte value it would come first.
  ItemListModel model;
  model.Append("b.png", IconKeyNumber("mime:image/png"));
  model.Append("Music", IconKeyNumber("folder"));
  model.Append("notes");
  model.Merge(-1);
  model.Append("a.txt", IconKeyNumber("mime:text/plain"));
  model.Merge(-1);
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"a.txt", "b.png", "Music", "notes"}));
  const std::vector<std::string> keys = {"mime:text/plain", "mime:image/png", "folder", ""};
  for (int row = 0; row < model.Count(); ++row) {
    EXPECT_EQ(KeyAt(model, row), keys[row]) << row;
    const QVariant decoration = model.data(model.index(row), Qt::DecorationRole);
    // The row "notes" was appended without an icon, so its key is empty and the model must answer
    // with an invalid variant, not an empty icon.
    EXPECT_EQ(decoration.isValid(), !keys[row].empty()) << row;
    if (decoration.isValid()) {
      EXPECT_EQ(decoration.value<QIcon>().cacheKey(), IconOfKey(keys[row]).cacheKey()) << row;
    }
    EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole).toString().toStdString(),
              Texts(model)[row]);
  }
  // Created after the merges, so it counts only the one signal that SetIcon sends.
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetIcon(3, IconKeyNumber("file"));
  EXPECT_EQ(KeyAt(model, 3), "file");
  EXPECT_EQ(changed.count(), 1);
}

// A large folder listed again hands the list its kept order back; the icons
// are those of the new listing, not the old.
TEST(IconsInAList, AListListedAgainTakesTheNewIcons) {
  ItemListModel model;
  const auto fill = [&model](const std::string& key) {
    // The same 5000 names in the same sequence each time, so only the icon key differs between one
    // listing and the next.
    for (int index = 0; index < 5000; ++index)
      model.Append("file" + std::to_string(index), IconKeyNumber(key));
    model.Merge(-1);
  };
  // The second round repeats the first one's icons, the third changes them: rows still showing
  // "mime:text/plain" then would reveal icons kept along with the order. The first and last rows
  // stand for the whole list.
  for (const std::string key : {"mime:text/plain", "mime:text/plain", "mime:image/png"}) {
    fill(key);
    EXPECT_EQ(KeyAt(model, 0), key);
    EXPECT_EQ(KeyAt(model, model.Count() - 1), key);
    model.Clear();
  }
  fill("mime:text/plain");
  // Changes one row after the merge. Filling the list again with the original key must bring that
  // key back in row 0.
  model.SetIcon(0, IconKeyNumber("folder"));
  model.Clear();
  fill("mime:text/plain");
  EXPECT_EQ(KeyAt(model, 0), "mime:text/plain")
      << "an icon set later is not kept for a new listing";
}

FormRef iconForm = nullptr;
ControlRef iconList = nullptr;
ControlRef iconDropDown = nullptr;

void LoadIconForm() {
  // The form is registered once for the process but loaded on every call; the refs above are
  // usable from LoadForm until CloseForm.
  if (!FormIsRegistered("IconForm")) {
    RegisterForm(FormDesign{&iconForm,
                            "IconForm",
                            "Icons",
                            300,
                            200,
                            nullptr,
                            nullptr,
                            {{&iconList, "iconList", ControlKind::ListBox, 0, 0, 200, 150, nullptr,
                              nullptr, true},
                             {&iconDropDown, "iconDropDown", ControlKind::DropDown, 0, 160, 200, 24,
                              nullptr, nullptr, true}},
                            {}},
                 {});
  }
  LoadForm("IconForm");
}

TEST(IconsInAList, TheRuntimeGivesListItemsTheirKeysIcons) {
  // The list box sorts as items arrive, so "Alpha", added last, is row 0, "plain" row 1 and
  // "zeta.png" row 2.
  LoadIconForm();
  ListAddIconItem(iconList, "zeta.png", "mime:image/png");
  ListAddItem(iconList, "plain");
  ListAddIconItem(iconList, "Alpha", "folder");
  EXPECT_EQ(ListItemText(iconList, 0), "Alpha");
  EXPECT_EQ(ListItemIconKey(iconList, 0), "folder");
  EXPECT_EQ(ListItemIconKey(iconList, 1), "");
  EXPECT_EQ(ListItemIconKey(iconList, 2), "mime:image/png");
  SetListItemIcon(iconList, 1, "file");
  EXPECT_EQ(ListItemIconKey(iconList, 1), "file");
  // With three items the valid rows are 0 to 2; one past the end and a negative row must both
  // throw.
  EXPECT_THROW(SetListItemIcon(iconList, 3, "file"), std::exception);
  EXPECT_THROW(ListItemIconKey(iconList, -1), std::exception);
  // The drop-down keeps the order of adding: "Home" stays at 0 although "Elsewhere" would sort
  // before it.
  ListAddIconItem(iconDropDown, "Home", "place:home");
  ListAddItem(iconDropDown, "Elsewhere");
  EXPECT_EQ(ListItemIconKey(iconDropDown, 0), "place:home");
  EXPECT_EQ(ListItemIconKey(iconDropDown, 1), "");
  SetListItemIcon(iconDropDown, 1, "place:network");
  EXPECT_EQ(ListItemIconKey(iconDropDown, 1), "place:network");
  // Giving an item an icon must leave its text alone.
  EXPECT_EQ(ListItemText(iconDropDown, 1), "Elsewhere");
  CloseForm(iconForm);
  // The ref outlives the form; using it after CloseForm must end in an exception, not reach a
  // control that is gone.
  EXPECT_THROW(ListAddIconItem(iconList, "late", "folder"), std::exception);
}

}  // namespace
