#include "platform/form/qt/item_list_model.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/form/parallel_parts.h"
#include "platform/form/qt/icons.h"
#include "platform/form/qt/qt_text.h"
#include "platform/form/slot_sort.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

// Items whose keys are handed to a thread together: enough that a thread's
// start costs little beside them.
constexpr size_t KeyRunItems = 2048;

// A vector of an allocator of its own copies element by element as it grows,
// so bytes grow here, with one copy of what they hold at memory speed.
void ReserveBytes(UnsetVector<char>& bytes, size_t capacity) {
  if (capacity <= bytes.capacity()) return;
  UnsetVector<char> grown;
  grown.reserve(capacity);
  grown.resize(bytes.size());
  if (!bytes.empty()) std::memcpy(grown.data(), bytes.data(), bytes.size());
  bytes.swap(grown);
}

void AppendBytes(UnsetVector<char>& bytes, std::string_view text) {
  if (text.empty()) return;
  const size_t size = bytes.size();
  if (size + text.size() > bytes.capacity())
    ReserveBytes(bytes, std::max(size + text.size(), 2 * bytes.capacity()));
  bytes.resize(size + text.size());
  std::memcpy(bytes.data() + size, text.data(), text.size());
}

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

// Asked outside any event's dispatch: a failure shows none.
QVariant ItemListModel::ToolTipAt(int row) const {
  if (toolTip_ == nullptr) return {};
  try {
    const std::string tip = toolTip_(std::string(Text(row)));
    return tip.empty() ? QVariant() : QVariant(ToQt(tip));
  } catch (const std::exception&) {
    return {};
  }
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  if (role == ItemTextRole) return ToQt(Text(index.row()));
  if (role == ItemTagRole) return QVariant::fromValue(Tag(index.row()));
  if (role == Qt::DisplayRole) {
    const std::string_view text = Text(index.row());
    return ToQt(display_ == nullptr ? std::string(text) : display_(std::string(text)));
  }
  if (role == Qt::DecorationRole) {
    const uint32_t icon = Icon(index.row());
    if (icon != 0) return QVariant(IconOfKeyNumber(icon));
    if (iconKey_ == nullptr) return {};
    // Asked while painting, outside any event's dispatch: a failure shows none.
    try {
      const QIcon named = IconOfKey(iconKey_(std::string(Text(index.row()))));
      return named.isNull() ? QVariant() : QVariant(named);
    } catch (const std::exception&) {
      return {};
    }
  }
  if (role == Qt::ToolTipRole) return ToolTipAt(index.row());
  if (role != Qt::AccessibleTextRole || (speech_ == nullptr && taggedSpeech_ == nullptr)) return {};
  // Asked by screen readers outside any event's dispatch: a failure says the
  // item's own text.
  try {
    if (taggedSpeech_ != nullptr)
      return ToQt(taggedSpeech_(std::string(Text(index.row())), Tag(index.row())));
    return ToQt(speech_(std::string(Text(index.row()))));
  } catch (const std::exception&) {
    return ToQt(Text(index.row()));
  }
}

bool ItemListModel::Before(const Item& a, const Item& b) const {
  const int byKey = CompareBytes(KeyOf(a), KeyOf(b));
  return byKey != 0 ? byKey < 0 : CompareBytes(TextOf(a), TextOf(b)) < 0;
}

// The text of the kept batch's item at index.
std::string_view ItemListModel::KeptBatchText(size_t index) const {
  const Item& item = kept_.batch.items[index];
  return {kept_.batch.bytes.data() + item.text, item.textLength};
}

// The items matched so far become the pending batch, as appending them would
// have made it: the same texts give the same keys, so the kept batch's first
// items and bytes are that batch.
void ItemListModel::StopMatching() {
  if (matched_ > 0) {
    const ItemStore& batch = kept_.batch;
    const size_t bytes =
        matched_ < batch.items.size() ? batch.items[matched_].text : batch.bytes.size();
    pending_.assign(batch.items.begin(), batch.items.begin() + static_cast<ptrdiff_t>(matched_));
    keysHandedOn_ = pending_.size();
    bytes_.assign(batch.bytes.begin(), batch.bytes.begin() + static_cast<ptrdiff_t>(bytes));
  }
  matched_ = 0;
  kept_ = {};
}

