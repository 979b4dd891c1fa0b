#include "platform/files/bounded_calls.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files/pool_threads.h"
#include "platform/files/user_step.h"

namespace {

using Clock = std::chrono::steady_clock;

// Threads left behind on calls that never answered, at most; once they are
// all taken and no other thread is left, a call fails at once.
constexpr int StalledThreadCap = 16;
// A thread that finds no call for this long ends.
constexpr std::chrono::milliseconds IdleLinger{1000};
// A call running longer than this waits on a device or a server, not on a
// processor: its thread no longer counts as one that takes the next call soon,
// so calls queued behind it get threads of their own and wait the same bound.
constexpr std::chrono::milliseconds SlowCall{50};

enum class CallState { Queued, Running, Done, LeftBehind, Refused };

// The user step open on this thread: how deeply handlers are nested in it,
// and whether it has already waited its bound on a call that did not answer.
struct StepState {
  int depth = 0;
  bool waitedBound = false;
};
thread_local StepState step;

}  // namespace

UserStep::UserStep() {
  if (step.depth++ == 0) step.waitedBound = false;
}

UserStep::~UserStep() { --step.depth; }

struct BoundedCall {
  std::string place;
  std::function<void()> work;
  // How long it may run once begun: the bound, or within a step that has
  // waited its bound already, the step's grace.
  Clock::duration limit = CallBound;
  // Under the pool's lock.
  CallState state = CallState::Queued;
  Clock::time_point startedAt;
};

namespace {

struct CallPool {
  std::mutex lock;
  std::condition_variable work;  // threads wait here for calls
  std::condition_variable done;  // callers wait here for answers
  std::deque<std::shared_ptr<BoundedCall>> queue;
  std::vector<std::shared_ptr<BoundedCall>> running;
  int threads = 0;
  int idle = 0;
  int stalled = 0;
  std::multiset<std::string> stuckPlaces;
  std::atomic<int> stuckCount{0};
};

// Never destroyed: a thread left behind may return after the program's static
// objects are gone, and it still finds the pool.
CallPool& ThePool() {
  static CallPool* const pool = new CallPool;
  return *pool;
}

int ThreadCap() { return LiveThreadTarget() + StalledThreadCap; }

bool IsSeparator(char letter) { return letter == '/' || letter == '\\'; }

// The place with one separator between names and none at its end, so that a
// folder named with its final separator and without it are the same place.
std::string Trimmed(const std::string& place) {
  std::string trimmed;
  trimmed.reserve(place.size());
  for (const char letter : place) {
    if (IsSeparator(letter) && !trimmed.empty() && IsSeparator(trimmed.back())) continue;
    trimmed.push_back(letter);
  }
  while (trimmed.size() > 1 && IsSeparator(trimmed.back())) trimmed.pop_back();
  return trimmed;
}

// Whether path is stuck, or lies beneath stuck.
bool LiesAtOrBeneath(const std::string& path, const std::string& stuck) {
  if (path.compare(0, stuck.size(), stuck) != 0) return false;
  return path.size() == stuck.size() || IsSeparator(path[stuck.size()]) ||
         IsSeparator(stuck.back());
}

bool IsStuckLocked(const CallPool& pool, const std::string& place) {
  if (place.empty()) return false;
  for (const std::string& stuck : pool.stuckPlaces) {
    if (LiesAtOrBeneath(place, stuck)) return true;
  }
  return false;
}

void RunCall(CallPool& pool, std::unique_lock<std::mutex>& hold,
             const std::shared_ptr<BoundedCall>& call) {
  call->state = CallState::Running;
  call->startedAt = Clock::now();
  pool.running.push_back(call);
  hold.unlock();
  try {
    call->work();
  } catch (...) {
  }
  hold.lock();
  pool.running.erase(std::find(pool.running.begin(), pool.running.end(), call));
  if (call->state == CallState::LeftBehind) {
    --pool.stalled;
    if (!call->place.empty()) {
      pool.stuckPlaces.erase(pool.stuckPlaces.find(call->place));
      pool.stuckCount.fetch_sub(1);
    }
  } else {
    call->state = CallState::Done;
  }
  pool.done.notify_all();
}

void Work(CallPool* pool) {
  std::unique_lock<std::mutex> hold(pool->lock);
  for (;;) {
    ++pool->idle;
    const bool woken =
        pool->work.wait_for(hold, IdleLinger, [pool] { return !pool->queue.empty(); });
    --pool->idle;
    if (!woken) break;
    std::shared_ptr<BoundedCall> call = std::move(pool->queue.front());
    pool->queue.pop_front();
    RunCall(*pool, hold, call);
  }
  --pool->threads;
}

int SlowCalls(const CallPool& pool, Clock::time_point now) {
  return static_cast<int>(
      std::count_if(pool.running.begin(), pool.running.end(), [now](const auto& call) {
        return call->state == CallState::Running && now >= call->startedAt + SlowCall;
      }));
}

// Starts threads for the queued calls that find none idle; called with the lock held.
void AddThreadsIfWanted(CallPool& pool, Clock::time_point now) {
  const int waiting = static_cast<int>(pool.queue.size()) - pool.idle;
  if (waiting <= 0) return;
  const int live = pool.threads - pool.stalled - SlowCalls(pool, now);
  int wanted = std::min({waiting, LiveThreadTarget() - live, ThreadCap() - pool.threads});
  for (; wanted > 0; --wanted) {
    try {
      std::thread(Work, &pool).detach();
    } catch (const std::system_error&) {
      return;
    }
    ++pool.threads;
  }
}

// Leaves behind every call that has run past its bound, so that its thread no
// longer counts as one that can take a call, and its place does not answer.
void LeaveBehindOverdue(CallPool& pool, Clock::time_point now) {
  for (const std::shared_ptr<BoundedCall>& call : pool.running) {
    if (call->state != CallState::Running || now < call->startedAt + call->limit) continue;
    call->state = CallState::LeftBehind;
    ++pool.stalled;
    if (!call->place.empty()) {
      pool.stuckPlaces.insert(call->place);
      pool.stuckCount.fetch_add(1);
    }
  }
}

// The earliest bound of the calls running now.
Clock::time_point EarliestBound(const CallPool& pool, Clock::time_point fallback) {
  Clock::time_point earliest = fallback;
  for (const std::shared_ptr<BoundedCall>& call : pool.running) {
    if (call->state == CallState::Running)
      earliest = std::min(earliest, call->startedAt + call->limit);
  }
  return earliest;
}

bool NoThreadCanTake(const CallPool& pool) {
  return pool.threads - pool.stalled <= 0 && pool.threads >= ThreadCap();
}

}  // namespace

