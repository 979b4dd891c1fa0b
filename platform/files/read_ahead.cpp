#include "platform/files/read_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "platform/files/kept_heads.h"
#include "platform/files/pool_threads.h"

namespace {

using Clock = std::chrono::steady_clock;

// A read running longer than this waits on a device or a server, not on a
// processor: another thread is started, so that more reads wait together and
// the reads behind it go on (a cold page cache, a slow mount).
constexpr std::chrono::milliseconds SlowRead{2};
// How long a caller looks again for a read about to end before it sleeps.
constexpr std::chrono::microseconds BriefWait{50};
// A thread that finds no work for this long ends.
constexpr std::chrono::milliseconds IdleLinger{500};
// Threads left behind on reads that never answered, at most; when they are
// all taken, a read that finds no thread counts as one that did not answer.
constexpr int StalledThreadCap = 64;
// Reads a thread takes from the queue at once, at most, so that the threads
// seldom meet at the queue's lock.
constexpr size_t BatchLimit = 16;
// A listing whose files came from the device this many times, and for at
// least this share of the reads it has run, is cold (a warm folder with a few
// files the cache let go stays warm): its later reads go in the device's
// order, each thread with a batch of this many files in flight, on this many
// threads for each core's one (up to a limit). Measured on a virtual disk: the
// device merges neighbouring reads, and a deeper queue keeps it busy; the cost
// is only the time to sort.
constexpr int ColdReads = 8;
constexpr int ColdShareDivisor = 4;
constexpr size_t ColdBatchLimit = 32;
// A batch taken before its listing turned cold may run in flight too.
static_assert(BatchLimit <= ColdBatchLimit);
constexpr int ColdThreadsPerCore = 8;
constexpr int ColdThreadLimit = 128;

// Where a job stands. A positive claim names the thread that has taken it but
// not yet begun it; whoever moves it on does so by exchanging the claim.
enum JobClaim : int64_t { Unclaimed = 0, Started = -1, Done = -2, LeftBehind = -3, Dropped = -4 };

int64_t Nanoseconds(Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

Clock::time_point TimeOf(int64_t nanoseconds) {
  return Clock::time_point(
      std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds)));
}

const int64_t BoundNanoseconds = std::chrono::nanoseconds(HeadReadBound).count();
const int64_t SlowNanoseconds = std::chrono::nanoseconds(SlowRead).count();

// First bytes up to this many are kept in the job itself, so that most reads
// allocate nothing.
constexpr size_t InlineHead = 64;

}  // namespace

// What the reads of one listing share; kept alive by each of them, so that a
// thread left behind still finds its folder.
struct ListingReads {
  std::shared_ptr<const EntryReader> folder;
  std::string folderKey;
  size_t count = 0;
  std::shared_ptr<const HeadJudge> judge;  // none: the caller judges the bytes
  uint64_t owner = 0;
  mutable std::atomic<int> fromDevice{0};  // reads whose bytes were not in the host's cache
  mutable std::atomic<int> run{0};         // jobs run, counted a thread's batch at a time
  mutable std::atomic<bool> cold{false};   // once cold, for the rest of the listing
  std::atomic<bool> swept{false};          // a sweep fetches its files meanwhile
  std::atomic<bool> dropped{false};        // its owner has ended: nothing queued goes on
  bool IsCold() const {
    if (cold.load(std::memory_order_relaxed)) return true;
    const int missed = fromDevice.load(std::memory_order_relaxed);
    if (missed < ColdReads || missed * ColdShareDivisor < run.load(std::memory_order_relaxed))
      return false;
    cold.store(true, std::memory_order_relaxed);
    return true;
  }
  // A cold listing takes many threads, unless a sweep of its own has them.
  bool WantsManyThreads() const { return IsCold() && !swept.load(std::memory_order_relaxed); }
};

struct HeadJob {
  // Leaves the head's bytes unset: a job is made for every entry.
  HeadJob() {}
  // Set before the job is queued and only read afterwards.
  std::shared_ptr<const ListingReads> listing;
  std::string name;
  bool checkTypeFirst = false;
  uint64_t diskOrder = 0;
  std::atomic<int64_t> claim{Unclaimed};
  std::atomic<int64_t> startedAt{0};  // 0 until the thread that began it notes the time
  std::atomic<bool> awaited{false};
  // Written by the thread that ran it before its claim becomes Done.
  HeadResult result;
  size_t got = 0;  // 0 once judged: the caller gets the verdict, not the bytes
  HeadVerdict verdict = HeadVerdict::AsksCaller;
  std::array<unsigned char, InlineHead> head;
  std::vector<unsigned char> longHead;  // when more than InlineHead bytes came
  // Under the pool's lock.
  bool fileRegistered = false;
  // Under its own lock: the reading thread tells what file it opened.
  std::mutex identityLock;
  bool identityKnown = false;
  FileIdentity identity;
  // A run of look-ups instead of a read, of its entries up to lookUpEnd: the
  // thread takes each from lookUpNext, and whoever hands the rest of the run
  // to another thread takes the rest from there; lookUpAt is the one under
  // way, noted with the time it began.
  std::shared_ptr<LookUpRun> lookUps;
  size_t lookUpEnd = 0;
  std::atomic<size_t> lookUpNext{0};
  std::atomic<size_t> lookUpAt{0};
};

