/*
 * Mounts a FUSE file system in a fresh temporary folder through a forked daemon, and takes it down
 * again. The constructor makes the folder, then Start polls until the mount shows up; a failure
 * leaves a skip reason instead. Release undoes whatever was set up, and may be called both by the
 * destructor and by a Watchdog's thread, so it runs under a lock.
 */
#include "tests/stalled_mount.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info;
}

}  // namespace

StalledMount::StalledMount() {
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

void StalledMount::Release() {
  // A second caller waits here, then finds no mount, no daemon and an empty path, and so does
  // nothing.
  std::lock_guard<std::mutex> hold(releaseLock_);
  if (mounted_) AbortConnection();
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  mounted_ = false;
  if (daemon_ > 0) Reap();
  if (!path_.empty()) rmdir(path_.c_str());
  path_.clear();
}

void StalledMount::Start() {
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
    // A mount over the folder changes its device number, which is how the mount is noticed.
    const struct stat now = StatOf(path_);
    if (now.st_dev != before.st_dev) {
      // The kernel names a FUSE connection by its device's minor number: device 0:57 is
      // connections/57.
      connection_ = std::to_string(minor(now.st_dev));
      mounted_ = true;
      return;
    }
    int status = 0;
    if (waitpid(daemon_, &status, WNOHANG) == daemon_) {
      // waitpid has already reaped the child, so Release must not signal that process number.
      daemon_ = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Built before Release, which clears path_.
  skipReason_ = "FUSE cannot mount here (the daemon could not mount " + path_ + ")";
  Release();
}

void StalledMount::AbortConnection() {
  const std::string connections = "/sys/fs/fuse/connections";
  if (!std::filesystem::exists(connections + "/" + connection_))
    mount("fusectl", connections.c_str(), "fusectl", 0, nullptr);
  std::ofstream(connections + "/" + connection_ + "/abort") << "1\n";
}

void StalledMount::Reap() {
  kill(daemon_, SIGTERM);
  const auto start = Clock::now();
  int status = 0;
  while (waitpid(daemon_, &status, WNOHANG) == 0) {
    // The daemon gets five seconds to end on SIGTERM, then is killed.
    if (SecondsSince(start) > 5) {
      kill(daemon_, SIGKILL);
      waitpid(daemon_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  daemon_ = 0;
}

Watchdog::Watchdog(StalledMount& mount, std::chrono::seconds deadline)
    : thread_([this, &mount, deadline] {
        std::unique_lock<std::mutex> hold(lock_);
        if (ended_.wait_for(hold, deadline, [this] { return done_; })) return;
        // The lock stays held through Release, so Fired and the destructor wait until the mount is
        // gone.
        fired_ = true;
        mount.Release();
      }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    done_ = true;
  }
  ended_.notify_all();
  thread_.join();
}

bool Watchdog::Fired() {
  std::lock_guard<std::mutex> hold(lock_);
  return fired_;
}
