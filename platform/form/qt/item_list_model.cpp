#include "platform/form/qt/item_list_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/errors.h"
#include "platform/form/qt/qt_text.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

// Whether the folded form of text may differ from text: it holds a capital
// ASCII letter or a character beyond ASCII.
bool MayFold(std::string_view text) {
  constexpr uint64_t Ones = 0x0101010101010101u;
  constexpr uint64_t HighBits = 0x8080808080808080u;
  size_t index = 0;
  for (; index + 8 <= text.size(); index += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + index, sizeof word);
    if ((word & HighBits) != 0) return true;
    // With every byte below 0x80 no sum carries into the next byte: the high
    // bit of a byte says whether it is at least 'A', and whether beyond 'Z'.
    const uint64_t fromA = word + (0x80 - 'A') * Ones;
    const uint64_t pastZ = word + (0x80 - 'Z' - 1) * Ones;
    if ((fromA & ~pastZ & HighBits) != 0) return true;
  }
  for (; index < text.size(); ++index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if ((byte >= 'A' && byte <= 'Z') || byte >= 0x80) return true;
  }
  return false;
}

void AppendFolded(std::string& into, std::string_view text) {
  for (size_t index = 0; index < text.size();) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte < 0x80) {
      into.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
      ++index;
      continue;
    }
    size_t length = 0;
    AppendCodePoint(into, FoldLetterCase(DecodeCodePoint(text, index, length)));
    index += length;
  }
}