struct JobBlock {
  std::array<HeadJob, ReadAhead::JobBlockSize> jobs;
};

namespace {

struct FileKey {
  uint64_t device = 0;
  uint64_t inode = 0;
  auto operator<=>(const FileKey&) const = default;
};

// The jobs one thread has taken; the list changes only under the pool's lock.
struct Taken {
  int64_t thread = 0;
  std::vector<std::shared_ptr<HeadJob>> jobs;
  std::atomic<HeadJob*> current{nullptr};  // the one it is reading now
};

struct Pool {
  std::mutex lock;
  std::condition_variable work;  // threads wait here for jobs
  std::condition_variable done;  // callers wait here for results
  std::deque<std::shared_ptr<HeadJob>> queue;
  std::vector<Taken*> taken;                       // one for each thread
  std::vector<std::shared_ptr<HeadJob>> released;  // let go of by the threads
  int threads = 0;
  int idle = 0;
  int stalled = 0;
  int activeListings = 0;
  std::atomic<int> draining{0};          // listings waiting for their reads to end
  Clock::time_point cannotStartUntil{};  // the host refused a new thread
  uint64_t nextOwner = 1;
  int64_t nextThread = 1;
  // What the threads left behind are stuck on, so that no new read joins them.
  std::multiset<std::string> stalledEntries;
  std::multiset<FileKey> stalledFiles;
  std::atomic<int> stalledFileCount{0};
  std::atomic<int> stalledEntryCount{0};
};

// Never destroyed: a thread left behind on a read may wake after the program's
// static objects are gone, and it still finds the pool.
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

int ColdThreadTarget() {
  return std::min(ColdThreadLimit, ColdThreadsPerCore * LiveThreadTarget());
}

int ThreadTarget(bool cold) { return cold ? ColdThreadTarget() : LiveThreadTarget(); }

// Slow reads, and cold listings, add threads, up to this.
int ThreadCap() { return ColdThreadTarget() + StalledThreadCap; }

int LiveThreads(const Pool& pool) { return pool.threads - pool.stalled; }

std::string EntryKey(const std::string& folderKey, std::string_view name) {
  std::string key = folderKey;
  key.push_back('\0');
  return key.append(name);
}

FileKey KeyOf(const FileIdentity& identity) { return {identity.device, identity.inode}; }

bool IsSettled(int64_t claim) { return claim == Done || claim == LeftBehind || claim == Dropped; }

bool StalledOnFile(Pool& pool, const FileIdentity& identity) {
  if (pool.stalledFileCount.load() == 0) return false;
  std::lock_guard<std::mutex> hold(pool.lock);
  return pool.stalledFiles.count(KeyOf(identity)) != 0;
}

// The reading thread's buffer for longer heads, which lives in its own frame:
// MinGW's emulated thread-local storage frees a thread's objects before their
// destructors run at its exit, so no thread-local object here has one.
thread_local std::vector<unsigned char>* threadLongRead = nullptr;

// Where a read puts its bytes: the job itself, or for a longer head the
// thread's own buffer, of which the job keeps what came.
unsigned char* HeadStorage(HeadJob& job) {
  if (job.listing->count <= InlineHead) return job.head.data();
  std::vector<unsigned char>& longRead = *threadLongRead;
  longRead.resize(std::max(longRead.size(), job.listing->count));
  return longRead.data();
}

// A head longer than InlineHead is read into the thread's own buffer; the job
// keeps what came of it, in its own bytes when that is short.
void KeepLongHead(HeadJob& job, const unsigned char* read) {
  if (job.listing->count <= InlineHead) return;
  if (job.got <= InlineHead)
    std::copy(read, read + job.got, job.head.begin());
  else
    job.longHead.assign(read, read + job.got);
}

const unsigned char* HeadOf(const HeadJob& job) {
  return job.got <= InlineHead ? job.head.data() : job.longHead.data();
}

// Gives the listing's judge the bytes that came, if it has one; true when it
// decided, and the caller then needs no bytes.
bool Judge(HeadJob& job, const HeadResult& result, const unsigned char* bytes) {
  const HeadJudge* judge = job.listing->judge.get();
  if (judge == nullptr ||
      (result.outcome != HeadOutcome::Read && result.outcome != HeadOutcome::EndsEarly))
    return false;
  try {
    job.verdict = judge->judge(job.name, bytes, job.got);
  } catch (const std::exception&) {
    job.verdict = HeadVerdict::AsksCaller;
  }
  if (job.verdict == HeadVerdict::AsksCaller) return false;
  job.got = 0;
  return true;
}

void NoteIdentity(HeadJob& job, const FileIdentity& identity) {
  std::lock_guard<std::mutex> hold(job.identityLock);
  job.identityKnown = true;
  job.identity = identity;
}

bool ServeKeptJudgement(const ListingReads& listing, HeadJob& job, HeadResult& result) {
  uint8_t verdict = 0;
  FileIdentity identity;
  if (listing.judge == nullptr || !ServeKeptVerdict(listing.folderKey, job.name, listing.judge->key,
                                                    *listing.folder, verdict, identity))
    return false;
  NoteIdentity(job, identity);
  job.verdict = static_cast<HeadVerdict>(verdict);
  job.got = 0;
  result = HeadResult{HeadOutcome::Read, 0};
  return true;
}

// Serves the job from what an earlier listing read or judged, or opens its
// file into handle; true when the job has its result, false when its file is open.
bool ServeOrOpen(Pool& pool, HeadJob& job, HeadResult& result, intptr_t& handle) {
  const ListingReads& listing = *job.listing;
  const EntryReader& folder = *listing.folder;
  if (ServeKeptJudgement(listing, job, result)) return true;
  unsigned char* into = HeadStorage(job);
  FileIdentity identity;
  if (ServeKeptHead(listing.folderKey, job.name, listing.count, folder, result, into, job.got,
                    identity)) {
    NoteIdentity(job, identity);
    if (!Judge(job, result, into)) KeepLongHead(job, into);
    return true;
  }
  result = folder.Open(job.name, job.checkTypeFirst, identity, handle);
  if (result.outcome != HeadOutcome::Read) return true;
  NoteIdentity(job, identity);
  // Another thread is stuck reading this very file; this one would join it.
  if (StalledOnFile(pool, identity)) {
    folder.Close(handle);
    result = HeadResult{HeadOutcome::NoAnswer, 0};
    return true;
  }
  return false;
}

// Reads and closes the job's open file; only its own thread wrote its identity.
HeadResult ReadOpened(HeadJob& job, intptr_t handle) {
  const ListingReads& listing = *job.listing;
  const EntryReader& folder = *listing.folder;
  const size_t count = listing.count;
  unsigned char* into = HeadStorage(job);
  // A file shorter than count is read to its size, which spares the read
  // that would only find its end; a size of 0 may be a file whose size the
  // host does not tell.
  const size_t size = job.identity.size;
  const size_t wanted = size > 0 && size < count ? size : count;
  bool fromDevice = false;
  job.got = wanted == 0 ? 0 : folder.ReadNotingDevice(handle, into, wanted, fromDevice);
  folder.Close(handle);
  if (fromDevice) job.listing->fromDevice.fetch_add(1, std::memory_order_relaxed);
  HeadResult result;
  result.outcome = job.got == count ? HeadOutcome::Read : HeadOutcome::EndsEarly;
  // A file long enough that came up short failed to read (a locked range, an
  // I/O error): the next listing tries it again.
  const bool whole = result.outcome == HeadOutcome::Read || job.identity.size < count;
  if (whole)
    KeepHead(listing.folderKey, job.name, count, job.identity, result.outcome, into, job.got);
  if (!Judge(job, result, into)) {
    KeepLongHead(job, into);
  } else if (whole) {
    KeepVerdict(listing.folderKey, job.name, listing.judge->key, job.identity,
                static_cast<uint8_t>(job.verdict));
  }
  return result;
}

bool StalledOnEntry(Pool& pool, const std::string& folderKey, std::string_view name) {
  if (pool.stalledEntryCount.load() == 0) return false;
  std::lock_guard<std::mutex> hold(pool.lock);
  return pool.stalledEntries.count(EntryKey(folderKey, name)) != 0;
}

// Each look-up of the run notes its own start, so that the bound holds for
// each. One that is slow, or left behind, has the rest of the run handed to
// another thread meanwhile, and the run ends here.
HeadResult RunLookUps(Pool& pool, HeadJob& job) {
  LookUpRun& run = *job.lookUps;
  const ListingReads& listing = *job.listing;
  for (;;) {
    job.startedAt.store(0);
    const size_t index = job.lookUpNext.fetch_add(1);
    if (index >= job.lookUpEnd) break;
    job.lookUpAt.store(index);
    job.startedAt.store(Nanoseconds(Clock::now()));
    if (StalledOnEntry(pool, listing.folderKey, run.NameAt(index))) {
      run.NotAnswered(index);
    } else {
      run.LookUp(*listing.folder, index);
    }
    if (job.claim.load() != Started) break;
  }
  return HeadResult{HeadOutcome::Read, 0};
}

std::shared_ptr<HeadJob> LookUpJob(std::shared_ptr<const ListingReads> listing,
                                   std::shared_ptr<LookUpRun> run, size_t from, size_t end) {
  auto job = std::make_shared<HeadJob>();
  job->listing = std::move(listing);
  job->lookUps = std::move(run);
  job->lookUpNext.store(from);
  job->lookUpEnd = end;
  return job;
}

HeadResult RunJob(Pool& pool, HeadJob& job) {
  if (job.lookUps != nullptr) return RunLookUps(pool, job);
  HeadResult result;
  intptr_t handle = 0;
  if (ServeOrOpen(pool, job, result, handle)) return result;
  return ReadOpened(job, handle);
}

void RegisterStalled(Pool& pool, HeadJob& job) {
  ++pool.stalled;
  pool.stalledEntries.insert(EntryKey(job.listing->folderKey, job.name));
  pool.stalledEntryCount.fetch_add(1);
  std::lock_guard<std::mutex> hold(job.identityLock);
  if (!job.identityKnown) return;
  pool.stalledFiles.insert(KeyOf(job.identity));
  pool.stalledFileCount.fetch_add(1);
  job.fileRegistered = true;
}

void ReleaseStalled(Pool& pool, HeadJob& job) {
  --pool.stalled;
  pool.stalledEntries.erase(pool.stalledEntries.find(EntryKey(job.listing->folderKey, job.name)));
  pool.stalledEntryCount.fetch_sub(1);
  if (!job.fileRegistered) return;
  std::lock_guard<std::mutex> hold(job.identityLock);
  pool.stalledFiles.erase(pool.stalledFiles.find(KeyOf(job.identity)));
  pool.stalledFileCount.fetch_sub(1);
}

// Begins a job the thread has taken, unless it was given back or dropped meanwhile.
bool Begin(Taken& taken, HeadJob& job) {
  int64_t claim = taken.thread;
  if (!job.claim.compare_exchange_strong(claim, Started)) return false;
  taken.current.store(&job);
  job.startedAt.store(Nanoseconds(Clock::now()));
  return true;
}

// Ends the job's part that began last; false when it was declared stalled
// meanwhile, and this thread, left behind, is back.
bool EndPart(Pool& pool, Taken& taken, HeadJob& job, int64_t next) {
  taken.current.store(nullptr);
  int64_t claim = Started;
  if (job.claim.compare_exchange_strong(claim, next)) return true;
  std::lock_guard<std::mutex> hold(pool.lock);
  ReleaseStalled(pool, job);
  return false;
}

void Finish(Pool& pool, Taken& taken, HeadJob& job, const HeadResult& result) {
  job.result = result;
  if (!EndPart(pool, taken, job, Done)) return;
  if (job.awaited.load() || pool.draining.load() > 0) {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.done.notify_all();
  }
}

// Runs one job the thread has taken, unless it was given back or dropped meanwhile.
void RunTaken(Pool& pool, Taken& taken, HeadJob& job) {
  if (Begin(taken, job)) Finish(pool, taken, job, RunJob(pool, job));
}

// Runs the jobs of a cold listing with all their files in flight: opens each
// and asks for its first bytes, then reads them in turn. A job opened waits
// as taken, not begun, so that a thread stuck on a later one gives it back
// like any other; its file is then closed unread.
void RunInFlight(Pool& pool, Taken& taken) {
  constexpr intptr_t NotOpen = -1;
  std::array<intptr_t, ColdBatchLimit> handles;
  handles.fill(NotOpen);
  for (size_t index = 0; index < taken.jobs.size(); ++index) {
    HeadJob& job = *taken.jobs[index];
    if (!Begin(taken, job)) continue;
    HeadResult result;
    intptr_t handle = NotOpen;
    if (ServeOrOpen(pool, job, result, handle)) {
      Finish(pool, taken, job, result);
      continue;
    }
    job.listing->folder->Prefetch(handle, job.listing->count);
    if (EndPart(pool, taken, job, taken.thread)) {
      handles[index] = handle;
    } else {
      job.listing->folder->Close(handle);
    }
  }
  for (size_t index = 0; index < taken.jobs.size(); ++index) {
    if (handles[index] == NotOpen) continue;
    HeadJob& job = *taken.jobs[index];
    if (Begin(taken, job)) {
      Finish(pool, taken, job, ReadOpened(job, handles[index]));
    } else {
      job.listing->folder->Close(handles[index]);
    }
  }
}

bool TakenAreCold(const Taken& taken) {
  return std::all_of(taken.jobs.begin(), taken.jobs.end(), [](const std::shared_ptr<HeadJob>& job) {
    return job->listing->WantsManyThreads();
  });
}

// Waits for work while a listing may still bring some; false when the thread should end.
bool WaitForWork(Pool& pool, std::unique_lock<std::mutex>& hold) {
  while (pool.queue.empty()) {
    if (pool.activeListings == 0) return false;
    ++pool.idle;
    const bool woken = pool.work.wait_for(
        hold, IdleLinger, [&] { return !pool.queue.empty() || pool.activeListings == 0; });
    --pool.idle;
    if (!woken) return false;
  }
  return true;
}

// Takes a share of the queue, so that every thread has some.
void TakeBatch(Pool& pool, Taken& taken) {
  const size_t share = pool.queue.size() / static_cast<size_t>(std::max(1, LiveThreads(pool)));
  const HeadJob& front = *pool.queue.front();
  const bool cold = front.listing->IsCold();
  // A run of look-ups is a batch of its own.
  const size_t limit = front.lookUps != nullptr ? 1 : cold ? ColdBatchLimit : BatchLimit;
  const size_t count = std::clamp<size_t>(share, 1, limit);
  for (size_t index = 0; index < count && !pool.queue.empty(); ++index) {
    pool.queue.front()->claim.store(taken.thread);
    taken.jobs.push_back(std::move(pool.queue.front()));
    pool.queue.pop_front();
  }
}

void Work(Pool* pool) {
  PrepareReaderThread();
  std::vector<unsigned char> longRead;
  threadLongRead = &longRead;
  Taken taken;
  std::unique_lock<std::mutex> hold(pool->lock);
  taken.thread = pool->nextThread++;
  pool->taken.push_back(&taken);
  while (WaitForWork(*pool, hold)) {
    TakeBatch(*pool, taken);
    hold.unlock();
    if (TakenAreCold(taken)) {
      RunInFlight(*pool, taken);
    } else {
      for (const std::shared_ptr<HeadJob>& job : taken.jobs) RunTaken(*pool, taken, *job);
    }
    taken.jobs.front()->listing->run.fetch_add(static_cast<int>(taken.jobs.size()),
                                               std::memory_order_relaxed);
    hold.lock();
    // The caller frees its jobs itself, so that no thread frees into the
    // caller's allocator while it allocates.
    std::move(taken.jobs.begin(), taken.jobs.end(), std::back_inserter(pool->released));
    taken.jobs.clear();
  }
  pool->taken.erase(std::find(pool->taken.begin(), pool->taken.end(), &taken));
  --pool->threads;
  pool->done.notify_all();
  threadLongRead = nullptr;
}

// Starts count threads; called with the lock held, which it lets go meanwhile.
void AddThreads(Pool& pool, std::unique_lock<std::mutex>& hold, int count) {
  if (count <= 0) return;
  pool.threads += count;
  hold.unlock();
  int started = 0;
  try {
    for (; started < count; ++started) std::thread(Work, &pool).detach();
  } catch (const std::system_error&) {
  }
  hold.lock();
  if (started == count) return;
  pool.threads -= count - started;
  pool.cannotStartUntil = Clock::now() + SlowRead;
}

// The reads a stuck thread had taken but not begun go back to the queue's front.
void GiveBack(Pool& pool, Taken& taken) {
  for (auto job = taken.jobs.rbegin(); job != taken.jobs.rend(); ++job) {
    int64_t claim = taken.thread;
    if ((*job)->claim.compare_exchange_strong(claim, Unclaimed)) pool.queue.push_front(*job);
  }
}

// The read a thread is running, when it has begun and noted the time.
HeadJob* RunningJob(const Taken& taken, int64_t& started) {
  HeadJob* job = taken.current.load();
  if (job == nullptr || job->claim.load() != Started) return nullptr;
  started = job->startedAt.load();
  return started == 0 ? nullptr : job;
}

// The look-up a run's thread is making and when it began it, read so that the
// two belong together; false while it moves on to the next.
bool LookUpUnderWay(const HeadJob& job, size_t& at, int64_t& started) {
  at = job.lookUpAt.load();
  started = job.startedAt.load();
  return started != 0 && job.lookUpAt.load() == at;
}

// The rest of a run its thread has not taken goes first to the next thread,
// unless the run's owner has ended.
void HandOnRest(Pool& pool, HeadJob& job) {
  const size_t from = job.lookUpNext.exchange(job.lookUpEnd);
  if (from >= job.lookUpEnd || job.listing->dropped.load()) return;
  pool.queue.push_front(LookUpJob(job.listing, job.lookUps, from, job.lookUpEnd));
}

// A run whose look-up under way is slow waits on a device or a server: the
// rest of it goes on on other threads meanwhile.
void HandOnRestOfSlowRuns(Pool& pool, Clock::time_point now) {
  bool handed = false;
  for (Taken* taken : pool.taken) {
    int64_t started = 0;
    size_t at = 0;
    HeadJob* job = RunningJob(*taken, started);
    if (job == nullptr || job->lookUps == nullptr || !LookUpUnderWay(*job, at, started) ||
        Nanoseconds(now) < started + SlowNanoseconds || job->lookUpNext.load() >= job->lookUpEnd)
      continue;
    HandOnRest(pool, *job);
    handed = true;
  }
  if (handed) pool.work.notify_all();
}

// Declares every read that has run past the bound stalled: its thread is left behind.
void LeaveBehindOverdue(Pool& pool, Clock::time_point now) {
  bool declared = false;
  for (Taken* taken : pool.taken) {
    int64_t started = 0;
    HeadJob* job = RunningJob(*taken, started);
    size_t at = 0;
    if (job != nullptr && job->lookUps != nullptr && !LookUpUnderWay(*job, at, started)) continue;
    if (job == nullptr || Nanoseconds(now) < started + BoundNanoseconds) continue;
    int64_t claim = Started;
    if (!job->claim.compare_exchange_strong(claim, LeftBehind)) continue;
    if (job->lookUps != nullptr) job->name = std::string(job->lookUps->NameAt(at));
    RegisterStalled(pool, *job);
    if (job->lookUps != nullptr) {
      job->lookUps->NotAnswered(at);
      HandOnRest(pool, *job);
    }
    GiveBack(pool, *taken);
    declared = true;
  }
  if (declared) {
    pool.done.notify_all();
    pool.work.notify_all();
  }
}

// How many threads to add so that queued work has as many threads as the
// target that are neither left behind nor slow.
int ThreadsWanted(const Pool& pool, Clock::time_point now, bool cold) {
  if (pool.queue.empty() || pool.idle > 0 || now < pool.cannotStartUntil) return 0;
  int slow = 0;
  for (const Taken* taken : pool.taken) {
    int64_t started = 0;
    if (RunningJob(*taken, started) != nullptr && Nanoseconds(now) >= started + SlowNanoseconds)
      ++slow;
  }
  const int responsive = LiveThreads(pool) - slow;
  return std::max(0, std::min(ThreadTarget(cold) - responsive, ThreadCap() - pool.threads));
}

// True when no thread is left to take a queued read, nor can one be started.
bool NoThreadCanTake(const Pool& pool, Clock::time_point now) {
  return LiveThreads(pool) == 0 && (pool.threads >= ThreadCap() || now < pool.cannotStartUntil);
}

// A read of a file in the page cache ends within microseconds, sooner than a
// caller put to sleep would wake: the caller looks again for a moment first.
bool SettlesSoon(const HeadJob& job) {
  const Clock::time_point until = Clock::now() + BriefWait;
  do {
    std::this_thread::yield();
    if (IsSettled(job.claim.load())) return true;
  } while (Clock::now() < until);
  return false;
}

HeadResult Settled(HeadJob& job, std::vector<unsigned char>& bytes, HeadVerdict& verdict) {
  verdict = HeadVerdict::AsksCaller;
  if (job.claim.load() != Done) return HeadResult{HeadOutcome::NoAnswer, 0};
  const unsigned char* head = HeadOf(job);
  bytes.assign(head, head + job.got);
  verdict = job.verdict;
  return job.result;
}

// The latest start of the owner's reads under way; none when all have ended.
std::optional<Clock::time_point> LatestRunning(const Pool& pool, uint64_t owner) {
  std::optional<Clock::time_point> latest;
  for (const Taken* taken : pool.taken) {
    int64_t started = 0;
    const HeadJob* job = taken->current.load();
    if (job == nullptr || job->listing->owner != owner || job->claim.load() != Started) continue;
    started = job->startedAt.load();
    const Clock::time_point start = started == 0 ? Clock::now() : TimeOf(started);
    latest = latest ? std::max(*latest, start) : start;
  }
  return latest;
}

void DropOwned(Pool& pool, uint64_t owner) {
  for (const std::shared_ptr<HeadJob>& job : pool.queue)
    if (job->listing->owner == owner) job->claim.store(Dropped);
  std::erase_if(pool.queue, [owner](const std::shared_ptr<HeadJob>& job) {
    return job->listing->owner == owner;
  });
  for (Taken* taken : pool.taken) {
    for (const std::shared_ptr<HeadJob>& job : taken->jobs) {
      int64_t claim = taken->thread;
      if (job->listing->owner == owner) job->claim.compare_exchange_strong(claim, Dropped);
    }
  }
}

// The listing's reads still queued, asked for before it was known to be
// cold, are sorted again with the next ones.
void TakeBackQueued(Pool& pool, uint64_t owner, std::vector<std::shared_ptr<HeadJob>>& unstarted) {
  std::vector<std::shared_ptr<HeadJob>> queued;
  std::lock_guard<std::mutex> hold(pool.lock);
  for (std::shared_ptr<HeadJob>& job : pool.queue) {
    if (job->listing->owner == owner) queued.push_back(std::move(job));
  }
  std::erase_if(pool.queue, [](const std::shared_ptr<HeadJob>& job) { return job == nullptr; });
  unstarted.insert(unstarted.begin(), std::make_move_iterator(queued.begin()),
                   std::make_move_iterator(queued.end()));
}

// Sorts by the jobs' places on the device, through their keys side by side
// rather than through each job: the threads wait meanwhile.
void InDiskOrder(std::vector<std::shared_ptr<HeadJob>>& jobs) {
  std::vector<std::pair<uint64_t, uint32_t>> keys(jobs.size());
  for (size_t index = 0; index < jobs.size(); ++index)
    keys[index] = {jobs[index]->diskOrder, static_cast<uint32_t>(index)};
  std::sort(keys.begin(), keys.end());
  std::vector<std::shared_ptr<HeadJob>> sorted;
  sorted.reserve(jobs.size());
  for (const auto& [order, index] : keys) sorted.push_back(std::move(jobs[index]));
  jobs.swap(sorted);
}

}  // namespace

