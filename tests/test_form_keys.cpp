/*
 * Sends shortcut keys to the dialogue and to a small form registered here, and checks that a
 * shortcut runs its event while the focused control receives no text. The dialogue tests open it
 * afresh for each control that can hold the focus, through FromEachPlace, and read the path, list
 * and name boxes afterwards. The small form reports through globals: its handler counts into
 * pressed, which a test must set to zero first.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include "platform/errors.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

std::string PathText() { return FromQt(PathBox()->text()); }

// Sent to the widget with the focus, as a real key would be, so something must hold the focus
// before this is called.
void AltUp() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier); }
void CtrlL() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier); }

// A way to move the focus and the object name of the control that must then have it.
struct Place {
  const char* what;
  std::function<void()> focus;
  std::string focused;
};

// Each control the focus can be in, reached as a user reaches it.
const std::vector<Place>& Places() {
  // The list entry clicks a.wav, so the dialogue must already show the folder music. The path
  // drop-down and Cancel get the focus directly, because a click would also operate them.
  static const std::vector<Place> places = {
      {"the name box", [] { QTest::mouseClick(NameBox(), Qt::LeftButton); }, "dlgFileName"},
      {"the list", [] { ClickItem("a.wav"); }, "dlgListFiles"},
      {"the path box", [] { QTest::mouseClick(PathBox(), Qt::LeftButton); }, "dlgPathName"},
      {"the path drop-down", [] { PathOptions()->setFocus(Qt::TabFocusReason); }, "dlgPathOptions"},
      {"the Cancel button", [] { Button("dlgCANCEL")->setFocus(Qt::TabFocusReason); }, "dlgCANCEL"},
  };
  return places;
}

class FormKeysTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.MakeFolder("music");
    folder_.WriteFile("music/a.wav", WaveBytes());
    folder_.WriteFile("song.wav", WaveBytes());
  }
  void TearDown() override { DialogueTest::TearDown(); }

  // Opens the dialogue in the folder music once for each place, puts the focus
  // there and runs body, which finds the name box as the place left it.
  void FromEachPlace(const std::function<void(const std::string& name)>& body) {
    for (const Place& place : Places()) {
      SCOPED_TRACE(place.what);
      // A fresh record for each place, so that the LastFolderName or path left by one run cannot
      // make the next one pass.
      SeekpaneState = SeekpaneRecord{};
      SeekpaneState.OpenPath = Dir() + "music\\";
      RunDialogue(0, [&] {
        place.focus();
        // A failure here leaves only this callback: body is skipped for this place and the loop
        // goes on with the next.
        ASSERT_EQ(FocusedName(), place.focused);
        body(NameText());
      });
    }
  }
  std::string Dir() const { return folder_.Dialogue(); }
};

TEST_F(FormKeysTest, AltUpGoesOneFolderUpFromAnyControlAndReselectsTheFolderLeft) {
  FromEachPlace([&](const std::string& name) {
    AltUp();
    EXPECT_EQ(PathText(), Dir());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", "song.wav"}));
    EXPECT_EQ(CurrentText(), " <music>");
    EXPECT_EQ(NameText(), name) << "the key typed nothing";
    EXPECT_EQ(SeekpaneState.LastFolderName, "music");
  });
}

// Above "C:\" lies the list of drives, whose path is empty. The second Alt+Up, sent from the list
// with the drive selected, has nowhere to go: the path, the items and the current item stay as
// they are, and LastFolderName still names the drive.
TEST_F(FormKeysTest, AltUpFromTheRootListsTheDrivesAndStaysThere) {
  SeekpaneState.OpenPath = "C:\\";
  RunDialogue(0, [] {
    AltUp();
    EXPECT_EQ(PathText(), "");
    EXPECT_EQ(CurrentText(), " <C:>");
    ClickItem(" <C:>");
    AltUp();
    EXPECT_EQ(PathText(), "");
    EXPECT_EQ(ListTexts(), DriveItems());
    EXPECT_EQ(CurrentText(), " <C:>");
  });
  EXPECT_EQ(SeekpaneState.LastFolderName, "C:");
}

TEST_F(FormKeysTest, CtrlLSelectsTheWholePathSoThatAPasteReplacesIt) {
  FromEachPlace([&](const std::string& name) {
    const std::string current = CurrentText();
    CtrlL();
    EXPECT_EQ(FocusedName(), "dlgPathName");
    EXPECT_EQ(FromQt(PathBox()->selectedText()), Dir() + "music\\");
    EXPECT_EQ(NameText(), name) << "the key typed nothing";
    EXPECT_EQ(CurrentText(), current);
    // The box holds the path of music, all selected. Pasting the parent's path must leave just
    // that path; with a partial selection, parts of the old one would remain. The folder is listed
    // without Return being pressed.
    QGuiApplication::clipboard()->setText(ToQt(Dir()));
    QTest::keyClick(PathBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(PathText(), Dir());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", "song.wav"}));
  });
}

TEST_F(FormKeysTest, TheSameKeysWithOtherModifiersAreNoShortcuts) {
  const std::string dir = Dir();
  // Near misses of Alt+Up and Ctrl+L: the wrong modifier, one too many, or the wrong arrow.
  const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
      {Qt::Key_Up, Qt::ControlModifier},
      {Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier},
      {Qt::Key_Down, Qt::AltModifier},
      {Qt::Key_L, Qt::AltModifier},
      {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
  };
  for (const auto& shortcut : keys) {
    // Named variables, because the lambda below captures them and C++17 does not let a lambda
    // capture structured bindings.
    const Qt::Key key = shortcut.first;
    const Qt::KeyboardModifiers modifiers = shortcut.second;
    SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.OpenPath = dir + "music\\";
    RunDialogue(0, [&] {
      QTest::keyClick(NameBox(), key, modifiers);
      EXPECT_EQ(PathText(), dir + "music\\");
      EXPECT_EQ(FocusedName(), "dlgFileName");
    });
    // Going up from music would have left "music" here, as the Alt+Up test shows.
    EXPECT_EQ(SeekpaneState.LastFolderName, "");
  }
}

// The form's design holds the addresses of keyForm and keyBox; the test uses both only after
// LoadForm.
FormRef keyForm = nullptr;
ControlRef keyBox = nullptr;
int pressed = 0;

void KeyForm_CountKey() { ++pressed; }
void KeyForm_FailKey() { throw PlatformError("no such thing"); }

void RegisterKeyForm() {
  // Registration lasts for the process, so a repeated run must not register the form again.
  if (FormIsRegistered("KeyForm")) return;
  // Each event is found by its name: the form's name, an underscore and the shortcut's name, as in
  // "KeyForm_CountKey". CountKey needs no modifier; FailKey is the one the test presses with Ctrl.
  RegisterForm(
      FormDesign{&keyForm,
                 "KeyForm",
                 "Keys",
                 200,
                 100,
                 nullptr,
                 nullptr,
                 {{&keyBox, "keyBox", ControlKind::TextBox, 0, 0, 100, 24, nullptr, nullptr, true}},
                 {{"CountKey", 'B', 0, nullptr}, {"FailKey", 'F', 2, nullptr}}},
      {{"KeyForm_CountKey", KeyForm_CountKey, nullptr},
       {"KeyForm_FailKey", KeyForm_FailKey, nullptr}});
}

// Searches all widgets of the application by object name and passes over hidden ones; null if the
// form is not shown.
QWidget* KeyBoxWidget() {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() == "keyBox" && widget->isVisible()) return widget;
  }
  return nullptr;
}

TEST(FormShortcutTest, AShortcutKeyReachesNoControlAndItsFailureIsReported) {
  RegisterKeyForm();
  LoadForm("KeyForm");
  QWidget* box = KeyBoxWidget();
  ASSERT_NE(box, nullptr);
  pressed = 0;
  // "a" and "c" reach the box; "b" is the CountKey shortcut, so it is counted and never typed.
  QTest::keyClicks(box, "abc");
  EXPECT_EQ(BoxText(keyBox), "ac");
  EXPECT_EQ(pressed, 1);
  // The handler throws, and the runtime must turn that into one line on stderr instead of letting
  // the exception escape into Qt's event handling.
  testing::internal::CaptureStderr();
  QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Seekpane: no such thing\n");
  QTest::keyClick(box, Qt::Key_X);
  EXPECT_EQ(BoxText(keyBox), "acx") << "the form goes on after a failing shortcut";
  CloseForm(keyForm);
}

TEST(FormShortcutTest, AnEventForNoShortcutOfTheFormIsRefused) {
  // The design declares no shortcuts, so the event name matches nothing and the mistake shows at
  // registration, not at a key press.
  const FormDesign design{nullptr, "OtherForm", "", 100, 100, nullptr, nullptr, {}, {}};
  EXPECT_THROW(RegisterForm(design, {{"OtherForm_CountKey", KeyForm_CountKey, nullptr}}),
               PlatformError);
}

}  // namespace
