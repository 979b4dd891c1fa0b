/*
 * Drives the dialogue the way a keyboard user and a screen reader would, checking focus order,
 * accessible names, status messages and translated texts. A test sets SeekpaneState or the locale
 * first, then hands RunDialogue a function that acts on the open form and checks it there.
 * Controls are found by object name; what a reader hears comes from Qt's accessibility interfaces,
 * and what is shown comes from the widgets, so the two can differ and both be tested. The default
 * locale is shared by the whole process, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <functional>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

using Names = std::vector<std::string>;

// Starts each test from a folder with one subfolder, Documents, and one file, song.wav, with the
// three paths of SeekpaneState pointing there. The exact lists the tests expect rest on this
// content, so a further entry here would break them.
class AccessTest : public DialogueTest {
 protected:
  void SetUp() override {
    // The base part goes first, so nothing it sets up can replace the folder content and the paths
    // set below.
    DialogueTest::SetUp();
    folder_.MakeFolder("Documents");
    folder_.WriteFile("song.wav", WaveBytes());
    SeekpaneState.OpenPath = folder_.Dialogue() + "song.wav";
    SeekpaneState.SavePath = folder_.Dialogue() + "song.wav";
    SeekpaneState.FolderPath = folder_.Dialogue();
  }
  void TearDown() override {
    // The default locale outlives the test that set it; without this reset the last language tried
    // would carry over into later tests.
    QLocale::setDefault(QLocale::c());
    DialogueTest::TearDown();
  }
};

// Gives null when the form has no child of that object name. Callers that set the focus through
// the result directly rely on the name being there.
QWidget* Control(const std::string& name) {
  return FormWindow()->findChild<QWidget*>(QString::fromStdString(name));
}

// A missing interface reads as "(none)", so a comparison fails with a readable text instead of
// following a null pointer.
std::string Spoken(QAccessibleInterface* item, QAccessible::Text text = QAccessible::Name) {
  return item == nullptr ? std::string("(none)") : FromQt(item->text(text));
}

// An unknown control name also ends as "(none)": Qt gives no interface for a null object, and the
// overload above takes care of that.
std::string Spoken(const std::string& control, QAccessible::Text text = QAccessible::Name) {
  return Spoken(QAccessible::queryAccessibleInterface(Control(control)), text);
}

// The controls in the order Tab reaches them from the path box, and Shift+Tab
// in the other direction.
Names Cycle(Qt::Key key) {
  Names reached;
  Control("dlgPathName")->setFocus(Qt::TabFocusReason);
  // Twenty steps are a ceiling for a focus chain that never comes back to the path box; the
  // longest order expected below has 13 controls.
  for (int step = 0; step < 20; ++step) {
    // The name is noted before the key is sent, so the path box comes first in the result and is
    // not repeated when the cycle closes.
    reached.push_back(FocusedName());
    QTest::keyClick(QApplication::focusWidget(), key);
    if (FocusedName() == "dlgPathName") break;
  }
  return reached;
}

// Keeps the first name in place and turns the rest round, as Shift+Tab also starts at the path
// box: A, B, C, D gives A, D, C, B. Stopping at rend() - 1 leaves out the first name, which is
// already there. The list must not be empty.
Names Reversed(const Names& forward) {
  Names backward = {forward.front()};
  backward.insert(backward.end(), forward.rbegin(), forward.rend() - 1);
  return backward;
}

// Tab and Shift+Tab reach every control once a cycle, in the README's order,
// the drop-down beside the path box included.
TEST_F(AccessTest, TabAndShiftTabReachEveryControlInOrder) {
  const Names plain = {"dlgPathName",  "dlgPathOptions", "dlgUpDir", "dlgRootDir",
                       "dlgListFiles", "dlgFileName",    "dlgOK",    "dlgCANCEL"};
  Names typed = plain;
  // Index 6 of the plain order is dlgOK, so the drop-down lands between dlgFileName and dlgOK.
  typed.insert(typed.begin() + 6, "dlgFileType");
  struct Case {
    const char* what;
    int kind;
    // Runs before the dialogue opens for kind 0, where it changes SeekpaneState, and inside the
    // open dialogue for the other kinds, where it may need the path box.
    std::function<void()> prepare;
    Names order;
  };
  const std::vector<Case> cases = {
      {"Open", 0, [] {}, plain},
      {"Save", 1, [] {}, plain},
      {"Choose Folder", 2, [] {}, plain},
      {"Save with the drives shown", 1, [] { PasteIntoPathBox(""); }, plain},
      {"Open with the file-type drop-down", 0,
       [] {
         SeekpaneState.FilterChoices = {{"Sounds", 0, {}, ""}, {"All files", 0, {}, ""}};
       },
       typed},
      {"Open in the desktop look",
       0,
       [this] {
         // What the desktop look keeps goes to the test's own settings.
         QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                            QString::fromStdString(folder_.Host()));
         SeekpaneState.DesktopLook = true;
       },
       {"dlgPathName", "dlgPathOptions", "dlgUpDir", "dlgRootDir", "dlgNewFolder", "dlgShowHidden",
        "dlgShowPreview", "dlgListFilesHeader", "dlgListFiles", "dlgFileName", "dlgOK", "dlgCANCEL",
        "dlgPlaces"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // The cases share one SeekpaneState, so what an earlier case chose is cleared before the next
    // one prepares its own.
    SeekpaneState.FilterChoices.clear();
    SeekpaneState.DesktopLook = false;
    if (each.kind == 0) each.prepare();
    RunDialogue(each.kind, [&] {
      if (each.kind != 0) each.prepare();
      EXPECT_EQ(Cycle(Qt::Key_Tab), each.order);
      // Cycle puts the focus back on the path box itself, so this pass does not depend on where
      // the Tab pass ended.
      EXPECT_EQ(Cycle(Qt::Key_Backtab), Reversed(each.order));
    });
  }
}

TEST_F(AccessTest, AltNGoesToTheNameBoxWithItsNameSelected) {
  RunDialogue(0, [] {
    // The focus starts on another control, so only Alt+N can have brought it to the name box.
    Control("dlgUpDir")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(FocusedName(), "dlgFileName");
    EXPECT_EQ(FromQt(NameBox()->selectedText()), "song.wav");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(FocusedName(), "dlgFileName") << "Alt+Up goes up and moves no focus to the button";
  });
}

// Each control's name, role and description as Qt's accessibility interface
// gives them to screen readers, and the keys they are told of.
TEST_F(AccessTest, EveryControlHasANameARoleAndADescription) {
  struct Expected {
    const char* control;
    QAccessible::Role role;
    const char* open;    // the name in Open and Save
    const char* folder;  // the name in Choose Folder
  };
  const std::vector<Expected> controls = {
      {"dlgPathName", QAccessible::EditableText, "Folder", "Folder"},
      {"dlgPathOptions", QAccessible::ComboBox, "Copy or paste the folder path",
       "Copy or paste the folder path"},
      {"dlgUpDir", QAccessible::Button, "Up one folder", "Up one folder"},
      {"dlgRootDir", QAccessible::Button, "Root of the drive", "Root of the drive"},
      {"dlgListFiles", QAccessible::List, "Files", "Folders"},
      {"dlgFileName", QAccessible::EditableText, "File name", "Folder"},
      {"dlgOK", QAccessible::Button, "Open", "Choose"},
      {"dlgCANCEL", QAccessible::Button, "Cancel", "Cancel"},
  };
  // Kind 2 is Choose Folder, where three names differ from Open's: "Files" becomes "Folders",
  // "File name" becomes "Folder" and "Open" becomes "Choose".
  for (const int kind : {0, 2}) {
    SCOPED_TRACE(kind);
    RunDialogue(kind, [&] {
      for (const Expected& each : controls) {
        SCOPED_TRACE(each.control);
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(Control(each.control));
        // A failed ASSERT leaves only the enclosing lambda, so the other kind is still run.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), each.role);
        EXPECT_EQ(Spoken(control), kind == 2 ? each.folder : each.open);
        EXPECT_NE(Spoken(control, QAccessible::Description), "");
      }
      QAccessibleInterface* up = QAccessible::queryAccessibleInterface(Control("dlgUpDir"));
      // The button's binding is compared in Qt's portable spelling, the name box's accelerator
      // below in the platform's native one; the two spellings can differ, as on macOS.
      EXPECT_EQ(
          up->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
          QStringList{QKeySequence(Qt::ALT | Qt::Key_Up).toString()});
      EXPECT_EQ(Spoken("dlgFileName", QAccessible::Accelerator),
                FromQt(QKeySequence(Qt::ALT | Qt::Key_N).toString(QKeySequence::NativeText)));
      EXPECT_EQ(Button("dlgUpDir")->text(), "\u2191") << "the captions stay as they were";
      EXPECT_EQ(Button("dlgRootDir")->text(), "\\");
    });
  }
}

// Goes through the list's child interfaces rather than its model, so it covers what Qt really
// hands to a reader. The order is that of the children, which lets callers take front() for the
// Documents entry.
Names EntriesSpoken() {
  Names spoken;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(FileList());
  for (int index = 0; index < list->childCount(); ++index)
    spoken.push_back(Spoken(list->child(index)));
  return spoken;
}

// The entries a screen reader reads: Qt's interface of each of the list's
// items names it by the model's accessible text. (Without a reader the
// interface keeps the items it made, so a list filled again is read from the
// model.)
TEST_F(AccessTest, AListEntrySaysWhatItIsBesideItsShownText) {
  RunDialogue(0, [] {
    EXPECT_EQ(ListTexts(), (Names{" <Documents>", "song.wav"}));
    EXPECT_EQ(EntriesSpoken(), (Names{"Documents, folder", "song.wav"}));
    PasteIntoPathBox("");
    EXPECT_EQ(ListTexts(), DriveItems());
    // An empty path has switched the list to the drives, so row 0 is now the first drive.
    const QModelIndex first = FileList()->model()->index(0, 0);
    EXPECT_EQ(FromQt(first.data(Qt::AccessibleTextRole).toString()),
              DriveItems().front().substr(2, 2) + ", drive");
  });
}

// Searches by type alone, so it relies on the status bar it finds first being the reader's; null
// when the form has none.
QStatusBar* ReaderStatus() { return FormWindow()->findChild<QStatusBar*>(); }

TEST_F(AccessTest, AMissingNameIsAStatusTextAndTheProgressRests) {
  // Several names in quotes are typed below, which calls for a dialogue that takes more than one
  // file.
  SeekpaneState.MultipleFiles = true;
  RunDialogue(0, [] {
    QStatusBar* status = ReaderStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->size(), QSize(0, 0)) << "nothing a sighted user sees";
    auto* progress = status->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(Spoken(QAccessible::queryAccessibleInterface(progress)), "Listing files");
    EXPECT_FALSE(progress->isVisible()) << "no listing under way";
    // The fixture wrote song.wav but no gone.wav, so only the second name may be reported.
    NameBox()->setText("\"song.wav\" \"gone.wav\"");
    QTest::keyClick(NameBox(), Qt::Key_Return);
    auto* text = status->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    // isVisible tells that the label and its parents are shown, not that they cover any pixels, so
    // it can hold inside a status bar of size zero.
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(Spoken(QAccessible::queryAccessibleInterface(text)), "Not found: \"gone.wav\"");
    EXPECT_EQ(FromQt(FormWindow()->windowTitle()), "Not found: \"gone.wav\"");
    // Changing the name is enough to take the message away; no key is pressed here.
    NameBox()->setText("song.wav");
    EXPECT_FALSE(text->isVisible());
  });
}

// The dialogue's texts in the language of the program's locale; English,
// the texts' own, for a locale without a translation. Paths and names stay.
TEST_F(AccessTest, TheDialogueSpeaksTheLanguageOfTheLocale) {
  struct Language {
    const char* locale;
    const char* caption;
    const char* ok;
    const char* cancel;
    const char* folderEntry;
    const char* pathBox;
  };
  const std::vector<Language> languages = {
      {"de_DE", "Öffnen...", "Öffnen", "Abbrechen", "Documents, Ordner", "Ordner"},
      {"fr_FR", "Ouvrir...", "Ouvrir", "Annuler", "Documents, dossier", "Dossier"},
      {"es_ES", "Abrir...", "Abrir", "Cancelar", "Documents, carpeta", "Carpeta"},
      {"pt_BR", "Open...", "Open", "Cancel", "Documents, folder", "Folder"},
      {"en_GB", "Open...", "Open", "Cancel", "Documents, folder", "Folder"},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.locale);
    // Set before the dialogue opens, and the dialogue is run anew for each language, so each form
    // is built under its own locale.
    QLocale::setDefault(QLocale(language.locale));
    RunDialogue(0, [&] {
      EXPECT_EQ(FromQt(FormWindow()->windowTitle()), language.caption);
      EXPECT_EQ(FromQt(Button("dlgOK")->text()), language.ok);
      EXPECT_EQ(FromQt(Button("dlgCANCEL")->text()), language.cancel);
      EXPECT_EQ(EntriesSpoken().front(), language.folderEntry);
      EXPECT_EQ(Spoken("dlgPathName"), language.pathBox);
      EXPECT_EQ(FromQt(NameBox()->text()), "song.wav");
      EXPECT_EQ(ListTexts(), (Names{" <Documents>", "song.wav"}));
    });
  }
}

}  // namespace