ReadAhead::ReadAhead(std::shared_ptr<const EntryReader> folder, std::string folderKey, size_t count,
                     std::shared_ptr<const HeadJudge> judge)
    : reads_(std::make_shared<ListingReads>()) {
  reads_->folder = std::move(folder);
  reads_->folderKey = std::move(folderKey);
  reads_->count = count;
  reads_->judge = std::move(judge);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  reads_->owner = pool.nextOwner++;
  ++pool.activeListings;
}

size_t ReadAhead::Count() const { return reads_->count; }

const HeadJudge* ReadAhead::Judge() const { return reads_->judge.get(); }

const std::string& ReadAhead::NameOf(const HeadJob& job) { return job.name; }

ReadAhead::~ReadAhead() {
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  DropOwned(pool, reads_->owner);
  // This listing's reads under way end, or are left behind at their bound.
  pool.draining.fetch_add(1);
  for (;;) {
    LeaveBehindOverdue(pool, Clock::now());
    const std::optional<Clock::time_point> latest = LatestRunning(pool, reads_->owner);
    if (!latest) break;
    pool.done.wait_until(hold, *latest + HeadReadBound);
  }
  pool.draining.fetch_sub(1);
  --pool.activeListings;
  pool.work.notify_all();
  // Threads with nothing left to do end now rather than linger.
  pool.done.wait_for(hold, HeadReadBound,
                     [&] { return pool.activeListings > 0 || LiveThreads(pool) == 0; });
  std::vector<std::shared_ptr<HeadJob>> released;
  released.swap(pool.released);
  hold.unlock();
}