// Sorts the pending items as Before orders them, by a radix sort on words of
// the keys: each round sorts numbers, not texts, and only the items that still
// tie go on to the next sixteen bytes, so shared leading bytes are read once.
UnsetVector<ItemListModel::Item> ItemListModel::SortPending() {
  // Ties of no more items than this are sorted by comparison.
  constexpr ptrdiff_t SmallTies = 48;
  const auto fillSlots = [this](SortSlot* first, SortSlot* last, size_t depth) {
    RunInParts(static_cast<size_t>(last - first), MinimumPartItems, [&](size_t from, size_t to) {
      for (SortSlot* slot = first + from; slot != first + to; ++slot) {
        const std::string_view key = KeyOf(pending_[slot->item]);
        const size_t left = key.size() > depth ? key.size() - depth : 0;
        const char* bytes = key.data() + std::min(depth, key.size());
        slot->high = BigEndianPrefix(bytes, left);
        slot->low = left > 8 ? BigEndianPrefix(bytes + 8, left - 8) : 0;
        slot->ends = left > SlotBytes ? KeyGoesOn : static_cast<uint32_t>(left);
      }
    });
  };
  UnsetVector<SortSlot> order(pending_.size());
  RunInParts(order.size(), MinimumPartItems, [&](size_t first, size_t last) {
    for (size_t index = first; index < last; ++index)
      order[index].item = static_cast<uint32_t>(index);
  });
  UnsetVector<SortSlot> spare(order.size());
  std::vector<SlotRange> ranges{{order.data(), order.data() + order.size(), 0}};
  while (!ranges.empty()) {
    const SlotRange range = ranges.back();
    ranges.pop_back();
    fillSlots(range.first, range.last, range.depth);
    SortSlots(range.first, range.last, spare.data() + (range.first - order.data()));
    for (SortSlot* run = range.first; run != range.last;) {
      SortSlot* end = run + 1;
      while (end != range.last && !SlotBefore(*run, *end)) ++end;
      if (end - run > 1 && run->ends == KeyGoesOn && end - run <= SmallTies) {
        // A few items that tie so far are sorted by the rest of their keys
        // at once: another round would cost more than they do.
        const size_t depth = range.depth + SlotBytes;
        std::sort(run, end, [this, depth](const SortSlot& a, const SortSlot& b) {
          const std::string_view keyA = KeyOf(pending_[a.item]).substr(depth);
          const std::string_view keyB = KeyOf(pending_[b.item]).substr(depth);
          const int byKey = CompareBytes(keyA, keyB);
          if (byKey != 0) return byKey < 0;
          return CompareBytes(TextOf(pending_[a.item]), TextOf(pending_[b.item])) < 0;
        });
      } else if (end - run > 1 && run->ends == KeyGoesOn) {
        ranges.push_back({run, end, range.depth + SlotBytes});
      } else if (end - run > 1) {
        std::sort(run, end, [this](const SortSlot& a, const SortSlot& b) {
          return CompareBytes(TextOf(pending_[a.item]), TextOf(pending_[b.item])) < 0;
        });
      }
      run = end;
    }
  }
  // A million items' slots are tens of megabytes: the spare ones go before
  // the sorted items come.
  UnsetVector<SortSlot>().swap(spare);
  UnsetVector<Item> sorted(pending_.size());
  RunInParts(order.size(), MinimumPartItems, [&](size_t first, size_t last) {
    for (size_t index = first; index < last; ++index) sorted[index] = pending_[order[index].item];
  });
  pending_.swap(sorted);
  return sorted;
}

// Lays the texts out in the list's order, so that a pass over the list reads
// its buffer front to back; returns the buffer as it was.
UnsetVector<char> ItemListModel::PackInOrder() {
  UnsetVector<Item> packedItems(items_.size());
  size_t size = 0;
  for (size_t index = 0; index < items_.size(); ++index) {
    const Item& item = items_[index];
    Item& packedItem = packedItems[index];
    packedItem = item;
    packedItem.text = static_cast<uint32_t>(size);
    packedItem.key = packedItem.text;
    size += item.textLength;
    if (item.key != item.text) {
      packedItem.key = static_cast<uint32_t>(size);
      size += item.keyLength;
    }
  }
  UnsetVector<char> packed(size);
  RunInParts(items_.size(), MinimumPartItems, [&](size_t first, size_t last) {
    for (size_t index = first; index < last; ++index) {
      const Item& item = items_[index];
      const Item& packedItem = packedItems[index];
      std::memcpy(packed.data() + packedItem.text, bytes_.data() + item.text, item.textLength);
      if (packedItem.key != packedItem.text)
        std::memcpy(packed.data() + packedItem.key, bytes_.data() + item.key, item.keyLength);
    }
  });
  bytes_.swap(packed);
  items_.swap(packedItems);
  return packed;
}

