#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Calls into the host's file system that answer within a bound whatever the
// mount does: each runs on a thread of a small pool, and one that has not
// answered within the bound counts as failed. Its thread is left behind until
// the call returns; meanwhile its place, and every path beneath it, does not
// answer: a later call there fails at once instead of waiting again.
// Host-independent: places are host paths, with '/' or '\' between names.

constexpr std::chrono::milliseconds CallBound{2000};
// What a call waits within a user step that has already waited its bound on
// a call that did not answer (see user_step.h).
constexpr std::chrono::milliseconds StepGrace{250};

struct BoundedCall;

// Starts work on a thread of the pool. work must own everything it uses: a
// thread left behind runs it on after its caller has gone on. A call on a
// place that does not answer is not started. An empty place is no place:
// never refused, never marked.
std::shared_ptr<BoundedCall> StartBoundedCall(std::string place, std::function<void()> work);

// Waits for a started call at most the bound after its thread began it; true
// when work has returned, and then what it wrote is the caller's to read.
bool AwaitBoundedCall(const std::shared_ptr<BoundedCall>& call);

// Whether a started call answers within wait, which leaves it running when it
// has not: for a caller that starts other calls when one is slow.
bool AnswersWithin(const std::shared_ptr<BoundedCall>& call, std::chrono::milliseconds wait);

// Starts work and waits for it.
inline bool CallWithinBound(std::string place, std::function<void()> work) {
  return AwaitBoundedCall(StartBoundedCall(std::move(place), std::move(work)));
}

// Whether place is, or lies beneath, a place where a call is still held past
// its bound.
bool PlaceDoesNotAnswer(const std::string& place);

// Whether any place does not answer now; a test that costs nearly nothing.
bool AnyPlaceDoesNotAnswer();

// The places where calls are held past their bound now.
std::vector<std::string> PlacesNotAnswering();

// For tests: the pool's threads now, and how many of them are left behind.
struct CallThreads {
  int running = 0;
  int stalled = 0;
};
CallThreads CountCallThreads();
// The most threads the pool ever runs, those left behind included.
int CallThreadCap();
