#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/files/read_ahead.h"
#include "seekpane/form.h"
#include "seekpane/listing.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> DemoPatterns = {"52494646????????57415645666D74", "424D", "", ""};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The test's FUSE file system, mounted in a folder of its own by a daemon in a
// child process. Released in every case: its connection is aborted, so that
// every stalled request fails, then it is unmounted and the daemon reaped.
class StalledMount {
 public:
  StalledMount() {
#ifndef STALL_FS_PROGRAM
    skipReason_ = "libfuse3 was not found when the tests were built";
#else
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      skipReason_ = "FUSE cannot mount here: no usable /dev/fuse";
      return;
    }
    char pattern[] = "/tmp/seekpane-stall-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      skipReason_ = "cannot make a mount point";
      return;
    }
    path_ = pattern;
    Start();
#endif
  }
  ~StalledMount() { Release(); }
  bool Ready() const { return skipReason_.empty(); }
  const std::string& SkipReason() const { return skipReason_; }
  const std::string& Path() const { return path_; }

  // Fails every request the daemon left unanswered and ends the mount.
  void Release() {
    std::lock_guard<std::mutex> hold(releaseLock_);
    if (mounted_) AbortConnection();
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    mounted_ = false;
    if (daemon_ > 0) Reap();
    if (!path_.empty()) rmdir(path_.c_str());
    path_.clear();
  }

 private:
  void Start() {
    const struct stat before = StatOf(path_);
    daemon_ = fork();
    if (daemon_ == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
#ifdef STALL_FS_PROGRAM
      execl(STALL_FS_PROGRAM, STALL_FS_PROGRAM, path_.c_str(), static_cast<char*>(nullptr));
#endif
      _exit(127);
    }
    const auto start = Clock::now();
    while (SecondsSince(start) < 10) {
      const struct stat now = StatOf(path_);
      if (now.st_dev != before.st_dev) {
        connection_ = std::to_string(minor(now.st_dev));
        mounted_ = true;
        return;
      }
      int status = 0;
      if (waitpid(daemon_, &status, WNOHANG) == daemon_) {
        daemon_ = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    skipReason_ = "FUSE cannot mount here (the daemon could not mount " + path_ + ")";
    Release();
  }

  static struct stat StatOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
  }

  void AbortConnection() {
    const std::string connections = "/sys/fs/fuse/connections";
    if (!std::filesystem::exists(connections + "/" + connection_))
      mount("fusectl", connections.c_str(), "fusectl", 0, nullptr);
    std::ofstream(connections + "/" + connection_ + "/abort") << "1\n";
  }

  void Reap() {
    kill(daemon_, SIGTERM);
    const auto start = Clock::now();
    int status = 0;
    while (waitpid(daemon_, &status, WNOHANG) == 0) {
      if (SecondsSince(start) > 5) {
        kill(daemon_, SIGKILL);
        waitpid(daemon_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    daemon_ = 0;
  }

  std::mutex releaseLock_;
  std::string path_;
  std::string connection_;
  std::string skipReason_;
  pid_t daemon_ = 0;
  bool mounted_ = false;
};

// Releases the mount from a thread of its own if the test is still running at
// the deadline, so that a hang fails the test instead of blocking the run.
class Watchdog {
 public:
  Watchdog(StalledMount& mount, std::chrono::seconds deadline)
      : thread_([this, &mount, deadline] {
          std::unique_lock<std::mutex> hold(lock_);
          if (ended_.wait_for(hold, deadline, [this] { return done_; })) return;
          fired_ = true;
          mount.Release();
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  bool Fired() {
    std::lock_guard<std::mutex> hold(lock_);
    return fired_;
  }

 private:
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

class StalledMountTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    if (!mount_.Ready()) GTEST_SKIP() << mount_.SkipReason();
    SeekpaneState.FilterKind = 2;
    SeekpaneState.FilterList = DemoPatterns;
    SeekpaneState.OpenPath = DialoguePathOf(mount_.Path() + "/");
  }
  void TearDown() override {
    mount_.Release();
    DialogueTest::TearDown();
  }
  // What answers on the mount and matches the demonstration's patterns.
  static std::vector<std::string> Answering() {
    std::vector<std::string> names = {" <music>", " <shares>", " <untyped>", "picture.bmp",
                                      "song.wav"};
    for (int index = 0; index < 8; ++index)
      names.push_back("slow-" + std::to_string(index) + ".wav");
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  StalledMount mount_;
};

TEST_F(StalledMountTest, TheOpeningListsWhatAnswersAndEscapeStillCancels) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  const auto start = Clock::now();
  double opened = -1;
  std::vector<std::string> listed;
  bool closedByEscape = false;
  const bool chosen = RunDialogue(0, [&] {
    opened = SecondsSince(start);
    listed = ListTexts();
    QTest::keyClick(NameBox(), Qt::Key_Escape);
    closedByEscape = Seekpane == nullptr;
  });
  EXPECT_FALSE(watchdog.Fired()) << "the dialogue hung on the stalled mount";
  EXPECT_EQ(Sorted(listed), Answering());
  // Twelve files never answer: their waits overlap, within a bound against hanging.
  EXPECT_GE(opened, 0);
  EXPECT_LT(opened, 15);
  EXPECT_TRUE(closedByEscape);
  EXPECT_FALSE(chosen);
}

TEST_F(StalledMountTest, ListingAgainPilesUpNoThreadsOnTheSameStalledFiles) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  std::vector<int> threads;
  std::vector<double> seconds;
  std::vector<std::vector<std::string>> listings;
  RunDialogue(0, [&] {
    threads.push_back(CountReaderThreads().running);
    for (int again = 0; again < 3; ++again) {
      const auto start = Clock::now();
      ListFolder(SeekpaneState.OpenPath);
      seconds.push_back(SecondsSince(start));
      listings.push_back(Sorted(ListTexts()));
      threads.push_back(CountReaderThreads().running);
    }
  });
  EXPECT_FALSE(watchdog.Fired());
  ASSERT_EQ(listings.size(), 3u);
  for (size_t again = 0; again < listings.size(); ++again) {
    EXPECT_EQ(listings[again], Answering()) << "listing " << again;
    // The stalled files count as unreadable at once; no wait for their bound.
    EXPECT_LT(seconds[again], std::chrono::duration<double>(HeadReadBound).count());
    EXPECT_EQ(threads[again + 1], threads[0]) << "listing " << again;
  }
  EXPECT_GT(threads[0], 0) << "the threads stuck on the mount are left behind";
  EXPECT_LE(threads[0], 12);
}

}  // namespace
