#include "platform/read_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;

// A read running longer than this no longer counts as the pool's own work:
// another thread is started, so that the reads behind it go on.
constexpr std::chrono::milliseconds SlowRead{100};
// A thread that finds no work for this long ends.
constexpr std::chrono::milliseconds IdleLinger{500};
// Threads left behind on reads that never answered, at most; when they are
// all taken, a read that finds no thread counts as one that did not answer.
constexpr int StalledThreadCap = 64;
// A file changed this recently may change again within one tick of its time
// stamps, so its bytes are not kept for a later listing.
constexpr std::chrono::seconds RecentChange{2};
// Results kept for a later listing of the same folder, at most, in all.
constexpr size_t KeptResultCap = size_t{1} << 18;
constexpr size_t KeptShards = 64;

enum class JobState { Queued, Running, Done };

}  // namespace

struct HeadJob {
  // Set before the job is queued and only read afterwards.
  std::shared_ptr<const EntryReader> folder;
  std::string folderKey;
  std::string name;
  size_t count = 0;
  bool checkTypeFirst = false;
  uint64_t owner = 0;
  // Under the pool's lock.
  JobState state = JobState::Queued;
  Clock::time_point started;
  bool awaited = false;
  bool leftBehind = false;
  bool fileRegistered = false;
  HeadResult result;
  std::vector<unsigned char> bytes;
  // Under its own lock: the reading thread tells what file it opened.
  std::mutex identityLock;
  bool identityKnown = false;
  FileIdentity identity;
};

namespace {

struct KeptHead {
  FileIdentity identity;
  size_t count = 0;
  HeadOutcome outcome = HeadOutcome::Read;
  std::vector<unsigned char> bytes;
};

// The last folder's results, in shards so that the threads seldom meet.
struct KeptShard {
  std::mutex lock;
  std::string folderKey;
  std::unordered_map<std::string, KeptHead> heads;
};

struct FileKey {
  uint64_t device = 0;
  uint64_t inode = 0;
  auto operator<=>(const FileKey&) const = default;
};

struct Pool {
  std::mutex lock;
  std::condition_variable work;  // threads wait here for jobs
  std::condition_variable done;  // callers wait here for results
  std::deque<std::shared_ptr<HeadJob>> queue;
  std::vector<std::shared_ptr<HeadJob>> running;
  int threads = 0;
  int idle = 0;
  int stalled = 0;
  int activeListings = 0;
  int draining = 0;                      // listings waiting for their reads to end
  Clock::time_point cannotStartUntil{};  // the host refused a new thread
  uint64_t nextOwner = 1;
  // What the threads left behind are stuck on, so that no new read joins them.
  std::multiset<std::string> stalledEntries;
  std::multiset<FileKey> stalledFiles;
  std::atomic<int> stalledFileCount{0};
  std::array<KeptShard, KeptShards> kept;
};

// Never destroyed: a thread left behind on a read may wake after the program's
// static objects are gone, and it still finds the pool.
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

int LiveThreadTarget() {
  static const int target =
      std::clamp(2 * static_cast<int>(std::thread::hardware_concurrency()), 4, 64);
  return target;
}

int ThreadCap() { return LiveThreadTarget() + StalledThreadCap; }

std::string EntryKey(const std::string& folderKey, const std::string& name) {
  std::string key = folderKey;
  key.push_back('\0');
  return key.append(name);
}

FileKey KeyOf(const FileIdentity& identity) { return {identity.device, identity.inode}; }

bool ChangedRecently(const FileIdentity& identity) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const int64_t recent = std::chrono::nanoseconds(RecentChange).count();
  return std::max(identity.modifiedNanoseconds, identity.changedNanoseconds) > now - recent;
}

KeptShard& ShardOf(Pool& pool, const std::string& name) {
  return pool.kept[std::hash<std::string>{}(name) % KeptShards];
}

// The kept head of name when it was read for the same count.
bool FindKept(KeptShard& shard, const HeadJob& job, KeptHead*& head) {
  if (shard.folderKey != job.folderKey) return false;
  const auto found = shard.heads.find(job.name);
  if (found == shard.heads.end() || found->second.count != job.count) return false;
  head = &found->second;
  return true;
}

// What an earlier listing read of the file, when it has provably not changed.
bool ServeKept(Pool& pool, const HeadJob& job, HeadResult& result,
               std::vector<unsigned char>& bytes) {
  if (job.folderKey.empty()) return false;
  KeptShard& shard = ShardOf(pool, job.name);
  FileIdentity keptIdentity;
  {
    std::lock_guard<std::mutex> hold(shard.lock);
    KeptHead* head = nullptr;
    if (!FindKept(shard, job, head)) return false;
    keptIdentity = head->identity;
  }
  FileIdentity now;
  if (!job.folder->Identify(job.name, now) || !(now == keptIdentity)) return false;
  std::lock_guard<std::mutex> hold(shard.lock);
  KeptHead* head = nullptr;
  if (!FindKept(shard, job, head) || !(head->identity == now)) return false;
  result = HeadResult{head->outcome, 0};
  bytes = head->bytes;
  return true;
}