std::shared_ptr<HeadJob> ReadAhead::Queue(std::string name, bool checkTypeFirst,
                                          uint64_t diskOrder) {
  // Jobs are made a block at a time, each sharing its block's lifetime: one
  // allocation for many reads rather than one for each.
  if (blockUsed_ == JobBlockSize) {
    block_ = std::make_shared<JobBlock>();
    blockUsed_ = 0;
  }
  std::shared_ptr<HeadJob> job(block_, &block_->jobs[blockUsed_++]);
  job->listing = reads_;
  job->name = std::move(name);
  job->checkTypeFirst = checkTypeFirst;
  job->diskOrder = diskOrder;
  unstarted_.push_back(job);
  return job;
}

bool ReadAhead::IsCold() const { return reads_->IsCold(); }

void ReadAhead::NoteSweep() { reads_->swept.store(true); }

void ReadAhead::Start() {
  if (unstarted_.empty()) return;
  const bool cold = reads_->IsCold();
  Pool& pool = ThePool();
  if (cold && !sorted_) TakeBackQueued(pool, reads_->owner, unstarted_);
  if (cold) {
    InDiskOrder(unstarted_);
    sorted_ = true;
  }
  std::unique_lock<std::mutex> hold(pool.lock);
  int queued = 0;
  for (std::shared_ptr<HeadJob>& job : unstarted_) {
    // A file that a thread is stuck on counts as unreadable at once.
    if (!pool.stalledEntries.empty() &&
        pool.stalledEntries.count(EntryKey(reads_->folderKey, job->name)) != 0) {
      job->claim.store(Dropped);
      continue;
    }
    pool.queue.push_back(std::move(job));
    ++queued;
  }
  unstarted_.clear();
  if (pool.idle > 0) pool.work.notify_all();
  const int wanted =
      std::min(queued - pool.idle, ThreadTarget(reads_->WantsManyThreads()) - LiveThreads(pool));
  AddThreads(pool, hold, std::min(wanted, ThreadCap() - pool.threads));
  std::vector<std::shared_ptr<HeadJob>> released;
  released.swap(pool.released);
  hold.unlock();
}

