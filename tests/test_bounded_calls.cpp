/*
 * Checks that calls which may hang, as on a network folder that has gone away, cost the user a
 * bounded wait and no more. CallWithinBound runs a function for a place and gives up at a bound;
 * the place then counts as not answering until that call returns. The tests play a hanging call by
 * making it wait at a Gate, and read the wait from a steady clock. Call threads and stalled places
 * are shared by the whole process, so the fixture opens the gate and waits for the threads before
 * the next test. EntriesAhead is tested on the same footing, with a faked listing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/bounded_calls.h"
#include "platform/files/entries_ahead.h"
#include "platform/files/user_step.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const double BoundSeconds = std::chrono::duration<double>(CallBound).count();

// Holds every call that passes it until it is opened; shared with the calls,
// since a call left behind outlives the test that started it.
struct Gate {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  // Counts the calls let through, while entered counts those that arrived; the difference is the
  // number held. Both are atomic because tests read them without the lock.
  std::atomic<int> passed{0};
  std::atomic<int> entered{0};
  void Pass() {
    entered.fetch_add(1);
    std::unique_lock<std::mutex> hold(lock);
    // The condition is checked before sleeping, so a call that arrives after the gate was opened
    // goes straight through.
    opened.wait(hold, [this] { return open; });
    passed.fetch_add(1);
  }
  void Open() {
    std::lock_guard<std::mutex> hold(lock);
    // Set under the lock, so a call between its check and its sleep cannot miss the notice.
    open = true;
    opened.notify_all();
  }
};

// Waits, within a bound against hanging, until every thread left behind is back.
void WaitUntilNoneStalled() {
  const auto start = Clock::now();
  // Gives up silently after ten seconds; the checks that follow then show that something is still
  // stalled.
  while (CountCallThreads().stalled > 0 && SecondsSince(start) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class BoundedCallTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The order matters: the held calls can return only once the gate is open. One left stalled
    // would spoil the next test, as several expect a stalled count of exactly 1.
    gate_->Open();
    WaitUntilNoneStalled();
  }
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

TEST_F(BoundedCallTest, ACallThatAnswersHandsOverWhatItWrote) {
  // Held by a shared pointer the call copies, so a call that comes back late never writes into a
  // stack frame that is gone.
  auto result = std::make_shared<int>(0);
  EXPECT_TRUE(CallWithinBound("/srv/live", [result] { *result = 42; }));
  EXPECT_EQ(*result, 42);
  EXPECT_FALSE(PlaceDoesNotAnswer("/srv/live"));
}

// A call that answers after this: slower than a step's grace, well within the bound.
constexpr std::chrono::milliseconds Slowly{600};

bool AnswersSlowly(const std::string& place) {
  return CallWithinBound(place, [] { std::this_thread::sleep_for(Slowly); });
}

TEST_F(BoundedCallTest, AUserStepWaitsOneBoundInAllOnCallsThatDoNotAnswer) {
  EXPECT_TRUE(AnswersSlowly("/srv/slow-alone")) << "outside a step each call has its bound";
  double stepSeconds = -1;
  // Each starts as the opposite of what is expected, so a value never assigned fails its check.
  bool quickAnswered = false, slowAnswered = true, nestedSlowAnswered = true;
  {
    const UserStep step;
    EXPECT_TRUE(AnswersSlowly("/srv/slow-first")) << "a step that has waited nothing yet";
    const auto start = Clock::now();
    // Held at the gate, this call uses up the step's whole bound; the calls after it have only the
    // grace left.
    EXPECT_FALSE(CallWithinBound("/srv/gone/music", [gate = gate_] { gate->Pass(); }));
    quickAnswered = CallWithinBound("/srv/gone", [] {});
    slowAnswered = AnswersSlowly("/srv/gone-listing");
    {
      // Does not start a bound of its own: the 600 ms call inside is still cut off by the outer
      // step.
      const UserStep nested;
      nestedSlowAnswered = AnswersSlowly("/srv/other-listing");
    }
    stepSeconds = SecondsSince(start);
  }
  EXPECT_TRUE(quickAnswered) << "a call that answers still answers after the step's bound";
  EXPECT_FALSE(slowAnswered) << "a slow call after the step's bound counts as not answering";
  EXPECT_FALSE(nestedSlowAnswered) << "a step opened within a step is part of it";
  // Has to be asked while the 600 ms sleep is still running, since a place answers again once its
  // call is back.
  EXPECT_TRUE(PlaceDoesNotAnswer("/srv/gone-listing")) << "while its thread is held";
  // One bound for the call at the gate, one grace for each of the two slow calls, and half a
  // second of slack.
  EXPECT_LT(stepSeconds, BoundSeconds + 2 * std::chrono::duration<double>(StepGrace).count() + 0.5);
  const UserStep next;
  EXPECT_TRUE(AnswersSlowly("/srv/slow-next")) << "the next step has a bound of its own";
}

TEST_F(BoundedCallTest, ACallThatNeverAnswersFailsAtItsBoundAndItsPlaceStopsAnswering) {
  const auto start = Clock::now();
  EXPECT_FALSE(CallWithinBound("/srv/nas/", [gate = gate_] { gate->Pass(); }));
  const double waited = SecondsSince(start);
  // A tenth is allowed below the bound and a second above it, for timer and scheduling
  // differences.
  EXPECT_GE(waited, BoundSeconds * 0.9);
  EXPECT_LT(waited, BoundSeconds + 1);
  EXPECT_EQ(CountCallThreads().stalled, 1);
  struct Case {
    const char* place;
    bool answers;
  };
  // A stalled place covers itself, with or without a closing slash, and what lies below it, with
  // either separator. Its parent still answers, and so does /srv/nasty, which shares its letters
  // but not a whole path part.
  const Case cases[] = {
      {"/srv/nas", false},      {"/srv/nas/", false}, {"/srv/nas/music/song.wav", false},
      {"/srv/nas\\x", false},   {"/srv", true},       {"/srv/nasty", true},
      {"/srv/other/nas", true}, {"", true},
  };
  for (const Case& each : cases)
    EXPECT_EQ(PlaceDoesNotAnswer(each.place), !each.answers) << each.place;
}

TEST_F(BoundedCallTest, CallsOnAStuckPlaceFailAtOnceAndPileUpNoThreads) {
  EXPECT_FALSE(CallWithinBound("/srv/nas", [gate = gate_] { gate->Pass(); }));
  const int threads = CountCallThreads().running;
  std::atomic<int> ran{0};
  const auto start = Clock::now();
  for (int click = 0; click < 5; ++click)
    EXPECT_FALSE(CallWithinBound("/srv/nas/music", [&ran] { ran.fetch_add(1); }));
  // Had even one of the five calls waited out the bound, this would fail.
  EXPECT_LT(SecondsSince(start), BoundSeconds / 4);
  EXPECT_EQ(ran.load(), 0);
  EXPECT_EQ(CountCallThreads().stalled, 1);
  EXPECT_LE(CountCallThreads().running, threads);
  // Elsewhere the pool still answers.
  EXPECT_TRUE(CallWithinBound("/srv/live", [] {}));
}

TEST_F(BoundedCallTest, APlaceAnswersAgainOnceItsCallReturns) {
  EXPECT_FALSE(CallWithinBound("/srv/nas", [gate = gate_] { gate->Pass(); }));
  EXPECT_TRUE(PlaceDoesNotAnswer("/srv/nas/music"));
  gate_->Open();
  // Opening the gate only wakes the thread; the place is free again when the call has returned, so
  // the checks must wait for that.
  WaitUntilNoneStalled();
  EXPECT_EQ(gate_->passed.load(), 1);
  EXPECT_FALSE(PlaceDoesNotAnswer("/srv/nas/music"));
  auto result = std::make_shared<int>(0);
  EXPECT_TRUE(CallWithinBound("/srv/nas", [result] { *result = 7; }));
  EXPECT_EQ(*result, 7);
}

TEST_F(BoundedCallTest, CallsStartedTogetherWaitOneBoundTogether) {
  std::vector<std::shared_ptr<BoundedCall>> calls;
  const auto start = Clock::now();
  // Each call has a place of its own, so none is refused because another is stuck.
  for (int index = 0; index < 6; ++index) {
    calls.push_back(
        StartBoundedCall("/srv/nas-" + std::to_string(index), [gate = gate_] { gate->Pass(); }));
  }
  auto result = std::make_shared<int>(0);
  calls.push_back(StartBoundedCall("/srv/live", [result] { *result = 1; }));
  for (size_t index = 0; index + 1 < calls.size(); ++index)
    EXPECT_FALSE(AwaitBoundedCall(calls[index])) << index;
  EXPECT_TRUE(AwaitBoundedCall(calls.back()));
  EXPECT_EQ(*result, 1);
  // Six waits one after the other would take six bounds; the calls' time therefore has to run from
  // their start, not from each await.
  EXPECT_LT(SecondsSince(start), BoundSeconds + 1);
}

TEST_F(BoundedCallTest, ThreadsLeftBehindStayCappedAndThenCallsFailAtOnce) {
  const int cap = CallThreadCap();
  std::vector<std::shared_ptr<BoundedCall>> calls;
  // Eight more calls than threads allowed, so some can never begin; they have to fail just as the
  // held ones do.
  for (int index = 0; index < cap + 8; ++index) {
    calls.push_back(
        StartBoundedCall("/srv/stuck-" + std::to_string(index), [gate = gate_] { gate->Pass(); }));
  }
  for (const std::shared_ptr<BoundedCall>& call : calls) EXPECT_FALSE(AwaitBoundedCall(call));
  EXPECT_LE(CountCallThreads().running, cap);
  EXPECT_LE(gate_->entered.load(), cap);
  const auto again = Clock::now();
  // The place itself is not stuck: the call fails because every thread allowed is held, and works
  // again below once they are free.
  EXPECT_FALSE(CallWithinBound("/srv/elsewhere", [] {}));
  EXPECT_LT(SecondsSince(again), BoundSeconds / 4);
  gate_->Open();
  WaitUntilNoneStalled();
  EXPECT_TRUE(CallWithinBound("/srv/elsewhere", [] {}));
}

// A host's enumeration, faked: it gives numbered names a batch at a time,
// each with type bits beyond a byte (as Windows' attributes are), and after
// `answered` names either ends with `error` or, when stalls, never answers.
struct FakeEnumeration {
  size_t answered = 0;
  bool stalls = false;
  int error = 0;
};

// Adds to types without clearing it, so a caller that matches types to names by index must pass an
// empty one. The names are copied by the length given, not up to a NUL.
std::vector<std::string> Enumerate(EntriesAhead& entries, std::vector<uint32_t>& types) {
  std::vector<std::string> names;
  const char* name = nullptr;
  size_t length = 0;
  uint32_t type = 0;
  while (entries.Next(name, length, type)) {
    names.emplace_back(name, length);
    types.push_back(type);
  }
  return names;
}

EntriesAhead::Fill FillOf(FakeEnumeration fake, std::shared_ptr<Gate> gate) {
  // Only the enumeration's calls touch it, one after the other.
  auto given = std::make_shared<size_t>(0);
  return [fake, gate, given](EntryBatch& batch) {
    while (batch.Count() < EntryBatchSize) {
      // Checked before a name is added, so an answered count of 0 gives an empty batch marked as
      // ended.
      if (*given == fake.answered) {
        if (fake.stalls) gate->Pass();
        batch.ended = true;
        batch.error = fake.error;
        return;
      }
      const std::string name = "entry-" + std::to_string((*given)++);
      // The count has already moved on, so entry-0 has type 0x00400001; the test expects index + 1
      // for that reason.
      batch.Add(name.data(), name.size(), 0x00400000u | static_cast<uint32_t>(*given));
    }
  };
}

TEST_F(BoundedCallTest, AnEnumerationHandsOnEveryEntryWithItsTypeAndTheHostsErrorAtTheEnd) {
  const struct {
    size_t answered;
    // The sizes sit on the batch edges: with exactly EntryBatchSize names the first batch fills up
    // without being marked as ended, and the end comes with an empty second one.
    int error;
  } cases[] = {{0, 0}, {3, 0}, {EntryBatchSize, 0}, {2 * EntryBatchSize + 5, 0}, {7, 5}};
  for (const auto& c : cases) {
    EntriesAhead entries("/srv/live", FillOf({c.answered, false, c.error}, gate_));
    std::vector<uint32_t> types;
    const std::vector<std::string> names = Enumerate(entries, types);
    ASSERT_EQ(names.size(), c.answered) << c.answered;
    for (size_t index = 0; index < names.size(); ++index) {
      EXPECT_EQ(names[index], "entry-" + std::to_string(index));
      EXPECT_EQ(types[index], 0x00400000u | (index + 1));
    }
    EXPECT_TRUE(entries.Answered());
    EXPECT_EQ(entries.Error(), c.error) << c.answered;
  }
  EXPECT_FALSE(PlaceDoesNotAnswer("/srv/live"));
}

TEST_F(BoundedCallTest, AnEnumerationThatStopsAnsweringEndsWithWhatItHadWithinTheBound) {
  const auto start = Clock::now();
  // Two full batches arrive and the third fill stalls at the gate, so all names of the first two
  // must still be handed over.
  EntriesAhead entries("/srv/nas/music", FillOf({2 * EntryBatchSize, true, 0}, gate_));
  std::vector<uint32_t> types;
  const std::vector<std::string> names = Enumerate(entries, types);
  const double waited = SecondsSince(start);
  EXPECT_EQ(names.size(), 2 * EntryBatchSize);
  EXPECT_FALSE(entries.Answered());
  // Silence is told by Answered() alone; the error stays 0 because the host reported none.
  EXPECT_EQ(entries.Error(), 0);
  EXPECT_LT(waited, BoundSeconds + 1);
  EXPECT_TRUE(PlaceDoesNotAnswer("/srv/nas/music/song.wav"));
  // Listing it again waits for nothing.
  const auto again = Clock::now();
  // This listing could give its one name at once; it comes back empty because the earlier call
  // still holds the place.
  EntriesAhead second("/srv/nas/music", FillOf({1, false, 0}, gate_));
  EXPECT_TRUE(Enumerate(second, types).empty());
  EXPECT_FALSE(second.Answered());
  EXPECT_LT(SecondsSince(again), BoundSeconds / 4);
}

}  // namespace