void ItemListModel::Append(std::string_view text, uint32_t icon, uint32_t tag) {
  // An empty list that kept its last batch compares what comes with it
  // instead of storing it, while the two agree.
  if (!kept_.batch.items.empty()) {
    if (matched_ < kept_.batch.items.size() && KeptBatchText(matched_) == text &&
        kept_.batch.items[matched_].icon == icon && kept_.batch.items[matched_].tag == tag) {
      ++matched_;
      return;
    }
    StopMatching();
  }
  if (bytes_.size() + 2 * (text.size() + 8) > std::numeric_limits<uint32_t>::max())
    throw PlatformError("The list cannot hold more items");
  Item item{};
  item.text = static_cast<uint32_t>(bytes_.size());
  item.textLength = static_cast<uint32_t>(text.size());
  AppendBytes(bytes_, text);
  item.key = item.text;
  item.keyLength = item.textLength;
  item.icon = icon;
  item.tag = tag;
  if (makeKey_ != nullptr) {
    // Made at the merge, side by side on several threads.
    item.keyLength = KeyToMake;
  } else if (MayFold(text)) {
    folded_.clear();
    AppendFolded(folded_, text);
    if (folded_ != text) {
      item.key = static_cast<uint32_t>(bytes_.size());
      item.keyLength = static_cast<uint32_t>(folded_.size());
      AppendBytes(bytes_, folded_);
    }
  }
  pending_.push_back(item);
  if (makeKey_ != nullptr && pending_.size() - keysHandedOn_ >= KeyRunItems) HandOnKeyRun();
}

// The batch no longer gives the list as it stands, so the list is not kept.
void ItemListModel::SetIcon(int row, uint32_t icon) {
  Item& item = items_[static_cast<size_t>(row)];
  if (item.icon == icon) return;
  item.icon = icon;
  listBatch_ = {};
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DecorationRole});
}

// A list sorted from one large batch alone is kept with that batch, so that
// the same batch appended again takes it back without a sort; an empty list
// keeps what it kept.
void ItemListModel::Clear() {
  beginResetModel();
  if (!listBatch_.items.empty()) {
    kept_.list.bytes.swap(bytes_);
    kept_.list.items.swap(items_);
    kept_.batch = std::exchange(listBatch_, {});
  }
  matched_ = 0;
  UnsetVector<char>().swap(bytes_);
  UnsetVector<Item>().swap(items_);
  UnsetVector<Item>().swap(pending_);
  DropKeyRuns();
  endResetModel();
}

void ItemListModel::Reserve(size_t count) {
  if (!items_.empty() || !pending_.empty() || !kept_.batch.items.empty()) return;
  // Enough for names and keys of the usual lengths; beyond it the list grows.
  constexpr size_t BytesPerItem = 64;
  constexpr size_t MostReserved = size_t{1} << 30;
  pending_.reserve(count);
  ReserveBytes(bytes_, std::min(count * BytesPerItem, MostReserved));
}

void ItemListModel::TakeKeptList() {
  items_.swap(kept_.list.items);
  bytes_.swap(kept_.list.bytes);
  listBatch_ = std::exchange(kept_.batch, {});
  kept_ = {};
  matched_ = 0;
}

