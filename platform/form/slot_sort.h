#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The items of a list sorted by their keys sixteen bytes a round: each item is
// a slot that holds the key's bytes at the round's depth as two numbers, and a
// round sorts numbers, not texts.

// Up to eight bytes as one number that orders as the bytes do, padded with zeros.
inline uint64_t BigEndianPrefix(const char* bytes, size_t count) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, std::min<size_t>(count, sizeof word));
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// One item while the pending batch is sorted sixteen key bytes at a time: the
// bytes at the current depth as two numbers, and where the key ends.
struct SortSlot {
  uint64_t high;
  uint64_t low;
  uint32_t ends;  // key bytes left at this depth, 0 to 16, or 17 when more follow
  uint32_t item;
};

constexpr size_t SlotBytes = 16;
constexpr uint32_t KeyGoesOn = SlotBytes + 1;

inline bool SlotBefore(const SortSlot& a, const SortSlot& b) {
  if (a.high != b.high) return a.high < b.high;
  return a.low != b.low ? a.low < b.low : a.ends < b.ends;
}

// Sorts the slots as SlotBefore orders them, through spare (as many slots);
// a large range on several threads.
void SortSlots(SortSlot* first, SortSlot* last, SortSlot* spare);