HeadResult ReadAhead::Await(const std::shared_ptr<HeadJob>& job,
                            std::vector<unsigned char>& bytes) {
  HeadVerdict verdict = HeadVerdict::AsksCaller;
  return Await(job, bytes, verdict);
}

HeadResult ReadAhead::Await(const std::shared_ptr<HeadJob>& job, std::vector<unsigned char>& bytes,
                            HeadVerdict& verdict) {
  Start();
  if (IsSettled(job->claim.load()) || SettlesSoon(*job)) return Settled(*job, bytes, verdict);
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    const int64_t claim = job->claim.load();
    if (IsSettled(claim)) break;
    const Clock::time_point now = Clock::now();
    LeaveBehindOverdue(pool, now);
    if (IsSettled(job->claim.load())) break;
    if (const int wanted = ThreadsWanted(pool, now, reads_->WantsManyThreads()); wanted > 0) {
      AddThreads(pool, hold, wanted);
      continue;
    }
    if (claim == Unclaimed && NoThreadCanTake(pool, now)) {
      pool.queue.erase(std::find(pool.queue.begin(), pool.queue.end(), job));
      job->claim.store(Dropped);
      break;
    }
    Clock::time_point until = now + SlowRead;
    const int64_t started = job->startedAt.load();
    if (claim == Started && started != 0) until = std::min(until, TimeOf(started) + HeadReadBound);
    job->awaited.store(true);
    if (IsSettled(job->claim.load())) break;
    pool.done.wait_until(hold, until);
  }
  hold.unlock();
  return Settled(*job, bytes, verdict);
}