// Up to eight bytes as one number that orders as the bytes do, padded with zeros.
uint64_t BigEndianPrefix(const char* bytes, size_t count) {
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

constexpr auto SlotBefore = [](const SortSlot& a, const SortSlot& b) {
  if (a.high != b.high) return a.high < b.high;
  return a.low != b.low ? a.low < b.low : a.ends < b.ends;
};

// Where the key ends, then the sixteen bytes from the last to the first.
constexpr int SlotDigits = 1 + SlotBytes;

unsigned SlotDigit(const SortSlot& slot, int digit) {
  if (digit == 0) return slot.ends;
  const uint64_t word = digit <= 8 ? slot.low : slot.high;
  return static_cast<unsigned>(word >> (8 * ((digit - 1) % 8))) & 0xFF;
}

// Sorts slots by their two words, then ends, as SlotBefore orders them: a radix sort from
// the least significant digit up that skips digits all slots share.
void RadixSortSlots(SortSlot* first, SortSlot* last, std::vector<SortSlot>& spare) {
  const size_t count = static_cast<size_t>(last - first);
  std::array<std::array<size_t, 256>, SlotDigits> counts{};
  for (const SortSlot* slot = first; slot != last; ++slot) {
    for (int digit = 0; digit < SlotDigits; ++digit) ++counts[digit][SlotDigit(*slot, digit)];
  }
  spare.resize(count);
  SortSlot* from = first;
  SortSlot* to = spare.data();
  for (int digit = 0; digit < SlotDigits; ++digit) {
    const auto& bucket = counts[digit];
    if (std::find(bucket.begin(), bucket.end(), count) != bucket.end()) continue;
    std::array<size_t, 256> next{};
    for (size_t value = 1; value < 256; ++value) next[value] = next[value - 1] + bucket[value - 1];
    for (const SortSlot* slot = from; slot != from + count; ++slot)
      to[next[SlotDigit(*slot, digit)]++] = *slot;
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + count, first);
}

void SortSlots(SortSlot* first, SortSlot* last, std::vector<SortSlot>& spare) {
  // Below a few hundred slots the passes over all 256 values cost more than
  // comparing.
  if (last - first < 256) {
    std::sort(first, last, SlotBefore);
  } else {
    RadixSortSlots(first, last, spare);
  }
}

struct SlotRange {
  SortSlot* first;
  SortSlot* last;
  size_t depth;
};

// Orders as std::string::compare does (bytes as unsigned, then length), eight
// bytes at a time.
int CompareBytes(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  size_t index = 0;
  for (; index + 8 <= common; index += 8) {
    const uint64_t x = BigEndianPrefix(a.data() + index, 8);
    const uint64_t y = BigEndianPrefix(b.data() + index, 8);
    if (x != y) return x < y ? -1 : 1;
  }
  for (; index < common; ++index) {
    const auto x = static_cast<unsigned char>(a[index]);
    const auto y = static_cast<unsigned char>(b[index]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= Count() || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count()) return {};
  return ToQt(Text(index.row()));
}

bool ItemListModel::Before(const Item& a, const Item& b) const {
  const int byKey = CompareBytes(KeyOf(a), KeyOf(b));
  return byKey != 0 ? byKey < 0 : CompareBytes(TextOf(a), TextOf(b)) < 0;
}

// Sorts the pending items as Before orders them, by a radix sort on words of
// the keys: each round sorts numbers, not texts, and only the items that still
// tie go on to the next sixteen bytes, so shared leading bytes are read once.
// The texts of the pending batch in their order, folded into one number.
uint64_t ItemListModel::FingerprintOfPending() const {
  uint64_t fingerprint = pending_.size();
  for (const Item& item : pending_) {
    const uint64_t text = std::hash<std::string_view>{}(TextOf(item));
    fingerprint = (fingerprint ^ text) * 0x100000001b3u + (fingerprint >> 29);
  }
  return fingerprint;
}

// Puts the pending batch in the last large batch's order when its texts seem
// the same, and keeps it so only if that order does sort it.
bool ItemListModel::TakeLastOrder(uint64_t fingerprint) {
  if (lastOrder_.size() != pending_.size() || fingerprint != lastFingerprint_) return false;
  std::vector<Item> sorted;
  sorted.reserve(pending_.size());
  for (const uint32_t index : lastOrder_) sorted.push_back(pending_[index]);
  for (size_t index = 1; index < sorted.size(); ++index) {
    if (Before(sorted[index], sorted[index - 1])) return false;
  }
  pending_.swap(sorted);
  return true;
}

void ItemListModel::SortPending() {
  // Below this many items a sort costs less than keeping its order.
  constexpr size_t KeptOrderMinimum = 4096;
  const bool large = pending_.size() >= KeptOrderMinimum;
  const uint64_t fingerprint = large ? FingerprintOfPending() : 0;
  if (large && TakeLastOrder(fingerprint)) return;
  std::vector<SortSlot> order(pending_.size());
  for (size_t index = 0; index < order.size(); ++index)
    order[index].item = static_cast<uint32_t>(index);
  std::vector<SortSlot> spare;
  std::vector<SlotRange> ranges{{order.data(), order.data() + order.size(), 0}};
  while (!ranges.empty()) {
    const SlotRange range = ranges.back();
    ranges.pop_back();
    for (SortSlot* slot = range.first; slot != range.last; ++slot) {
      const std::string_view key = KeyOf(pending_[slot->item]);
      const size_t left = key.size() > range.depth ? key.size() - range.depth : 0;
      const char* bytes = key.data() + std::min(range.depth, key.size());
      slot->high = BigEndianPrefix(bytes, left);
      slot->low = left > 8 ? BigEndianPrefix(bytes + 8, left - 8) : 0;
      slot->ends = left > SlotBytes ? KeyGoesOn : static_cast<uint32_t>(left);
    }
    SortSlots(range.first, range.last, spare);
    for (SortSlot* run = range.first; run != range.last;) {
      SortSlot* end = run + 1;
      while (end != range.last && !SlotBefore(*run, *end)) ++end;
      if (end - run > 1 && run->ends == KeyGoesOn) {
        ranges.push_back({run, end, range.depth + SlotBytes});
      } else if (end - run > 1) {
        std::sort(run, end, [this](const SortSlot& a, const SortSlot& b) {
          return CompareBytes(TextOf(pending_[a.item]), TextOf(pending_[b.item])) < 0;
        });
      }
      run = end;
    }
  }
  std::vector<Item> sorted;
  sorted.reserve(pending_.size());
  for (const SortSlot& slot : order) sorted.push_back(pending_[slot.item]);
  pending_.swap(sorted);
  lastFingerprint_ = fingerprint;
  lastOrder_.clear();
  if (!large) return;
  lastOrder_.reserve(order.size());
  for (const SortSlot& slot : order) lastOrder_.push_back(slot.item);
}

// Lays the texts out in the list's order, so that a pass over the list reads
// its buffer front to back.
void ItemListModel::PackInOrder() {
  std::string packed;
  packed.reserve(bytes_.size());
  for (Item& item : items_) {
    const bool ownKey = item.key != item.text;
    const std::string_view text = TextOf(item);
    const std::string_view key = KeyOf(item);
    item.text = static_cast<uint32_t>(packed.size());
    packed.append(text);
    item.key = item.text;
    if (ownKey) {
      item.key = static_cast<uint32_t>(packed.size());
      packed.append(key);
    }
  }
  bytes_.swap(packed);
}

void ItemListModel::Append(std::string_view text) {
  if (bytes_.size() + 2 * (text.size() + 8) > std::numeric_limits<uint32_t>::max())
    throw PlatformError("The list cannot hold more items");
  Item item{};
  item.text = static_cast<uint32_t>(bytes_.size());
  item.textLength = static_cast<uint32_t>(text.size());
  bytes_.append(text);
  item.key = item.text;
  item.keyLength = item.textLength;
  if (MayFold(text)) {
    const size_t key = bytes_.size();
    AppendFolded(bytes_, text);
    if (std::string_view(bytes_).substr(key) == text) {
      bytes_.resize(key);
    } else {
      item.key = static_cast<uint32_t>(key);
      item.keyLength = static_cast<uint32_t>(bytes_.size() - key);
    }
  }
  pending_.push_back(item);
}

void ItemListModel::Clear() {
  beginResetModel();
  std::string().swap(bytes_);
  std::vector<Item>().swap(items_);
  std::vector<Item>().swap(pending_);
  endResetModel();
}

int ItemListModel::Merge(int oldRow) {
  if (pending_.empty()) return oldRow;
  const auto before = [this](const Item& a, const Item& b) { return Before(a, b); };
  SortPending();
  int newRow = oldRow;
  if (oldRow >= 0 && oldRow < Count()) {
    const Item& kept = items_[static_cast<size_t>(oldRow)];
    newRow += static_cast<int>(std::lower_bound(pending_.begin(), pending_.end(), kept, before) -
                               pending_.begin());
  }
  beginResetModel();
  if (items_.empty()) {
    items_.swap(pending_);
  } else {
    std::vector<Item> merged;
    merged.reserve(items_.size() + pending_.size());
    std::merge(items_.begin(), items_.end(), pending_.begin(), pending_.end(),
               std::back_inserter(merged), before);
    items_.swap(merged);
  }
  std::vector<Item>().swap(pending_);
  PackInOrder();
  endResetModel();
  return newRow;
}
