/*
 * Puts the replace-or-keep question to AskReplaceOrKeep and answers it with simulated keys, clicks
 * or a close, then compares the ExistingAnswer that comes back. The call returns only when the box
 * is closed, so each test hands AskDriven a callback, which a timer runs from within the box's own
 * event loop. The default locale is shared by the whole process; one test changes it and the
 * fixture puts the C locale back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "tests/fixture.h"

namespace {

// Asks, and drives the box with drive once it is shown.
ExistingAnswer AskDriven(const std::function<void(QMessageBox*)>& drive) {
  // A local timer, so it stops when the answer is returned and no tick can use driven or drive
  // after they are gone.
  QTimer timer;
  bool driven = false;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Early ticks find no box, or one not yet visible, and leave the work to the next. The flag is
    // set before drive runs, because drive may process events and a tick in between would answer a
    // second time.
    if (driven || box == nullptr || !box->isVisible()) return;
    driven = true;
    drive(box);
  });
  timer.start();
  return AskReplaceOrKeep("a.txt\rexists", "Files exist already");
}

// Looks a button up by object name, which stays the same when its text is translated; null if
// there is none.
QPushButton* ButtonOf(QMessageBox* box, const char* name) {
  return box->findChild<QPushButton*>(name);
}

class ExistingQuestionTest : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Enter gives the answer that loses nothing; Escape and the frame go back.
TEST_F(ExistingQuestionTest, EachAnswerHasItsKeyAndEnterKeepsBoth) {
  const struct {
    const char* what;
    std::function<void(QMessageBox*)> press;
    ExistingAnswer answer;
  } cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       ExistingAnswer::KeepBoth},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
       ExistingAnswer::GoBack},
      {"the frame", [](QMessageBox* box) { box->close(); }, ExistingAnswer::GoBack},
      {"R", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_R); }, ExistingAnswer::Replace},
      {"Alt+R", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_R, Qt::AltModifier); },
       ExistingAnswer::Replace},
      {"K", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_K); }, ExistingAnswer::KeepBoth},
      {"G", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_G); }, ExistingAnswer::GoBack},
      {"a click on Replace",
       [](QMessageBox* box) { QTest::mouseClick(ButtonOf(box, "Replace"), Qt::LeftButton); },
       ExistingAnswer::Replace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AskDriven([&](QMessageBox* box) {
                // These checks come before the press, which closes the box. The "\r" passed to
                // AskReplaceOrKeep must have become "\n" here.
                EXPECT_EQ(box->defaultButton(), ButtonOf(box, "KeepBoth"));
                EXPECT_EQ(FromQt(box->windowTitle()), "Files exist already");
                EXPECT_EQ(FromQt(box->text()), "a.txt\nexists");
                c.press(box);
              }),
              c.answer);
  }
}

TEST_F(ExistingQuestionTest, TheButtonsSpeakTheProgramsLanguageWithKeysOfTheirOwn) {
  QLocale::setDefault(QLocale("de_DE"));
  EXPECT_EQ(AskDriven([](QMessageBox* box) {
              EXPECT_EQ(FromQt(ButtonOf(box, "Replace")->text()), "&Ersetzen");
              EXPECT_EQ(FromQt(ButtonOf(box, "KeepBoth")->text()), "&Beide behalten");
              // The literal is split because a hex escape takes every hex digit that follows it,
              // and the "c" of "ck" is one.
              EXPECT_EQ(FromQt(ButtonOf(box, "GoBack")->text()),
                        "&Zur\xc3\xbc"
                        "ck");
              QTest::keyClick(box, Qt::Key_E);
            }),
            ExistingAnswer::Replace);
}

}  // namespace
