/*
 * Opens the Open dialogue on a temporary folder, resizes its window and compares each listed
 * control's rectangle with exact pixel values. The tables pair a window size with the rectangles
 * expected at it, and a single open dialogue goes through all the sizes of its table in turn.
 * Filter choices have to be in SeekpaneState before RunDialogue, and controls can be looked up
 * only inside its callback, while the form exists.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <ostream>

#include "seekpane/seekpane.h"
#include "tests/fixture.h"

// Googletest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace beside QRect; inside the unnamed namespace a failure would no longer print as "12,8
// 504x24".
void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

struct Geometry {
  const char* control;
  QRect rect;
};

struct WindowSize {
  const char* name;
  QSize size;
  std::vector<Geometry> expected;
};

// Needs an open form. findChild gives null for a name the form lacks and the tests dereference the
// result at once, so table names must match the form's exactly.
QWidget* Control(const char* name) { return FormWindow()->findChild<QWidget*>(name); }

void ResizeWindow(const QSize& size) {
  FormWindow()->resize(size);
  Settle();
}

class LayoutTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    SeekpaneState.OpenPath = folder_.Dialogue();
  }
  void TearDown() override { DialogueTest::TearDown(); }
};

TEST_F(LayoutTest, ControlsFollowTheWindowSize) {
  // Right and bottom edges follow the window: at 600x400 the OK button is at x 600 - 112 = 488 and
  // the list is 400 - 136 = 264 high. Sizes stop at zero, so at 50x120 the path box has width 0
  // and the list height 0, and the buttons stay at y 72. Positions may go negative: the OK button
  // is then at 50 - 112 = -62.
  const std::vector<WindowSize> sizes = {
      {"designed size",
       {600, 400},
       {{"dlgPathName", {12, 8, 504, 24}},
        {"dlgPathOptions", {516, 8, 24, 24}},
        {"dlgUpDir", {540, 8, 24, 24}},
        {"dlgRootDir", {564, 8, 24, 24}},
        {"dlgListFiles", {12, 40, 576, 264}},
        {"dlgFileName", {12, 304, 576, 24}},
        {"dlgOK", {488, 336, 80, 28}},
        {"dlgCANCEL", {12, 336, 80, 28}}}},
      {"large",
       {1600, 1000},
       {{"dlgPathName", {12, 8, 1504, 24}},
        {"dlgPathOptions", {1516, 8, 24, 24}},
        {"dlgUpDir", {1540, 8, 24, 24}},
        {"dlgRootDir", {1564, 8, 24, 24}},
        {"dlgListFiles", {12, 40, 1576, 864}},
        {"dlgFileName", {12, 904, 1576, 24}},
        {"dlgOK", {1488, 936, 80, 28}},
        {"dlgCANCEL", {12, 936, 80, 28}}}},
      {"narrower than the margins",
       {50, 120},
       {{"dlgPathName", {12, 8, 0, 24}},
        {"dlgPathOptions", {12, 8, 24, 24}},
        {"dlgUpDir", {36, 8, 24, 24}},
        {"dlgRootDir", {60, 8, 24, 24}},
        {"dlgListFiles", {12, 40, 26, 0}},
        {"dlgFileName", {12, 40, 26, 24}},
        {"dlgOK", {-62, 72, 80, 28}},
        {"dlgCANCEL", {12, 72, 80, 28}}}},
      {"tiny",
       {1, 1},
       {{"dlgPathName", {12, 8, 0, 24}},
        {"dlgListFiles", {12, 40, 0, 0}},
        {"dlgFileName", {12, 40, 0, 24}},
        {"dlgOK", {-111, 72, 80, 28}},
        {"dlgCANCEL", {12, 72, 80, 28}}}},
  };
  RunDialogue(0, [&] {
    for (const WindowSize& size : sizes) {
      SCOPED_TRACE(size.name);
      testing::internal::CaptureStderr();
      ResizeWindow(size.size);
      // Qt prints its warnings to standard error, so a resize that provokes one fails here even
      // when the rectangles come out right.
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      // If the window did not take the size, the rectangles below would mean nothing; the
      // assertion then leaves the callback and skips the remaining sizes.
      ASSERT_EQ(FormWindow()->size(), size.size);
      for (const Geometry& geometry : size.expected)
        EXPECT_EQ(Control(geometry.control)->geometry(), geometry.rect) << geometry.control;
    }
    // Coming back from 1x1 shows that nothing clamped to zero sticks.
    ResizeWindow({600, 400});
    EXPECT_EQ(Control("dlgListFiles")->geometry(), QRect(12, 40, 576, 264));
  });
}

SeekpaneFilter FilterNamed(const char* name, int32_t kind) { return {name, kind, {"txt"}, ""}; }

// The file-type drop-down takes a row of its own under the name box; the list
// gives up that row, and the buttons follow 8 pixels under the drop-down.
TEST_F(LayoutTest, TheFileTypeRowTakesItsPlaceUnderTheNameBoxAtEverySize) {
  const std::vector<WindowSize> sizes = {
      {"designed size",
       {600, 400},
       {{"dlgListFiles", {12, 40, 576, 232}},
        {"dlgFileName", {12, 272, 576, 24}},
        {"dlgFileType", {12, 304, 576, 24}},
        {"dlgOK", {488, 336, 80, 28}},
        {"dlgCANCEL", {12, 336, 80, 28}}}},
      {"large",
       {1000, 700},
       {{"dlgListFiles", {12, 40, 976, 532}},
        {"dlgFileName", {12, 572, 976, 24}},
        {"dlgFileType", {12, 604, 976, 24}},
        {"dlgOK", {888, 636, 80, 28}},
        {"dlgCANCEL", {12, 636, 80, 28}}}},
      {"tiny",
       {1, 1},
       {{"dlgListFiles", {12, 40, 0, 0}},
        {"dlgFileName", {12, 40, 0, 24}},
        {"dlgFileType", {12, 72, 0, 24}},
        {"dlgCANCEL", {12, 104, 80, 28}}}},
  };
  // Two choices bring up the drop-down; a single one does not, as the next test shows.
  SeekpaneState.FilterChoices = {FilterNamed("Texts", 1), FilterNamed("All files", 0)};
  RunDialogue(0, [&] {
    ASSERT_TRUE(Control("dlgFileType")->isVisible());
    for (const WindowSize& size : sizes) {
      SCOPED_TRACE(size.name);
      ResizeWindow(size.size);
      for (const Geometry& geometry : size.expected)
        EXPECT_EQ(Control(geometry.control)->geometry(), geometry.rect) << geometry.control;
    }
  });
}

// One named filter is in force without a drop-down: the form is the one
// without filters.
TEST_F(LayoutTest, OneNamedFilterLeavesTheFormAsItIsWithoutFilters) {
  SeekpaneState.FilterChoices = {FilterNamed("Texts", 1)};
  RunDialogue(0, [&] {
    EXPECT_FALSE(Control("dlgFileType")->isVisible());
    EXPECT_EQ(Control("dlgListFiles")->geometry(), QRect(12, 40, 576, 264));
    EXPECT_EQ(Control("dlgFileName")->geometry(), QRect(12, 304, 576, 24));
    EXPECT_EQ(Control("dlgOK")->geometry(), QRect(488, 336, 80, 28));
  });
}

TEST_F(LayoutTest, WidenedDropDownKeepsTheUpButtonInItsPlace) {
  RunDialogue(0, [] {
    QTest::mouseClick(PathBox(), Qt::LeftButton);
    QTest::keyClick(PathBox(), Qt::Key_Tab);
    ASSERT_EQ(PathOptions()->width(), 48);
    // The path box ends at 12 + 604 = 616, where the drop-down button starts. At width 48 it
    // reaches 664 and covers the up button, which keeps its place at 640.
    ResizeWindow({700, 400});
    EXPECT_EQ(PathOptions()->geometry(), QRect(616, 8, 48, 24));
    EXPECT_EQ(Control("dlgUpDir")->x(), 640);
    EXPECT_EQ(Control("dlgRootDir")->x(), 664);
    // The point (652, 20) lies in both rectangles, so childAt tells which control is on top.
    EXPECT_EQ(FormWindow()->childAt(652, 20), PathOptions()) << "hidden under dlgUpDir";
    QTest::keyClick(PathOptions(), Qt::Key_Tab);
    EXPECT_EQ(PathOptions()->geometry(), QRect(616, 8, 24, 24));
    EXPECT_EQ(FormWindow()->childAt(652, 20), Control("dlgUpDir"));
  });
}

}  // namespace
