/*
 * Tests bounded, threaded reading of file heads against a fake folder whose files can answer,
 * dawdle, stall or fail on demand. Helpers queue names, start the reader and await the jobs,
 * turning them into plain values to compare; the same folder also feeds judged reads, look-ups and
 * disk sweeps. The folder's counters then show what work was really done: opens, prefetches, files
 * still open. Threads stuck in the folder outlive the reader that used them, so the fixture
 * releases them and waits for their end before the next test. Reader threads, stuck files and kept
 * results are shared across the process, which is why each test needs its own folder key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files/disk_sweep.h"
#include "platform/files/kept_heads.h"
#include "platform/files/read_ahead.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

// StallsOpening holds both Open and Details, StallsReading holds Read alone, and AnswersSlowly
// adds 50 ms to Read. Identify turns down everything but Answers, so it never blocks.
enum class Behaviour { Answers, StallsOpening, StallsReading, AnswersSlowly, Missing, NotRegular };

// The address of one of these, inside the folder's map, serves as the handle of the open file.
// That works because std::map never moves its elements when others are added.
struct FakeFile {
  std::string bytes;
  Behaviour behaviour = Behaviour::Answers;
  FileIdentity identity;
};

// A folder whose files answer, answer slowly, or stall until released; it
// counts what the reader asks of it. A cold one says each read came from the
// device, and notes in what order each thread opened its files.
class FakeFolder : public EntryReader {
 public:
  void MakeCold() { cold_ = true; }
  int Prefetches() const { return prefetches_.load(); }
  int OpenFiles() const { return openFiles_.load(); }
  // The names each thread opened, in its order.
  std::vector<std::vector<std::string>> OpensByThread() const {
    // Copied under the lock, since reader threads may still be appending to these lists.
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::vector<std::string>> all;
    for (const auto& [thread, names] : opensByThread_) all.push_back(names);
    return all;
  }
  void Put(const std::string& name, const std::string& bytes,
           Behaviour behaviour = Behaviour::Answers) {
    std::lock_guard<std::mutex> hold(lock_);
    FakeFile& file = files_[name];
    file.bytes = bytes;
    file.behaviour = behaviour;
    // The map already holds the new entry here, so the first file gets inode 1, the second 2, and
    // files put once each stay distinct. Putting an existing name again would give it the current
    // count instead.
    file.identity.inode = files_.size();
    file.identity.size = bytes.size();
    file.identity.modifiedNanoseconds = 1000;
  }
  void Change(const std::string& name, const std::string& bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    FakeFile& file = files_.at(name);
    file.bytes = bytes;
    // Only the change time moves; size and modification time keep their old values. The tests swap
    // in contents of equal length ("old bytes" for "new bytes"), so a reader that compared just
    // size and modification time would wrongly serve what it had kept.
    file.identity.changedNanoseconds += 1;
  }
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    // Stays set for the folder's life: a file marked as stalling answers at once from now on,
    // which lets a test read the same files again after releasing them.
    released_ = true;
    gate_.notify_all();
  }
  int Opens(const std::string& name) const {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = opens_.find(name);
    return found == opens_.end() ? 0 : found->second;
  }
  int AllOpens() const {
    std::lock_guard<std::mutex> hold(lock_);
    int all = 0;
    for (const auto& [name, count] : opens_) all += count;
    return all;
  }

  HeadResult Open(const std::string& name, bool, FileIdentity& identity,
                  intptr_t& handle) const override {
    std::unique_lock<std::mutex> hold(lock_);
    // Counted before the file is looked at, so opens that fail or stall count too. Tests rely on
    // this both to see that a stuck file is not tried again and to learn that a thread has reached
    // the stall.
    ++opens_[name];
    const auto found = files_.find(name);
    if (found == files_.end() || found->second.behaviour == Behaviour::Missing)
      return HeadResult{HeadOutcome::CannotOpen, ENOENT};
    // Returns without a handle and without touching the count of open files, so the caller has
    // nothing to close, just as for a missing file.
    if (found->second.behaviour == Behaviour::NotRegular)
      return HeadResult{HeadOutcome::NotRegular, 0};
    // The wait gives up the lock, so one stalled open does not hold up other threads using the
    // folder. The iterator stays good meanwhile, as adding to a std::map invalidates none.
    if (found->second.behaviour == Behaviour::StallsOpening) WaitForRelease(hold);
    identity = found->second.identity;
    handle = reinterpret_cast<intptr_t>(&found->second);
    // Noted only once the open succeeds, so missing and irregular files do not appear in a
    // thread's order, and a stalled file appears when it is released, not when it was asked for.
    opensByThread_[std::this_thread::get_id()].push_back(name);
    ++openFiles_;
    return HeadResult{HeadOutcome::Read, 0};
  }
  size_t ReadNotingDevice(intptr_t handle, unsigned char* into, size_t count,
                          bool& fromDevice) const override {
    // Set before the read, which may block until the release.
    fromDevice = cold_;
    return Read(handle, into, count);
  }
  void Prefetch(intptr_t, size_t) const override { ++prefetches_; }
  size_t Read(intptr_t handle, unsigned char* into, size_t count) const override {
    std::unique_lock<std::mutex> hold(lock_);
    const FakeFile& file = *reinterpret_cast<const FakeFile*>(handle);
    if (file.behaviour == Behaviour::StallsReading) WaitForRelease(hold);
    if (file.behaviour == Behaviour::AnswersSlowly) {
      // Sleeping without the lock lets slow reads overlap as they would on a real device; with it
      // held, 40 slow files would take two seconds however many threads read them.
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      hold.lock();
    }
    // A file shorter than the count gives fewer bytes and no error. With "short" and a count of 8
    // the result is 5, which the reader is expected to report as EndsEarly.
    const size_t got = std::min(count, file.bytes.size());
    std::copy(file.bytes.begin(), file.bytes.begin() + static_cast<ptrdiff_t>(got), into);
    return got;
  }
  void Close(intptr_t) const override { --openFiles_; }
  bool Identify(const std::string& name, FileIdentity& identity) const override {
    std::lock_guard<std::mutex> hold(lock_);
    ++identifies_;
    const auto found = files_.find(name);
    if (found == files_.end() || found->second.behaviour != Behaviour::Answers) return false;
    identity = found->second.identity;
    return true;
  }
  int Identifies() const {
    std::lock_guard<std::mutex> hold(lock_);
    return identifies_;
  }
  // A file that stalls its opening stalls its look-up too.
  bool Details(const std::string& name, EntryDetails& details) const override {
    std::unique_lock<std::mutex> hold(lock_);
    // Counted before any stall, like the opens, so a look-up that never answered still shows up as
    // one.
    ++lookUps_[name];
    const auto found = files_.find(name);
    if (found == files_.end() || found->second.behaviour == Behaviour::Missing) return false;
    if (found->second.behaviour == Behaviour::StallsOpening) WaitForRelease(hold);
    details =
        EntryDetails{true, found->second.identity.size, found->second.identity.modifiedNanoseconds};
    return true;
  }
  int LookUps(const std::string& name) const {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = lookUps_.find(name);
    return found == lookUps_.end() ? 0 : found->second;
  }

 private:
  void WaitForRelease(std::unique_lock<std::mutex>& hold) const {
    // The predicate is tested before sleeping, so a thread that arrives after the release passes
    // straight through, and spurious wake-ups are ignored.
    gate_.wait(hold, [this] { return released_; });
  }
  // The reader's interface is const throughout, so whatever its calls record must be mutable. The
  // lock guards the maps and plain members; the atomics below are touched without it by Prefetch,
  // Close and the plain getters.
  mutable std::mutex lock_;
  mutable std::condition_variable gate_;
  bool released_ = false;
  std::map<std::string, FakeFile> files_;
  mutable std::map<std::string, int> opens_;
  mutable int identifies_ = 0;
  mutable std::map<std::string, int> lookUps_;
  std::atomic<bool> cold_{false};
  mutable std::atomic<int> prefetches_{0};
  mutable std::atomic<int> openFiles_{0};
  mutable std::map<std::thread::id, std::vector<std::string>> opensByThread_;
};

// Pairs an outcome with its bytes so that a whole listing can be compared with one EXPECT_EQ on
// vectors; the printing operator below makes a mismatch legible.
struct Outcome {
  HeadOutcome outcome;
  std::string bytes;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << static_cast<int>(outcome.outcome) << " '" << outcome.bytes << "'";
}

// Awaits the queued reads one by one, in the order they were queued.
std::vector<Outcome> AwaitAll(ReadAhead& reader,
                              const std::vector<std::shared_ptr<HeadJob>>& jobs) {
  std::vector<Outcome> outcomes;
  Bytes bytes;
  for (const std::shared_ptr<HeadJob>& job : jobs) {
    const HeadResult result = reader.Await(job, bytes);
    // The buffer is reused from job to job, so its bytes are taken only for a successful read.
    // Otherwise a failed read could seem to carry the head of the file before it.
    outcomes.push_back({result.outcome, result.outcome == HeadOutcome::Read
                                            ? std::string(bytes.begin(), bytes.end())
                                            : std::string()});
  }
  return outcomes;
}

// Reads the names ahead as a listing does, and awaits them one by one.
std::vector<Outcome> ReadInOrder(const std::shared_ptr<FakeFolder>& folder, const std::string& key,
                                 const std::vector<std::string>& names, size_t count) {
  // The reader lives only for this call. Its destructor runs after the last result is in, so
  // thread counts taken by a test afterwards show what a finished listing leaves behind.
  ReadAhead reader(folder, key, count);
  std::vector<std::shared_ptr<HeadJob>> jobs;
  for (const std::string& name : names) jobs.push_back(reader.Queue(name, false));
  reader.Start();
  return AwaitAll(reader, jobs);
}

// Reads the names as a listing does once its files come from the device: a
// first window, awaited in part, then the rest; each name's place on the
// device is given by diskOrder.
std::vector<Outcome> ReadInWindows(const std::shared_ptr<FakeFolder>& folder,
                                   const std::string& key, const std::vector<std::string>& names,
                                   const std::vector<uint64_t>& diskOrder, size_t count) {
  ReadAhead reader(folder, key, count);
  std::vector<std::shared_ptr<HeadJob>> jobs;
  const size_t window = 64;
  for (size_t index = 0; index < names.size(); ++index) {
    if (index == window) {
      Bytes bytes;
      // These 16 jobs are awaited a second time by AwaitAll, so Await must hand out the same
      // result again for a job that was already collected.
      for (size_t awaited = 0; awaited < 16; ++awaited) reader.Await(jobs[awaited], bytes);
    }
    jobs.push_back(reader.Queue(names[index], false, diskOrder[index]));
    // Starts the reads when exactly 64 names are queued, before any later name is known. The
    // reader can therefore learn from the first window that the files come from the device before
    // it orders the rest.
    if (index + 1 == window) reader.Start();
  }
  // Covers the names past the first window, and is the only start when there are fewer than 64.
  reader.Start();
  return AwaitAll(reader, jobs);
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Numbered(const char* stem, int index) { return stem + std::to_string(index); }

// Each test gets a folder of its own; stalled threads are released and have
// ended before the next test.
class ReadAheadTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Must come before the wait: a thread stalled in the folder cannot end until it is released.
    // The ten seconds keep a thread that never ends from hanging the whole run; the check below
    // then reports it.
    folder_->Release();
    const auto start = Clock::now();
    while (CountReaderThreads().running > 0 && SecondsSince(start) < 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(CountReaderThreads().running, 0) << "reader threads outlived the test";
  }
  // Kept results and stuck files are known by folder, so each run has its own.
  std::string Key() const { return key_; }
  std::shared_ptr<FakeFolder> folder_ = std::make_shared<FakeFolder>();
  std::string key_ = "folder " + std::to_string(++runs_);

 private:
  static inline int runs_ = 0;
};

TEST_F(ReadAheadTest, ResultsComeInListingOrderAsAPlainLoopWouldSeeThem) {
  std::vector<std::string> names;
  std::vector<Outcome> expected;
  for (int index = 0; index < 600; ++index) {
    const std::string name = Numbered("file", index);
    names.push_back(name);
    // Cycles through five kinds of file so that each failure has successes around it, and a result
    // handed to the wrong name shows as a mismatch. For file0 the first 8 bytes of "head-file0"
    // are "head-fil".
    switch (index % 5) {
      case 0:
        folder_->Put(name, "head-" + name);
        expected.push_back({HeadOutcome::Read, ("head-" + name).substr(0, 8)});
        break;
      case 1:
        folder_->Put(name, "short");
        expected.push_back({HeadOutcome::EndsEarly, ""});
        break;
      case 2:
        folder_->Put(name, "", Behaviour::Missing);
        expected.push_back({HeadOutcome::CannotOpen, ""});
        break;
      case 3:
        folder_->Put(name, "", Behaviour::NotRegular);
        expected.push_back({HeadOutcome::NotRegular, ""});
        break;
      default:
        folder_->Put(name, "01234567" + name);
        expected.push_back({HeadOutcome::Read, "01234567"});
    }
  }
  EXPECT_EQ(ReadInOrder(folder_, Key(), names, 8), expected);
  EXPECT_EQ(CountReaderThreads().running, 0) << "threads left running after the listing";
  // A count of zero still has to open the file: an existing one reads as empty, while a missing
  // one fails as it would with any other count.
  EXPECT_EQ(ReadInOrder(folder_, Key(), {"file0", "file2"}, 0),
            (std::vector<Outcome>{{HeadOutcome::Read, ""}, {HeadOutcome::CannotOpen, ""}}));
}

TEST_F(ReadAheadTest, StalledReadsFailAtTheBoundTogetherAndTheRestIsRead) {
  std::vector<std::string> names;
  std::vector<Outcome> expected;
  // Fewer stalls than the threads that may be left behind (the cap has its own test).
  for (int index = 0; index < 60; ++index) {
    const std::string name = Numbered("entry", index);
    names.push_back(name);
    // Gives 20 files that stall on opening, 20 that stall on reading and 20 that answer,
    // interleaved, so answers have to get past stalls on both sides.
    const Behaviour behaviour = index % 3 == 0   ? Behaviour::StallsOpening
                                : index % 3 == 1 ? Behaviour::StallsReading
                                                 : Behaviour::Answers;
    folder_->Put(name, "abcd", behaviour);
    expected.push_back(behaviour == Behaviour::Answers ? Outcome{HeadOutcome::Read, "abcd"}
                                                       : Outcome{HeadOutcome::NoAnswer, ""});
  }
  const auto start = Clock::now();
  EXPECT_EQ(ReadInOrder(folder_, Key(), names, 4), expected);
  // Forty stalls cost about one bound, not forty.
  const double bound = std::chrono::duration<double>(HeadReadBound).count();
  EXPECT_LT(SecondsSince(start), 3 * bound);
  const ReaderThreads threads = CountReaderThreads();
  // Every healthy thread must have ended with the listing; what still runs is exactly what is
  // stuck.
  EXPECT_EQ(threads.running, threads.stalled) << "only threads left behind remain";
  EXPECT_LE(threads.running, ReaderThreadCap());

  // Listing the same folder again starts no read of the files still stuck.
  auto stuckOpens = [&] {
    int opens = 0;
    // Steps by three to pick the files that stall on opening, entry0, entry3 and so on.
    for (size_t index = 0; index < names.size(); index += 3) opens += folder_->Opens(names[index]);
    return opens;
  };
  const int opensBefore = stuckOpens();
  const auto again = Clock::now();
  EXPECT_EQ(ReadInOrder(folder_, Key(), names, 4), expected);
  // Less than one bound means that the stuck files, those stalled on reading included, are
  // answered NoAnswer without waiting for them anew.
  EXPECT_LT(SecondsSince(again), bound);
  EXPECT_EQ(stuckOpens(), opensBefore);
  // An unchanged count shows that the second listing lost no further thread.
  EXPECT_EQ(CountReaderThreads().stalled, threads.stalled);

  // Once the stuck threads come back, the files are read again.
  folder_->Release();
  const auto released = Clock::now();
  // Waits for the stalled count to fall before listing again, since a file counts as stuck until
  // its thread has come back, and would otherwise still be refused.
  while (CountReaderThreads().stalled > 0 && SecondsSince(released) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::vector<Outcome> all(names.size(), Outcome{HeadOutcome::Read, "abcd"});
  EXPECT_EQ(ReadInOrder(folder_, Key(), names, 4), all);
}

TEST_F(ReadAheadTest, ThreadsLeftBehindStayWithinTheCap) {
  std::vector<std::string> names;
  // Twice as many stuck files as threads allowed, so the cap must be reached and the rest must
  // fail without a thread of their own.
  for (int index = 0; index < 2 * ReaderThreadCap(); ++index) {
    names.push_back(Numbered("stuck", index));
    folder_->Put(names.back(), "abcd", Behaviour::StallsReading);
  }
  names.push_back("last");
  folder_->Put("last", "abcd");
  const auto start = Clock::now();
  const std::vector<Outcome> outcomes = ReadInOrder(folder_, Key(), names, 4);
  const double bound = std::chrono::duration<double>(HeadReadBound).count();
  EXPECT_LT(SecondsSince(start), 4 * bound);
  // Stops one short of the end: the outcome of "last" is left open, because the stuck reads may
  // have used up every thread the cap allows.
  for (size_t index = 0; index + 1 < outcomes.size(); ++index)
    EXPECT_EQ(outcomes[index].outcome, HeadOutcome::NoAnswer) << names[index];
  EXPECT_LE(CountReaderThreads().running, ReaderThreadCap());
}

TEST_F(ReadAheadTest, SlowReadsAreNoStalls) {
  std::vector<std::string> names;
  for (int index = 0; index < 40; ++index) {
    names.push_back(Numbered("slow", index));
    folder_->Put(names.back(), "RIFF....WAVE", Behaviour::AnswersSlowly);
  }
  // Twelve bytes are there and four are asked for, so "RIFF" is the whole expected head. Each read
  // takes 50 ms, and none may be taken for a stall.
  const std::vector<Outcome> all(names.size(), Outcome{HeadOutcome::Read, "RIFF"});
  EXPECT_EQ(ReadInOrder(folder_, Key(), names, 4), all);
  EXPECT_EQ(CountReaderThreads().stalled, 0);
}

TEST_F(ReadAheadTest, KeptResultsServeOnlyFilesThatHaveNotChanged) {
  std::vector<std::string> names;
  for (int index = 0; index < 50; ++index) {
    names.push_back(Numbered("kept", index));
    folder_->Put(names.back(), "old bytes");
  }
  // Fills the store of kept results; the outcomes themselves do not matter here.
  ReadInOrder(folder_, Key(), names, 3);
  EXPECT_EQ(folder_->AllOpens(), 50);
  folder_->Change("kept7", "new bytes");
  const std::vector<Outcome> again = ReadInOrder(folder_, Key(), names, 3);
  EXPECT_EQ(again[7], (Outcome{HeadOutcome::Read, "new"}));
  EXPECT_EQ(again[8], (Outcome{HeadOutcome::Read, "old"}));
  EXPECT_EQ(folder_->AllOpens(), 51) << "only the changed file is opened again";
  EXPECT_EQ(folder_->Opens("kept7"), 2);
  // Another count, or another folder, reads afresh.
  ReadInOrder(folder_, Key(), {"kept8"}, 4);
  ReadInOrder(folder_, Key() + " elsewhere", {"kept9"}, 3);
  // 51 so far, plus one for kept8 at a count of 4 and one for kept9 under another key. The second
  // key names the same fake folder, so the key alone, not the reader object, tells folders apart.
  EXPECT_EQ(folder_->AllOpens(), 53);
  ForgetKeptHeads();
  ReadInOrder(folder_, Key(), {"kept10"}, 3);
  // Opened once by the first listing and once now. The second listing was served from what was
  // kept, so only forgetting can have caused this open.
  EXPECT_EQ(folder_->Opens("kept10"), 2);
}

// A judge that passes heads beginning with P, fails those with F and asks
// the caller about the rest, noting the threads it ran on.
struct NotingJudge {
  std::mutex lock;
  std::set<std::thread::id> threads;
  int calls = 0;
  // The judge captures this object by address, so the NotingJudge must outlive every reader that
  // may still call it. The key is what separates one judge's kept verdicts from another's.
  std::shared_ptr<const HeadJudge> Make(uint64_t key) {
    auto judge = std::make_shared<HeadJudge>();
    judge->count = 40;
    judge->key = key;
    judge->judge = [this](std::string_view, const unsigned char* bytes, size_t got) {
      // Several reader threads may judge at once, and the set and the counter are not safe to
      // change together without the lock.
      std::lock_guard<std::mutex> hold(lock);
      threads.insert(std::this_thread::get_id());
      ++calls;
      // The test of got guards the look at bytes[0]: an empty head has no first byte and goes to
      // the caller.
      if (got > 0 && bytes[0] == 'P') return HeadVerdict::Passes;
      if (got > 0 && bytes[0] == 'F') return HeadVerdict::Fails;
      return HeadVerdict::AsksCaller;
    };
    return judge;
  }
};

struct Judged {
  HeadVerdict verdict;
  std::string bytes;
  bool operator==(const Judged&) const = default;
};

std::vector<Judged> JudgeInOrder(const std::shared_ptr<FakeFolder>& folder, const std::string& key,
                                 const std::vector<std::string>& names,
                                 const std::shared_ptr<const HeadJudge>& judge) {
  ReadAhead reader(folder, key, judge->count, judge);
  std::vector<std::shared_ptr<HeadJob>> jobs;
  for (const std::string& name : names) jobs.push_back(reader.Queue(name, false));
  reader.Start();
  std::vector<Judged> judged;
  Bytes bytes;
  for (const std::shared_ptr<HeadJob>& job : jobs) {
    HeadVerdict verdict = HeadVerdict::AsksCaller;
    // The buffer is passed on from job to job, so the empty bytes expected beside a verdict hold
    // only if Await clears it. File 5 leaves 40 bytes here, and file 6, which has a verdict, must
    // show none.
    reader.Await(job, bytes, verdict);
    judged.push_back({verdict, std::string(bytes.begin(), bytes.end())});
  }
  return judged;
}

TEST_F(ReadAheadTest, JudgedFilesAreJudgedByTheReadersAndOnlyChangedOnesAreReadAgain) {
  const std::string longTail(60, '.');
  std::vector<std::string> names;
  for (int index = 0; index < 60; ++index) {
    names.push_back(Numbered("judged", index));
    // Indexes 0, 1 and 2 modulo 3 begin with P, F and A: 20 files pass, 20 fail and 20 are asked
    // about. Each is 61 bytes long, more than the 40 the judge wants.
    folder_->Put(names.back(), std::string(1, "PFA"[index % 3]) + longTail);
  }
  NotingJudge noting;
  const std::shared_ptr<const HeadJudge> judge = noting.Make(7);
  const std::vector<Judged> first = JudgeInOrder(folder_, Key(), names, judge);
  EXPECT_EQ(first[0], (Judged{HeadVerdict::Passes, ""})) << "a verdict comes without bytes";
  EXPECT_EQ(first[1], (Judged{HeadVerdict::Fails, ""}));
  EXPECT_EQ(first[2], (Judged{HeadVerdict::AsksCaller, "A" + longTail.substr(0, 39)}));
  EXPECT_EQ(noting.threads.count(std::this_thread::get_id()), 0u) << "judged on reader threads";

  folder_->Change("judged6", "F" + longTail);
  const std::vector<Judged> again = JudgeInOrder(folder_, Key(), names, judge);
  EXPECT_EQ(again[6], (Judged{HeadVerdict::Fails, ""})) << "a changed file is judged afresh";
  EXPECT_EQ(again[9], (Judged{HeadVerdict::Passes, ""}));
  EXPECT_EQ(again[5], first[5]);
  // Kept: the 40 decided files; read again: the changed one and the 20 asked about.
  EXPECT_EQ(folder_->AllOpens(), 60 + 1 + 20);
  // Both were opened twice for different reasons: judged6 because it changed, judged5 because a
  // file the caller was asked about has no verdict to keep.
  EXPECT_EQ(folder_->Opens("judged6"), 2);
  EXPECT_EQ(folder_->Opens("judged5"), 2);

  // Another judge, and plain reads, do not take these verdicts.
  JudgeInOrder(folder_, Key(), {"judged0"}, noting.Make(8));
  EXPECT_EQ(ReadInOrder(folder_, Key(), {"judged3"}, 40)[0].bytes, "P" + longTail.substr(0, 39));
  EXPECT_EQ(folder_->Opens("judged0"), 2);
  EXPECT_EQ(folder_->Opens("judged3"), 2);
}

// More files than a few shards hold, and a head longer than what is kept.
TEST_F(ReadAheadTest, AFolderOfManyFilesIsKeptWholeAndLongHeadsAreReadAgain) {
  std::vector<std::string> names;
  for (int index = 0; index < 150000; ++index) {
    names.push_back(Numbered("many", index));
    folder_->Put(names.back(), "bytes of a file, more than sixteen");
  }
  ReadInOrder(folder_, Key(), names, 4);
  const std::vector<Outcome> again = ReadInOrder(folder_, Key(), names, 4);
  EXPECT_EQ(folder_->AllOpens(), 150000) << "every file is served from what was kept";
  EXPECT_EQ(again[149999], (Outcome{HeadOutcome::Read, "byte"}));
  ReadInOrder(folder_, Key(), {"many1", "many2"}, 20);
  ReadInOrder(folder_, Key(), {"many1", "many2"}, 20);
  // One open from the first listing at a count of 4, then one from each of the two listings at a
  // count of 20. The second of these shows that the longer head was not kept.
  EXPECT_EQ(folder_->Opens("many1"), 3);
}

TEST_F(ReadAheadTest, AListingLeftMidwayEndsItsThreads) {
  std::vector<std::string> names;
  // Slow enough that the reads cannot all be done by the time the listing ends.
  for (int index = 0; index < 3000; ++index) {
    names.push_back(Numbered("many", index));
    folder_->Put(names.back(), "abcd", Behaviour::AnswersSlowly);
  }
  {
    ReadAhead reader(folder_, Key(), 4);
    std::vector<std::shared_ptr<HeadJob>> jobs;
    // Start is never called in this block, so queueing and awaiting alone must get the reads
    // going. At 50 ms each, 3000 reads add up to 150 seconds of waiting.
    for (const std::string& name : names) jobs.push_back(reader.Queue(name, false));
    Bytes bytes;
    for (int index = 0; index < 10; ++index)
      EXPECT_EQ(reader.Await(jobs[index], bytes).outcome, HeadOutcome::Read);
  }
  // Checked without a waiting loop, so the reader's destructor may not return while one of its
  // threads, slow but not stalled, is still running.
  EXPECT_EQ(CountReaderThreads().running, 0);
  EXPECT_LT(folder_->AllOpens(), 3000) << "reads still queued were dropped";
}

TEST_F(ReadAheadTest, AOneOffReadHasTheSameBound) {
  folder_->Put("alone", "abcd", Behaviour::StallsOpening);
  folder_->Put("fine", "abcd");
  Bytes bytes;
  const auto start = Clock::now();
  EXPECT_EQ(ReadHeadOnce(folder_, "alone", 2, bytes).outcome, HeadOutcome::NoAnswer);
  // Twice the bound leaves room for a slow machine while still ruling out a wait for the release,
  // which comes only in TearDown.
  EXPECT_LT(SecondsSince(start), 2 * std::chrono::duration<double>(HeadReadBound).count());
  ASSERT_EQ(ReadHeadOnce(folder_, "fine", 2, bytes).outcome, HeadOutcome::Read);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ab");
}

// The look-ups of a run of names, each noted as it ends: its size, or -1 when
// it did not answer or found nothing.
class NotedRun : public LookUpRun {
 public:
  explicit NotedRun(std::vector<std::string> names)
      : names_(std::move(names)), sizes_(names_.size(), Unsettled) {}
  size_t Count() const override { return names_.size(); }
  std::string_view NameAt(size_t index) const override { return names_[index]; }
  void LookUp(const EntryReader& folder, size_t index) override {
    EntryDetails details;
    // Details is called before Note takes the lock. A stalled look-up therefore holds nothing, and
    // NotAnswered can settle the entry while the thread is still stuck.
    Note(index, folder.Details(names_[index], details) ? static_cast<int64_t>(details.size) : -1);
  }
  void NotAnswered(size_t index) override { Note(index, -1); }
  bool Settled() const {
    std::lock_guard<std::mutex> hold(lock_);
    return std::find(sizes_.begin(), sizes_.end(), Unsettled) == sizes_.end();
  }
  std::vector<int64_t> Sizes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return sizes_;
  }
  // Must differ from every settled value: sizes are zero or more, and -1 stands for no answer or
  // nothing found.
  static constexpr int64_t Unsettled = -2;

 private:
  // The first to settle an entry tells; a thread left behind comes too late.
  void Note(size_t index, int64_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    // Keeps the -1 given at the bound when the stuck look-up finally returns with a real size.
    if (sizes_[index] == Unsettled) sizes_[index] = size;
  }
  std::vector<std::string> names_;
  mutable std::mutex lock_;
  std::vector<int64_t> sizes_;
};

// Tends the look-ups as a dialogue's poll does until the run has settled.
void TendUntilSettled(ReaderLookUps& lookUps, const NotedRun& run) {
  const auto start = Clock::now();
  // Gives up after ten seconds without failing by itself; the caller's comparison of sizes then
  // shows the entries still at -2.
  while (!run.Settled() && SecondsSince(start) < 10) {
    lookUps.Tend();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST_F(ReadAheadTest, ALookUpThatStallsIsGivenUpAtTheBoundAndTheRunGoesOnWithoutIt) {
  std::vector<std::string> names;
  std::vector<int64_t> expected;
  for (int index = 0; index < 40; ++index) {
    names.push_back(Numbered("entry", index));
    const Behaviour behaviour = index == 3 || index == 39 ? Behaviour::StallsOpening
                                : index == 7              ? Behaviour::Missing
                                                          : Behaviour::Answers;
    // Each file is as long as its index, so a size noted for the wrong entry is caught. Entry 0 is
    // empty and must yield 0, not -1.
    folder_->Put(names.back(), std::string(static_cast<size_t>(index), 'x'), behaviour);
    expected.push_back(behaviour == Behaviour::Answers ? index : -1);
  }
  const double bound = std::chrono::duration<double>(HeadReadBound).count();
  {
    ReaderLookUps lookUps(folder_, Key());
    auto run = std::make_shared<NotedRun>(names);
    const auto start = Clock::now();
    lookUps.Queue(run);
    TendUntilSettled(lookUps, *run);
    EXPECT_EQ(run->Sizes(), expected);
    // The two stalls of one run overlap: the rest went on without the first.
    EXPECT_LT(SecondsSince(start), bound + 1);
    // One thread for entry 3 and one for entry 39; the missing entry 7 answered at once and costs
    // none.
    EXPECT_EQ(CountReaderThreads().stalled, 2);

    // Looking up the same entries again joins neither stuck thread.
    auto again = std::make_shared<NotedRun>(names);
    const auto second = Clock::now();
    lookUps.Queue(again);
    TendUntilSettled(lookUps, *again);
    EXPECT_EQ(again->Sizes(), expected);
    // Half a bound is too short to wait out even one stall, so the known stuck entries must be
    // given up at once. Their look-up counts below stay at 1 for the same reason.
    EXPECT_LT(SecondsSince(second), bound / 2);
    EXPECT_EQ(folder_->LookUps(names[3]), 1);
    EXPECT_EQ(folder_->LookUps(names[39]), 1);
  }
}

// Files whose place on the device runs against the listing: the listing's
// index backwards.
std::vector<uint64_t> Backwards(size_t count) {
  std::vector<uint64_t> order;
  // For 5000 files the first gets place 5000 and the last place 1, so device order is exactly the
  // listing reversed.
  for (size_t index = 0; index < count; ++index) order.push_back(count - index);
  return order;
}

TEST_F(ReadAheadTest, AColdListingReadsInTheDevicesOrderAndHandsResultsOnInTheListingsOrder) {
  folder_->MakeCold();
  std::vector<std::string> names;
  std::vector<Outcome> expected;
  for (int index = 0; index < 5000; ++index) {
    names.push_back(Numbered("cold", index));
    const bool missing = index % 7 == 3;
    folder_->Put(names.back(), "head " + names.back(),
                 missing ? Behaviour::Missing : Behaviour::Answers);
    expected.push_back(missing ? Outcome{HeadOutcome::CannotOpen, ""}
                               : Outcome{HeadOutcome::Read, "head"});
  }
  EXPECT_EQ(ReadInWindows(folder_, Key(), names, Backwards(names.size()), 4), expected);
  EXPECT_GT(folder_->Prefetches(), 0) << "files are put in flight";
  EXPECT_EQ(folder_->OpenFiles(), 0) << "every file opened is closed";
  // Past the first window each thread opens its files in the device's order,
  // which here is the listing's backwards.
  for (const std::vector<std::string>& opened : folder_->OpensByThread()) {
    int againstTheDevice = 0;
    for (size_t index = 1; index < opened.size(); ++index) {
      const int before = std::stoi(opened[index - 1].substr(4));
      const int now = std::stoi(opened[index].substr(4));
      // Device order means falling numbers here, so a rise is a step against it: 4990 after 4999
      // is fine, 4000 after 70 counts. Rises from files below 64 are left out, since the first
      // window was read before the rest was queued.
      if (now > before && before >= 64) ++againstTheDevice;
    }
    EXPECT_LE(againstTheDevice, 2) << "a thread's opens went against the device's order";
  }
}

TEST_F(ReadAheadTest, AColdListingsFilesInFlightAreAllClosedWhenReadsStall) {
  folder_->MakeCold();
  std::vector<std::string> names;
  std::vector<Outcome> expected;
  for (int index = 0; index < 600; ++index) {
    names.push_back(Numbered("cold", index));
    // Six files stall on reading (50, 147, up to 535) and six on opening (70, 159, up to 515).
    // File 50 lies in the first window, past the 16 that are awaited early.
    const Behaviour behaviour = index % 97 == 50   ? Behaviour::StallsReading
                                : index % 89 == 70 ? Behaviour::StallsOpening
                                                   : Behaviour::Answers;
    folder_->Put(names.back(), "abcd", behaviour);
    expected.push_back(behaviour == Behaviour::Answers ? Outcome{HeadOutcome::Read, "abcd"}
                                                       : Outcome{HeadOutcome::NoAnswer, ""});
  }
  const auto start = Clock::now();
  EXPECT_EQ(ReadInWindows(folder_, Key(), names, Backwards(names.size()), 4), expected);
  EXPECT_LT(SecondsSince(start), 3 * std::chrono::duration<double>(HeadReadBound).count());
  // The threads left behind hold the stalled files and those they had in
  // flight beside them; once they come back, nothing stays open.
  folder_->Release();
  const auto released = Clock::now();
  // Waits for the open files as well as the threads, for closing happens on the released threads
  // after the listing has already returned.
  while ((CountReaderThreads().running > 0 || folder_->OpenFiles() > 0) &&
         SecondsSince(released) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(folder_->OpenFiles(), 0);
}

}  // namespace

// A kept enumeration of the names, each at the place on the device given by diskOrder.
std::unique_ptr<SweepEntries> ToSweep(const std::vector<std::string>& names,
                                      const std::vector<uint64_t>& diskOrder) {
  auto kept = std::make_shared<KeptEntries>();
  auto sweep = std::make_unique<SweepEntries>();
  for (size_t index = 0; index < names.size(); ++index) {
    // Notes where the name begins before appending it, zero byte included. For "swept0" and
    // "swept1" the starts are 0 and 7.
    kept->starts.push_back(static_cast<uint32_t>(kept->names.size()));
    kept->names.append(names[index]).push_back('\0');
    // Entries go in by listing order whatever their place, so bringing them into the device's
    // order is left to the sweep.
    sweep->entries.push_back({diskOrder[index], static_cast<uint32_t>(index), false});
  }
  sweep->kept = std::move(kept);
  return sweep;
}

void AwaitSweepThreadsEnd() {
  const auto start = Clock::now();
  // Like the fixture's wait, this ends after ten seconds at the latest and leaves it to the caller
  // to check the outcome.
  while (RunningSweepThreads() > 0 && SecondsSince(start) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(ReadAheadTest, ASweepFetchesEveryFileOnceInTheDevicesOrderAndClosesThem) {
  std::vector<std::string> names;
  // A second folder with the same files, so that the opens of the sweep stopped at once do not
  // blur the exact counts of the full one.
  auto whole = std::make_shared<FakeFolder>();
  for (int index = 0; index < 3000; ++index) {
    names.push_back(Numbered("swept", index));
    const Behaviour behaviour = index % 11 == 5 ? Behaviour::Missing : Behaviour::Answers;
    folder_->Put(names.back(), "abcd", behaviour);
    whole->Put(names.back(), "abcd", behaviour);
  }
  { DiskSweep stopped(folder_, ToSweep(names, Backwards(names.size())), 4, 4); }
  AwaitSweepThreadsEnd();
  EXPECT_EQ(folder_->OpenFiles(), 0) << "a sweep stopped at once closes what it opened";

  const auto start = Clock::now();
  DiskSweep sweep(whole, ToSweep(names, Backwards(names.size())), 4, 4);
  // Missing files count as opens too, so a full sweep reaches 3000. The sweep object must stay
  // alive until then, as destroying it stops the work. The count rises when an open begins, hence
  // the further wait for the threads before the checks.
  while (whole->AllOpens() < 3000 && SecondsSince(start) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  AwaitSweepThreadsEnd();
  EXPECT_EQ(whole->AllOpens(), 3000) << "each file is opened once";
  // Indexes 5, 16, up to 2997 are missing, which makes 273 files that cannot be opened and so must
  // not be fetched.
  EXPECT_EQ(whole->Prefetches(), 3000 - 273) << "each file opened is fetched";
  EXPECT_EQ(whole->OpenFiles(), 0) << "every file opened is closed";
  for (const std::vector<std::string>& opened : whole->OpensByThread()) {
    for (size_t index = 1; index < opened.size(); ++index)
      EXPECT_LT(std::stoi(opened[index].substr(5)), std::stoi(opened[index - 1].substr(5)))
          << "a thread's opens went against the device's order";
  }
}

TEST_F(ReadAheadTest, ASweepHeldByAFileThatNeverAnswersHoldsNothingElse) {
  std::vector<std::string> names;
  for (int index = 0; index < 200; ++index) {
    names.push_back(Numbered("swept", index));
    folder_->Put(names.back(), "abcd",
                 index == 100 ? Behaviour::StallsOpening : Behaviour::Answers);
  }
  const auto start = Clock::now();
  {
    DiskSweep sweep(folder_, ToSweep(names, std::vector<uint64_t>(names.size(), 1)), 4, 2);
    // The folder counts the open and enters its wait under one hold of the lock, so once the count
    // is seen a sweep thread is already stuck. Leaving the block earlier might stop the sweep
    // before it reached that file.
    while (folder_->Opens("swept100") == 0 && SecondsSince(start) < 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_LT(SecondsSince(start), 5) << "stopping a sweep waits for none of its threads";
  // Its stuck thread is one of the cap; the listing's own reads go on.
  EXPECT_EQ(ReadInOrder(folder_, Key(), {"swept7"}, 4)[0], (Outcome{HeadOutcome::Read, "abcd"}));
  // The sweep object is gone, yet its stuck thread still runs until the folder is released.
  EXPECT_GE(RunningSweepThreads(), 1);
  folder_->Release();
  AwaitSweepThreadsEnd();
  EXPECT_EQ(RunningSweepThreads(), 0);
  // The stalled open succeeds after the release, long after the sweep was stopped, and that thread
  // must still close the file.
  EXPECT_EQ(folder_->OpenFiles(), 0);
}
