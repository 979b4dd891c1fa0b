#include "platform/form/slot_sort.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/form/parallel_parts.h"

namespace {

// The sixteen bytes from the first, then where the key ends: the order in
// which SlotBefore weighs them.
constexpr int SlotDigits = SlotBytes + 1;

unsigned SlotDigit(const SortSlot& slot, int digit) {
  if (digit == SlotBytes) return slot.ends;
  const uint64_t word = digit < 8 ? slot.high : slot.low;
  return static_cast<unsigned>(word >> (56 - 8 * (digit % 8))) & 0xFF;
}

// Where slots differ from a first one: their bits that differ, or'ed together.
struct SlotDifference {
  uint64_t high = 0;
  uint64_t low = 0;
  uint32_t ends = 0;
};

SlotDifference DifferenceFrom(const SortSlot& model, const SortSlot* first, const SortSlot* last) {
  SlotDifference difference;
  for (const SortSlot* slot = first; slot != last; ++slot) {
    difference.high |= slot->high ^ model.high;
    difference.low |= slot->low ^ model.low;
    difference.ends |= slot->ends ^ model.ends;
  }
  return difference;
}

// The first digit, from digit on, at which slots with this difference differ;
// SlotDigits when they are all the same.
int FirstVaryingDigit(const SlotDifference& difference, int digit) {
  const int varying = difference.high != 0   ? std::countl_zero(difference.high) / 8
                      : difference.low != 0  ? 8 + std::countl_zero(difference.low) / 8
                      : difference.ends != 0 ? static_cast<int>(SlotBytes)
                                             : SlotDigits;
  return std::max(varying, digit);
}

int FirstVaryingDigit(const SortSlot* first, size_t count, int digit) {
  return FirstVaryingDigit(DifferenceFrom(first[0], first, first + count), digit);
}

using DigitCounts = std::array<size_t, 256>;

// Counts the slots by their digit, skipping digits they all share; returns the
// digit counted, or SlotDigits when no digit from the one given on tells them apart.
int CountByDigit(const SortSlot* first, size_t count, int digit, DigitCounts& counts) {
  while (digit < SlotDigits) {
    counts.fill(0);
    for (size_t index = 0; index < count; ++index) ++counts[SlotDigit(first[index], digit)];
    if (counts[SlotDigit(first[0], digit)] != count) return digit;
    digit = FirstVaryingDigit(first, count, digit + 1);
  }
  return digit;
}

// Puts the slots in the order of their digit, through spare.
void DealByDigit(SortSlot* first, size_t count, SortSlot* spare, int digit,
                 const DigitCounts& counts) {
  DigitCounts next{};
  for (size_t value = 1; value < next.size(); ++value)
    next[value] = next[value - 1] + counts[value - 1];
  for (size_t index = 0; index < count; ++index)
    spare[next[SlotDigit(first[index], digit)]++] = first[index];
  std::copy(spare, spare + count, first);
}

// Below this many slots comparing costs less than a pass over 256 buckets.
constexpr size_t FewSlots = 48;

// Sorts count slots as SlotBefore orders them, from the digit given on: a radix
// sort from the most significant digit down, through spare (as large as the
// slots), so that a range splits into small ones within a few digits whatever
// the bytes its keys share.
void SortSlotsFrom(SortSlot* first, size_t count, SortSlot* spare, int digit) {
  if (count < FewSlots) {
    if (digit < SlotDigits) std::sort(first, first + count, SlotBefore);
    return;
  }
  DigitCounts counts;
  digit = CountByDigit(first, count, digit, counts);
  if (digit == SlotDigits) return;
  DealByDigit(first, count, spare, digit, counts);
  size_t start = 0;
  for (const size_t bucket : counts) {
    if (bucket > 1) SortSlotsFrom(first + start, bucket, spare + start, digit + 1);
    start += bucket;
  }
}

// A large range cut into one part for each thread.
struct RangeParts {
  SortSlot* first;
  size_t count;
  size_t parts;
  size_t Bound(size_t part) const { return count * part / parts; }
};

int FirstVaryingDigitInParts(const RangeParts& range, int digit) {
  std::vector<SlotDifference> differences(range.parts);
  RunTasks(range.parts, range.parts, [&](size_t part) {
    differences[part] = DifferenceFrom(range.first[0], range.first + range.Bound(part),
                                       range.first + range.Bound(part + 1));
  });
  SlotDifference difference;
  for (const SlotDifference& part : differences) {
    difference.high |= part.high;
    difference.low |= part.low;
    difference.ends |= part.ends;
  }
  return FirstVaryingDigit(difference, digit);
}

// Counts each part's slots by their digit, skipping digits they all share, as
// CountByDigit does.
int CountInParts(const RangeParts& range, int digit, std::vector<DigitCounts>& partCounts,
                 DigitCounts& counts) {
  for (; digit < SlotDigits; digit = FirstVaryingDigitInParts(range, digit + 1)) {
    RunTasks(range.parts, range.parts, [&](size_t part) {
      partCounts[part].fill(0);
      for (size_t index = range.Bound(part); index < range.Bound(part + 1); ++index)
        ++partCounts[part][SlotDigit(range.first[index], digit)];
    });
    counts.fill(0);
    for (const DigitCounts& part : partCounts) {
      for (size_t value = 0; value < counts.size(); ++value) counts[value] += part[value];
    }
    if (counts[SlotDigit(range.first[0], digit)] != range.count) return digit;
  }
  return digit;
}

// Each part moves its slots to the places its own counts give it.
void DealInParts(const RangeParts& range, SortSlot* spare, int digit,
                 const std::vector<DigitCounts>& partCounts) {
  std::vector<DigitCounts> next(range.parts);
  size_t start = 0;
  for (size_t value = 0; value < next[0].size(); ++value) {
    for (size_t part = 0; part < range.parts; ++part) {
      next[part][value] = start;
      start += partCounts[part][value];
    }
  }
  RunTasks(range.parts, range.parts, [&](size_t part) {
    for (size_t index = range.Bound(part); index < range.Bound(part + 1); ++index)
      spare[next[part][SlotDigit(range.first[index], digit)]++] = range.first[index];
  });
  RunInParts(range.count, MinimumPartItems, [&](size_t from, size_t to) {
    std::copy(spare + from, spare + to, range.first + from);
  });
}

// Counts and deals a large range by its digit on several threads; returns the
// digit dealt by, as CountByDigit does.
int DealLargeRange(SortSlot* first, size_t count, SortSlot* spare, int digit, DigitCounts& counts) {
  const RangeParts range{first, count, PartThreads(count, MinimumPartItems)};
  std::vector<DigitCounts> partCounts(range.parts);
  digit = CountInParts(range, digit, partCounts, counts);
  if (digit < SlotDigits) DealInParts(range, spare, digit, partCounts);
  return digit;
}

// A range of slots that share their digits before digit.
struct SlotPiece {
  size_t start;
  size_t count;
  int digit;
};

// Deals the slots by their leading digits until no piece holds more than share.
std::vector<SlotPiece> SplitIntoPieces(SortSlot* first, size_t count, SortSlot* spare,
                                       size_t share) {
  std::vector<SlotPiece> large{{0, count, 0}};
  std::vector<SlotPiece> pieces;
  while (!large.empty()) {
    const SlotPiece piece = large.back();
    large.pop_back();
    DigitCounts counts;
    const int digit =
        DealLargeRange(first + piece.start, piece.count, spare + piece.start, piece.digit, counts);
    if (digit == SlotDigits) continue;
    size_t start = piece.start;
    for (const size_t bucket : counts) {
      if (bucket > 1) (bucket > share ? large : pieces).push_back({start, bucket, digit + 1});
      start += bucket;
    }
  }
  return pieces;
}

}  // namespace

// A large range is dealt by its leading digits until no piece holds more than
// a thread's share, then the pieces are sorted side by side, largest first.
void SortSlots(SortSlot* first, SortSlot* last, SortSlot* spare) {
  const auto count = static_cast<size_t>(last - first);
  const size_t threads = PartThreads(count, MinimumPartItems);
  if (threads == 1) return SortSlotsFrom(first, count, spare, 0);
  std::vector<SlotPiece> pieces = SplitIntoPieces(first, count, spare, count / threads);
  std::sort(pieces.begin(), pieces.end(),
            [](const SlotPiece& a, const SlotPiece& b) { return a.count > b.count; });
  RunTasks(pieces.size(), threads, [&](size_t task) {
    const SlotPiece& piece = pieces[task];
    SortSlotsFrom(first + piece.start, piece.count, spare + piece.start, piece.digit);
  });
}