void Keep(Pool& pool, const HeadJob& job, const FileIdentity& identity, HeadOutcome outcome,
          const std::vector<unsigned char>& bytes) {
  if (job.folderKey.empty() || ChangedRecently(identity)) return;
  KeptShard& shard = ShardOf(pool, job.name);
  std::lock_guard<std::mutex> hold(shard.lock);
  if (shard.folderKey != job.folderKey) {
    shard.heads.clear();
    shard.folderKey = job.folderKey;
  }
  if (shard.heads.size() >= KeptResultCap / KeptShards && shard.heads.count(job.name) == 0) return;
  shard.heads[job.name] = KeptHead{identity, job.count, outcome, bytes};
}

bool StalledOnFile(Pool& pool, const FileIdentity& identity) {
  if (pool.stalledFileCount.load(std::memory_order_relaxed) == 0) return false;
  std::lock_guard<std::mutex> hold(pool.lock);
  return pool.stalledFiles.count(KeyOf(identity)) != 0;
}

// Opens, reads and closes one file, or serves what an earlier listing read of it.
HeadResult RunJob(Pool& pool, HeadJob& job, std::vector<unsigned char>& bytes) {
  HeadResult result;
  if (ServeKept(pool, job, result, bytes)) return result;
  FileIdentity identity;
  intptr_t handle = 0;
  result = job.folder->Open(job.name, job.checkTypeFirst, identity, handle);
  if (result.outcome != HeadOutcome::Read) return result;
  {
    std::lock_guard<std::mutex> hold(job.identityLock);
    job.identityKnown = true;
    job.identity = identity;
  }
  // Another thread is stuck reading this very file; this one would join it.
  if (StalledOnFile(pool, identity)) {
    job.folder->Close(handle);
    return HeadResult{HeadOutcome::NoAnswer, 0};
  }
  bytes.resize(job.count);
  const size_t got = job.count == 0 ? 0 : job.folder->Read(handle, bytes.data(), job.count);
  job.folder->Close(handle);
  bytes.resize(got);
  result.outcome = got == job.count ? HeadOutcome::Read : HeadOutcome::EndsEarly;
  Keep(pool, job, identity, result.outcome, bytes);
  return result;
}

void RegisterStalled(Pool& pool, HeadJob& job) {
  pool.stalledEntries.insert(EntryKey(job.folderKey, job.name));
  std::lock_guard<std::mutex> hold(job.identityLock);
  if (!job.identityKnown) return;
  pool.stalledFiles.insert(KeyOf(job.identity));
  pool.stalledFileCount.fetch_add(1, std::memory_order_relaxed);
  job.fileRegistered = true;
}

void ReleaseStalled(Pool& pool, HeadJob& job) {
  --pool.stalled;
  pool.stalledEntries.erase(pool.stalledEntries.find(EntryKey(job.folderKey, job.name)));
  if (!job.fileRegistered) return;
  std::lock_guard<std::mutex> hold(job.identityLock);
  pool.stalledFiles.erase(pool.stalledFiles.find(KeyOf(job.identity)));
  pool.stalledFileCount.fetch_sub(1, std::memory_order_relaxed);
}