bool IdentityOfRead(HeadJob& job, FileIdentity& identity) {
  std::lock_guard<std::mutex> hold(job.identityLock);
  if (job.identityKnown) identity = job.identity;
  return job.identityKnown;
}

ReaderLookUps::ReaderLookUps(std::shared_ptr<const EntryReader> folder, std::string folderKey)
    : reads_(std::make_shared<ListingReads>()) {
  reads_->folder = std::move(folder);
  reads_->folderKey = std::move(folderKey);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  reads_->owner = pool.nextOwner++;
  ++pool.activeListings;
}

ReaderLookUps::~ReaderLookUps() {
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  reads_->dropped.store(true);
  DropOwned(pool, reads_->owner);
  --pool.activeListings;
  pool.work.notify_all();
  std::vector<std::shared_ptr<HeadJob>> released;
  released.swap(pool.released);
  hold.unlock();
}

void ReaderLookUps::Queue(std::shared_ptr<LookUpRun> run, bool first) {
  std::vector<std::shared_ptr<LookUpRun>> runs;
  runs.push_back(std::move(run));
  Queue(std::move(runs), first);
}

void ReaderLookUps::Queue(std::vector<std::shared_ptr<LookUpRun>> runs, bool first) {
  if (runs.empty()) return;
  std::vector<std::shared_ptr<HeadJob>> jobs;
  jobs.reserve(runs.size());
  for (std::shared_ptr<LookUpRun>& run : runs) {
    const size_t count = run->Count();
    jobs.push_back(LookUpJob(reads_, std::move(run), 0, count));
  }
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  HandOnRestOfSlowRuns(pool, Clock::now());
  const int count = static_cast<int>(std::min<size_t>(jobs.size(), INT32_MAX));
  if (first)
    pool.queue.insert(pool.queue.begin(), std::make_move_iterator(jobs.begin()),
                      std::make_move_iterator(jobs.end()));
  else
    for (std::shared_ptr<HeadJob>& job : jobs) pool.queue.push_back(std::move(job));
  if (pool.idle == 1 || count == 1) pool.work.notify_one();
  if (pool.idle > 1 && count > 1) pool.work.notify_all();
  const int wanted = std::min(count - pool.idle, LiveThreadTarget() - LiveThreads(pool));
  AddThreads(pool, hold, std::min(wanted, ThreadCap() - pool.threads));
  std::vector<std::shared_ptr<HeadJob>> released;
  released.swap(pool.released);
  hold.unlock();
}