int ItemListModel::Merge(int oldRow) {
  if (!HasPending()) return oldRow;
  beginResetModel();
  if (matched_ > 0 && matched_ == kept_.batch.items.size()) {
    TakeKeptList();
    if (!InKeyOrder()) {
      Permute(OrderOtherThanKeys());
      listBatch_ = {};
    }
    endResetModel();
    return oldRow;
  }
  // A batch that ended before the kept one did is sorted as any other.
  StopMatching();
  MakePendingKeys();
  // In another order than the keys' the merge goes through the keys' order,
  // and the item at oldRow is found again by its text.
  const bool keyOrder = InKeyOrder();
  const std::string keptText =
      !keyOrder && oldRow >= 0 && oldRow < Count() ? std::string(Text(oldRow)) : std::string();
  if (!keyOrder) Permute(KeyOrder());
  const bool intoEmpty = items_.empty();
  const auto before = [this](const Item& a, const Item& b) { return Before(a, b); };
  UnsetVector<Item> batch = SortPending();
  int newRow = oldRow;
  if (keyOrder && oldRow >= 0 && oldRow < Count()) {
    const Item& kept = items_[static_cast<size_t>(oldRow)];
    newRow += static_cast<int>(std::lower_bound(pending_.begin(), pending_.end(), kept, before) -
                               pending_.begin());
  }
  if (intoEmpty) {
    items_.swap(pending_);
  } else {
    UnsetVector<Item> merged;
    merged.reserve(items_.size() + pending_.size());
    std::merge(items_.begin(), items_.end(), pending_.begin(), pending_.end(),
               std::back_inserter(merged), before);
    items_.swap(merged);
  }
  UnsetVector<Item>().swap(pending_);
  DropKeyRuns();
  const std::vector<uint32_t> ordered = OrderOtherThanKeys();
  if (!ordered.empty()) {
    Permute(ordered);
    batch.clear();
    newRow = RowOfText(keptText);
  }
  // Below this many items a sort costs less than keeping the batch. A list
  // ordered by made keys, which the desktop look lists once, keeps none and
  // is not packed: its keys would stand twice in memory.
  constexpr size_t KeptBatchMinimum = 4096;
  listBatch_ = {};
  if (makeKey_ == nullptr) {
    UnsetVector<char> unpacked = PackInOrder();
    if (intoEmpty && batch.size() >= KeptBatchMinimum) {
      listBatch_.items.swap(batch);
      listBatch_.bytes.swap(unpacked);
    }
  }
  endResetModel();
  return newRow;
}

std::vector<uint32_t> ItemListModel::OrderOtherThanKeys() const {
  if ((orderColumn_ == 0 && !orderDescending_) || rank_ == nullptr || items_.empty()) return {};
  struct Ranked {
    ItemRank rank;
    uint32_t row;
  };
  std::vector<Ranked> ranked(items_.size());
  for (size_t row = 0; row < items_.size(); ++row)
    ranked[row] = {rank_(TextOf(items_[row]), items_[row].tag, orderColumn_),
                   static_cast<uint32_t>(row)};
  const bool byKey = orderColumn_ == 0;
  const bool descending = orderDescending_;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [byKey, descending](const Ranked& a, const Ranked& b) {
                     if (a.rank.group != b.rank.group) return a.rank.group < b.rank.group;
                     if (byKey) return descending && a.row > b.row;
                     const int64_t x = a.rank.figure, y = b.rank.figure;
                     if (x == y) return false;
                     if (x == UnknownFigure || y == UnknownFigure) return y == UnknownFigure;
                     return descending ? x > y : x < y;
                   });
  std::vector<uint32_t> oldRows(ranked.size());
  for (size_t row = 0; row < ranked.size(); ++row) oldRows[row] = ranked[row].row;
  return oldRows;
}

void ItemListModel::Permute(const std::vector<uint32_t>& oldRows) {
  UnsetVector<Item> permuted(items_.size());
  for (size_t row = 0; row < oldRows.size(); ++row) permuted[row] = items_[oldRows[row]];
  items_.swap(permuted);
}

int ItemListModel::RowOfText(const std::string& text) const {
  if (text.empty()) return -1;
  for (int row = 0; row < Count(); ++row) {
    if (Text(row) == text) return row;
  }
  return -1;
}

bool ItemListModel::InKeyOrder() const { return orderColumn_ == 0 && !orderDescending_; }

std::vector<uint32_t> ItemListModel::KeyOrder() const {
  std::vector<uint32_t> oldRows(items_.size());
  for (size_t row = 0; row < oldRows.size(); ++row) oldRows[row] = static_cast<uint32_t>(row);
  std::stable_sort(oldRows.begin(), oldRows.end(),
                   [this](uint32_t a, uint32_t b) { return Before(items_[a], items_[b]); });
  return oldRows;
}

void ItemListModel::SetOrder(int32_t column, bool descending, ItemRankOf rank) {
  rank_ = rank;
  emit layoutAboutToBeChanged();
  // From the keys' own order, which a merge keeps, to the one asked for.
  std::vector<uint32_t> oldRows = KeyOrder();
  Permute(oldRows);
  orderColumn_ = column;
  orderDescending_ = descending;
  const std::vector<uint32_t> ordered = OrderOtherThanKeys();
  if (!ordered.empty()) {
    Permute(ordered);
    std::vector<uint32_t> composed(ordered.size());
    for (size_t row = 0; row < ordered.size(); ++row) composed[row] = oldRows[ordered[row]];
    oldRows.swap(composed);
  }
  listBatch_ = {};
  std::vector<int> newRowOf(oldRows.size());
  for (size_t row = 0; row < oldRows.size(); ++row) newRowOf[oldRows[row]] = static_cast<int>(row);
  const QModelIndexList persistent = persistentIndexList();
  QModelIndexList moved;
  for (const QModelIndex& old : persistent)
    moved.push_back(old.row() < Count() ? index(newRowOf[static_cast<size_t>(old.row())]) : old);
  changePersistentIndexList(persistent, moved);
  emit layoutChanged();
}