void Finish(Pool& pool, const std::shared_ptr<HeadJob>& job, HeadResult result,
            std::vector<unsigned char>& bytes) {
  pool.running.erase(std::find(pool.running.begin(), pool.running.end(), job));
  if (job->leftBehind) {
    ReleaseStalled(pool, *job);
    return;
  }
  job->state = JobState::Done;
  job->result = result;
  job->bytes.swap(bytes);
  if (job->awaited || pool.draining > 0) pool.done.notify_all();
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

void Work(Pool* pool) {
  std::unique_lock<std::mutex> hold(pool->lock);
  std::vector<unsigned char> bytes;
  while (WaitForWork(*pool, hold)) {
    const std::shared_ptr<HeadJob> job = pool->queue.front();
    pool->queue.pop_front();
    job->state = JobState::Running;
    job->started = Clock::now();
    pool->running.push_back(job);
    hold.unlock();
    const HeadResult result = RunJob(*pool, *job, bytes);
    hold.lock();
    Finish(*pool, job, result, bytes);
  }
  --pool->threads;
  pool->done.notify_all();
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

// Declares every read that has run past the bound stalled: its thread is left behind.
void LeaveBehindOverdue(Pool& pool, Clock::time_point now) {
  bool declared = false;
  for (const std::shared_ptr<HeadJob>& job : pool.running) {
    if (job->leftBehind || now < job->started + HeadReadBound) continue;
    job->leftBehind = true;
    job->state = JobState::Done;
    job->result = HeadResult{HeadOutcome::NoAnswer, 0};
    RegisterStalled(pool, *job);
    ++pool.stalled;
    declared = true;
  }
  if (declared) pool.done.notify_all();
}

int LiveThreads(const Pool& pool) { return pool.threads - pool.stalled; }

// How many threads to add so that queued work has as many threads as the
// target that are neither left behind nor slow.
int ThreadsWanted(const Pool& pool, Clock::time_point now) {
  if (pool.queue.empty() || pool.idle > 0 || now < pool.cannotStartUntil) return 0;
  int slow = 0;
  for (const std::shared_ptr<HeadJob>& job : pool.running)
    if (!job->leftBehind && now >= job->started + SlowRead) ++slow;
  const int responsive = LiveThreads(pool) - slow;
  return std::max(0, std::min(LiveThreadTarget() - responsive, ThreadCap() - pool.threads));
}

// True when no thread is left to take a queued read, nor can one be started.
bool NoThreadCanTake(const Pool& pool, Clock::time_point now) {
  return LiveThreads(pool) == 0 && (pool.threads >= ThreadCap() || now < pool.cannotStartUntil);
}

void Drop(HeadJob& job) {
  job.state = JobState::Done;
  job.result = HeadResult{HeadOutcome::NoAnswer, 0};
}

}  // namespace

ReadAhead::ReadAhead(std::shared_ptr<const EntryReader> folder, std::string folderKey, size_t count)
    : folder_(std::move(folder)), folderKey_(std::move(folderKey)), count_(count) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  id_ = pool.nextOwner++;
  ++pool.activeListings;
}

ReadAhead::~ReadAhead() {
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  for (const std::shared_ptr<HeadJob>& job : pool.queue)
    if (job->owner == id_) Drop(*job);
  std::erase_if(pool.queue,
                [this](const std::shared_ptr<HeadJob>& job) { return job->owner == id_; });
  // This listing's reads under way end, or are left behind at their bound.
  ++pool.draining;
  for (;;) {
    LeaveBehindOverdue(pool, Clock::now());
    Clock::time_point latest{};
    for (const std::shared_ptr<HeadJob>& job : pool.running)
      if (job->owner == id_ && !job->leftBehind) latest = std::max(latest, job->started);
    if (latest == Clock::time_point{}) break;
    pool.done.wait_until(hold, latest + HeadReadBound);
  }
  --pool.draining;
  --pool.activeListings;
  pool.work.notify_all();
  // Threads with nothing left to do end now rather than linger.
  pool.done.wait_for(hold, HeadReadBound,
                     [&] { return pool.activeListings > 0 || LiveThreads(pool) == 0; });
}

std::shared_ptr<HeadJob> ReadAhead::Queue(const std::string& name, bool checkTypeFirst) {
  auto job = std::make_shared<HeadJob>();
  job->folder = folder_;
  job->folderKey = folderKey_;
  job->name = name;
  job->count = count_;
  job->checkTypeFirst = checkTypeFirst;
  job->owner = id_;
  unstarted_.push_back(job);
  return job;
}

void ReadAhead::Start() {
  if (unstarted_.empty()) return;
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  size_t queued = 0;
  for (std::shared_ptr<HeadJob>& job : unstarted_) {
    // A file that a thread is stuck on counts as unreadable at once.
    if (!pool.stalledEntries.empty() &&
        pool.stalledEntries.count(EntryKey(folderKey_, job->name)) != 0) {
      Drop(*job);
      continue;
    }
    pool.queue.push_back(std::move(job));
    ++queued;
  }
  unstarted_.clear();
  const int wanted =
      std::min<int>(static_cast<int>(queued) - pool.idle, LiveThreadTarget() - LiveThreads(pool));
  if (pool.idle > 0) pool.work.notify_all();
  AddThreads(pool, hold, std::min(wanted, ThreadCap() - pool.threads));
}

HeadResult ReadAhead::Await(const std::shared_ptr<HeadJob>& job,
                            std::vector<unsigned char>& bytes) {
  Start();
  Pool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    if (job->state == JobState::Done) {
      job->awaited = false;
      bytes.swap(job->bytes);
      return job->result;
    }
    const Clock::time_point now = Clock::now();
    LeaveBehindOverdue(pool, now);
    if (job->state == JobState::Done) continue;
    if (const int wanted = ThreadsWanted(pool, now); wanted > 0) {
      AddThreads(pool, hold, wanted);
      continue;
    }
    if (job->state == JobState::Queued && NoThreadCanTake(pool, now)) {
      pool.queue.erase(std::find(pool.queue.begin(), pool.queue.end(), job));
      Drop(*job);
      continue;
    }
    Clock::time_point until = now + SlowRead;
    if (job->state == JobState::Running) until = std::min(until, job->started + HeadReadBound);
    job->awaited = true;
    pool.done.wait_until(hold, until);
  }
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