// Runs still queued that no thread can take arrive as not answered.
void GiveUpQueued(Pool& pool, uint64_t owner) {
  for (const std::shared_ptr<HeadJob>& job : pool.queue) {
    if (job->listing->owner != owner || job->lookUps == nullptr) continue;
    job->claim.store(Dropped);
    for (size_t index = job->lookUpNext.load(); index < job->lookUpEnd; ++index)
      job->lookUps->NotAnswered(index);
  }
  std::erase_if(pool.queue, [owner](const std::shared_ptr<HeadJob>& job) {
    return job->listing->owner == owner && job->lookUps != nullptr;
  });
}

void ReaderLookUps::Tend() {
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  const Clock::time_point now = Clock::now();
  LeaveBehindOverdue(pool, now);
  HandOnRestOfSlowRuns(pool, now);
  if (const int wanted = ThreadsWanted(pool, now, false); wanted > 0)
    AddThreads(pool, hold, wanted);
  if (NoThreadCanTake(pool, Clock::now())) GiveUpQueued(pool, reads_->owner);
  std::vector<std::shared_ptr<HeadJob>> released;
  released.swap(pool.released);
  hold.unlock();
}

HeadResult ReadHeadOnce(std::shared_ptr<const EntryReader> folder, const std::string& name,
                        size_t count, std::vector<unsigned char>& bytes) {
  ReadAhead once(std::move(folder), std::string(), count);
  return once.Await(once.Queue(name, true), bytes);
}

ReaderThreads CountReaderThreads() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  return ReaderThreads{pool.threads, pool.stalled};
}

int ReaderThreadCap() { return ThreadCap(); }

int ColdReaderThreadTarget() { return ColdThreadTarget(); }