std::shared_ptr<BoundedCall> StartBoundedCall(std::string place, std::function<void()> work) {
  auto call = std::make_shared<BoundedCall>();
  call->place = Trimmed(place);
  call->work = std::move(work);
  if (step.depth > 0 && step.waitedBound) call->limit = StepGrace;
  CallPool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  LeaveBehindOverdue(pool, Clock::now());
  if (IsStuckLocked(pool, call->place) || NoThreadCanTake(pool)) {
    call->state = CallState::Refused;
    return call;
  }
  pool.queue.push_back(call);
  AddThreadsIfWanted(pool, Clock::now());
  pool.work.notify_one();
  return call;
}

bool AwaitBoundedCall(const std::shared_ptr<BoundedCall>& call) {
  CallPool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    const Clock::time_point now = Clock::now();
    LeaveBehindOverdue(pool, now);
    // Whoever waits sees to it that calls queued behind slow ones get threads.
    AddThreadsIfWanted(pool, now);
    const Clock::time_point look = pool.queue.empty() ? now + CallBound : now + SlowCall;
    switch (call->state) {
      case CallState::Done:
        return true;
      case CallState::LeftBehind:
        if (step.depth > 0) step.waitedBound = true;
        return false;
      case CallState::Refused:
        return false;
      case CallState::Running:
        pool.done.wait_until(hold, std::min(call->startedAt + call->limit, look));
        continue;
      case CallState::Queued:
        break;
    }
    // Queued behind others: it waits while a thread can still take it.
    if (NoThreadCanTake(pool)) {
      pool.queue.erase(std::find(pool.queue.begin(), pool.queue.end(), call));
      call->state = CallState::Refused;
      return false;
    }
    pool.done.wait_until(hold, std::min(EarliestBound(pool, now + CallBound), look));
  }
}

bool AnswersWithin(const std::shared_ptr<BoundedCall>& call, std::chrono::milliseconds wait) {
  CallPool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  pool.done.wait_for(hold, wait, [&call] {
    return call->state == CallState::Done || call->state == CallState::Refused;
  });
  return call->state == CallState::Done;
}

bool PlaceDoesNotAnswer(const std::string& place) {
  CallPool& pool = ThePool();
  if (pool.stuckCount.load() == 0) return false;
  const std::string trimmed = Trimmed(place);
  std::lock_guard<std::mutex> hold(pool.lock);
  return IsStuckLocked(pool, trimmed);
}

bool AnyPlaceDoesNotAnswer() { return ThePool().stuckCount.load(std::memory_order_relaxed) != 0; }

std::vector<std::string> PlacesNotAnswering() {
  CallPool& pool = ThePool();
  if (pool.stuckCount.load() == 0) return {};
  std::lock_guard<std::mutex> hold(pool.lock);
  return std::vector<std::string>(pool.stuckPlaces.begin(), pool.stuckPlaces.end());
}

CallThreads CountCallThreads() {
  CallPool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  return CallThreads{pool.threads, pool.stalled};
}

int CallThreadCap() { return ThreadCap(); }
