#pragma once

#include <cstddef>
#include <functional>

// Large steps over a list's items (sorting, gathering, packing a million
// texts) are bound by memory, and each core brings its own share of it. These
// spread such a step over a few threads, the caller's among them, and return
// once every part is done. The work must not throw, nor start a step of its
// own.

// A step over fewer items than this runs on its caller's thread alone.
constexpr size_t MinimumPartItems = 32768;

// Runs task(0) to task(count - 1), each once, on up to threads threads.
void RunTasks(size_t count, size_t threads, const std::function<void(size_t task)>& task);

// Runs work over [0, items) in contiguous parts of at least minimumPart items.
void RunInParts(size_t items, size_t minimumPart,
                const std::function<void(size_t first, size_t last)>& work);

// How many threads a step over items may use, at least minimumPart items each.
size_t PartThreads(size_t items, size_t minimumPart);

// Runs work on a helper thread soon and returns at once: work that a later
// step waits for, done meanwhile. Works are taken in the order given, by a
// few helpers that linger a moment for the next; where no helper can be
// started the caller runs it.
void RunApart(std::function<void()> work);
