#include "platform/form/parallel_parts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Beyond a few threads the memory they share is the limit.
constexpr size_t MostThreads = 8;
// A helper that finds no step for this long ends; the steps of one listing
// come well within it.
constexpr std::chrono::milliseconds IdleLinger{1000};

// Helper threads kept between steps, since starting threads costs more than
// the parts of a small step. One step runs at a time.
struct PartPool {
  std::mutex running;  // held by the caller whose step the helpers serve
  std::mutex lock;
  std::condition_variable work;  // helpers wait here for a step
  std::condition_variable done;  // the caller waits here for its helpers
  const std::function<void(size_t)>* task = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  size_t wanted = 0;   // helpers still to join the step
  size_t working = 0;  // helpers inside the step
  size_t idle = 0;
  size_t threads = 0;
};

// Never destroyed: a helper may wake after the program's static objects are
// gone, and it still finds the pool.
PartPool& ThePool() {
  static PartPool* const pool = new PartPool;
  return *pool;
}

void TakeTasks(PartPool& pool, const std::function<void(size_t)>& task, size_t count) {
  for (size_t taken = pool.next++; taken < count; taken = pool.next++) task(taken);
}

void ServeSteps() {
  PartPool& pool = ThePool();
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    ++pool.idle;
    const bool called = pool.work.wait_for(hold, IdleLinger, [&] { return pool.wanted > 0; });
    --pool.idle;
    if (!called) {
      --pool.threads;
      return;
    }
    --pool.wanted;
    ++pool.working;
    const std::function<void(size_t)>& task = *pool.task;
    const size_t count = pool.count;
    hold.unlock();
    TakeTasks(pool, task, count);
    hold.lock();
    if (--pool.working == 0) pool.done.notify_all();
  }
}

// Asks helpers to join the step under way, starting threads where too few
// are idle; a thread that cannot be started leaves its share to the others.
void CallHelpers(PartPool& pool, size_t helpers) {
  pool.wanted = helpers;
  for (size_t started = pool.idle; started < helpers && pool.threads < MostThreads; ++started) {
    try {
      std::thread(ServeSteps).detach();
      ++pool.threads;
    } catch (const std::system_error&) {
      break;
    }
  }
  pool.work.notify_all();
}

// The helpers of RunApart, apart from those of the steps: a step may wait for
// works they are doing.
constexpr size_t MostApartThreads = 3;

struct ApartPool {
  std::mutex lock;
  std::condition_variable work;
  std::deque<std::function<void()>> queue;
  size_t idle = 0;
  size_t threads = 0;
};

ApartPool& TheApartPool() {
  static ApartPool* const pool = new ApartPool;
  return *pool;
}

void ServeApart() {
  ApartPool& pool = TheApartPool();
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    ++pool.idle;
    const bool called = pool.work.wait_for(hold, IdleLinger, [&] { return !pool.queue.empty(); });
    --pool.idle;
    if (!called) {
      --pool.threads;
      return;
    }
    std::function<void()> next = std::move(pool.queue.front());
    pool.queue.pop_front();
    hold.unlock();
    next();
    hold.lock();
  }
}

}  // namespace

void RunApart(std::function<void()> work) {
  ApartPool& pool = TheApartPool();
  std::unique_lock<std::mutex> hold(pool.lock);
  if (pool.idle < pool.queue.size() + 1 && pool.threads < MostApartThreads) {
    try {
      std::thread(ServeApart).detach();
      ++pool.threads;
    } catch (const std::system_error&) {
      if (pool.threads == 0) {
        hold.unlock();
        work();
        return;
      }
    }
  }
  pool.queue.push_back(std::move(work));
  pool.work.notify_one();
}

size_t PartThreads(size_t items, size_t minimumPart) {
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  return std::clamp<size_t>(items / std::max<size_t>(1, minimumPart), 1,
                            std::min(cores, MostThreads));
}

void RunTasks(size_t count, size_t threads, const std::function<void(size_t task)>& task) {
  PartPool& pool = ThePool();
  std::unique_lock<std::mutex> running(pool.running, std::defer_lock);
  // A step that asks for no helper, or comes while another step holds them,
  // runs on its caller alone.
  if (std::min(threads, count) <= 1 || !running.try_lock()) {
    for (size_t taken = 0; taken < count; ++taken) task(taken);
    return;
  }
  std::unique_lock<std::mutex> hold(pool.lock);
  pool.task = &task;
  pool.count = count;
  pool.next = 0;
  CallHelpers(pool, std::min(threads, count) - 1);
  hold.unlock();
  TakeTasks(pool, task, count);
  hold.lock();
  pool.wanted = 0;
  pool.done.wait(hold, [&] { return pool.working == 0; });
  pool.task = nullptr;
}

void RunInParts(size_t items, size_t minimumPart,
                const std::function<void(size_t first, size_t last)>& work) {
  const size_t parts = PartThreads(items, minimumPart);
  RunTasks(parts, parts,
           [&](size_t part) { work(items * part / parts, items * (part + 1) / parts); });
}
