#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// The tests' FUSE file system (stall_fs), mounted in a folder of its own by a
// daemon in a child process. Released in every case: its connection is
// aborted, so that every stalled request fails, then it is unmounted and the
// daemon reaped. A test program that uses it is built with STALL_FS_PROGRAM,
// the daemon's path; without it, or without a usable /dev/fuse, it is not
// ready and tells why.
class StalledMount {
 public:
  StalledMount();
  ~StalledMount() { Release(); }
  bool Ready() const { return skipReason_.empty(); }
  const std::string& SkipReason() const { return skipReason_; }
  const std::string& Path() const { return path_; }

  // Fails every request the daemon left unanswered and ends the mount.
  void Release();

 private:
  void Start();
  void AbortConnection();
  void Reap();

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
  Watchdog(StalledMount& mount, std::chrono::seconds deadline);
  ~Watchdog();
  bool Fired();

 private:
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};