// Keys the maker makes cost far more than folding a text, so the pending
// items' keys are made in parts on several threads, each part into a buffer
// of its own, and the buffers then go to the end of the list's bytes.
// A run's texts are copied, so that its thread reads nothing the list may
// move; the keys come back in the same order.
struct ItemKeyRun {
  std::vector<uint32_t> items;  // indexes of pending items
  std::string texts;
  std::vector<uint32_t> textEnds;
  std::string keys;
  std::vector<uint32_t> keyEnds;
  std::mutex lock;
  std::condition_variable made;
  bool done = false;
};

namespace {

void MakeRunKeys(ItemKeyRun& run, ItemKeyMaker makeKey) {
  uint32_t start = 0;
  for (const uint32_t end : run.textEnds) {
    makeKey(run.keys, std::string_view(run.texts).substr(start, end - start));
    run.keyEnds.push_back(static_cast<uint32_t>(run.keys.size()));
    start = end;
  }
  std::string().swap(run.texts);
  std::vector<uint32_t>().swap(run.textEnds);
  std::lock_guard<std::mutex> hold(run.lock);
  run.done = true;
  run.made.notify_all();
}

}  // namespace

std::shared_ptr<ItemKeyRun> ItemListModel::NewKeyRun(size_t first, size_t last) const {
  auto run = std::make_shared<ItemKeyRun>();
  for (size_t index = first; index < last; ++index) {
    if (pending_[index].keyLength != KeyToMake) continue;
    run->items.push_back(static_cast<uint32_t>(index));
    run->texts.append(TextOf(pending_[index]));
    run->textEnds.push_back(static_cast<uint32_t>(run->texts.size()));
  }
  return run;
}

void ItemListModel::HandOnKeyRun() {
  std::shared_ptr<ItemKeyRun> run = NewKeyRun(keysHandedOn_, pending_.size());
  keysHandedOn_ = pending_.size();
  const ItemKeyMaker makeKey = makeKey_;
  RunApart([run, makeKey] { MakeRunKeys(*run, makeKey); });
  keyRuns_.push_back(std::move(run));
}

// A run still under way ends on its own; nothing waits for it.
void ItemListModel::DropKeyRuns() {
  keyRuns_.clear();
  keysHandedOn_ = 0;
}

// The items since the last run handed on are made here, side by side; then
// every run's keys join the texts, in one copy.
void ItemListModel::MakePendingKeys() {
  const size_t rest = pending_.size() - keysHandedOn_;
  if (makeKey_ != nullptr && rest > 0) {
    constexpr size_t KeysPerPart = 4096;
    const size_t parts = std::max<size_t>(1, PartThreads(rest, KeysPerPart));
    std::vector<std::shared_ptr<ItemKeyRun>> runs;
    for (size_t part = 0; part < parts; ++part)
      runs.push_back(NewKeyRun(keysHandedOn_ + rest * part / parts,
                               keysHandedOn_ + rest * (part + 1) / parts));
    RunTasks(parts, parts, [&](size_t part) { MakeRunKeys(*runs[part], makeKey_); });
    keyRuns_.insert(keyRuns_.end(), runs.begin(), runs.end());
    keysHandedOn_ = pending_.size();
  }
  size_t total = bytes_.size();
  for (const std::shared_ptr<ItemKeyRun>& run : keyRuns_) {
    std::unique_lock<std::mutex> hold(run->lock);
    run->made.wait(hold, [&run] { return run->done; });
    total += run->keys.size();
  }
  if (total > std::numeric_limits<uint32_t>::max())
    throw PlatformError("The list cannot hold more items");
  ReserveBytes(bytes_, total);
  for (const std::shared_ptr<ItemKeyRun>& run : keyRuns_) {
    const auto base = static_cast<uint32_t>(bytes_.size());
    AppendBytes(bytes_, run->keys);
    uint32_t start = 0;
    for (size_t at = 0; at < run->items.size(); ++at) {
      Item& item = pending_[run->items[at]];
      item.key = base + start;
      item.keyLength = run->keyEnds[at] - start;
      start = run->keyEnds[at];
    }
  }
  keyRuns_.clear();
}
