#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/form/qt/qt_text.h"
#include "portal/saved_files.h"
#include "tests/fixture.h"
#include "tests/stalled_mount.h"

namespace {

// Presses Return on the first message box that comes up and keeps what it said.
class MessageAnswerer {
 public:
  explicit MessageAnswerer(std::function<void()> beforeAnswer)
      : beforeAnswer_(std::move(beforeAnswer)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (asked > 0 || box == nullptr || !box->isVisible()) return;
      ++asked;
      title = FromQt(box->windowTitle());
      text = FromQt(box->text());
      beforeAnswer_();
      QTest::keyClick(box, Qt::Key_Return);
    });
    timer_.start();
  }
  int asked = 0;
  std::string title;
  std::string text;

 private:
  std::function<void()> beforeAnswer_;
  QTimer timer_;
};

// A folder whose entry of a name never answers its look-up: SaveFiles says
// so and shows the folder dialogue again, where the user may cancel; nothing
// is answered, and nothing waits past the bound for long.
TEST(SavedFiles, AFolderThatDoesNotAnswerIsSaidSoAndTheFolderDialogueShowsAgain) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(60));
  const std::string folder = mount.Path() + "/crowded";
  seekpane::Options options;
  options.start = folder + "/";
  std::string shownAgain;
  MessageAnswerer answerer([&] {
    WhenDialogueWaits([&] {
      shownAgain = FromQt(PathBox()->text());
      Button("dlgCANCEL")->click();
    });
  });
  std::vector<std::filesystem::path> chosen{"not answered"};
  RunOpening(
      [&] {
        chosen = ChooseSavedFiles(options, {"new.txt", "zz-nas"});
      },
      [] { QTest::keyClick(NameBox(), Qt::Key_Return); });
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(answerer.asked, 1);
  EXPECT_EQ(answerer.title, "Folder does not answer");
  EXPECT_NE(answerer.text.find(folder + " does not answer"), std::string::npos) << answerer.text;
  EXPECT_NE(shownAgain.find("crowded"), std::string::npos) << shownAgain;
  mount.Release();
}

}  // namespace
