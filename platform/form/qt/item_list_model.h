#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/form/form_runtime.h"

// Storage for a list's large arrays that leaves what it makes unset: each is
// written in full right after, and setting it first would cost one more pass
// over memory.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }
};

template <class T>
using UnsetVector = std::vector<T, UnsetAllocator<T>>;

// The items of a list box, kept sorted without regard to letter case. Appended
// items wait in a pending batch that is merged in one step before anything
// reads or paints the list, so filling a list costs O(n log n), not O(n^2).
// Texts and their folded keys live end to end in one buffer, so an item costs
// no allocation of its own and sorting moves small records only.
// The role of an item's own text, as the handlers read it, whatever the list
// shows for it.
constexpr int ItemTextRole = Qt::UserRole;
// The role of an item's tag (see ListAddTaggedItem).
constexpr int ItemTagRole = Qt::UserRole + 1;

struct ItemKeyRun;

class ItemListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The view asks for each row's index while it lays the rows out; answered
  // here without the virtual size questions of the general version.
  QModelIndex index(int row, int column = 0,
                    const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // What screen readers say for an item; its text when none is set.
  void SetSpeech(ItemSpeech speech) { speech_ = speech; }
  // The same with each item's tag, in place of that.
  void SetTaggedSpeech(ItemTaggedSpeech speech) { taggedSpeech_ = speech; }
  // What the list shows for an item, its text when none is set; and the key
  // of the icon of an item that was given none.
  void SetDisplay(ItemDisplay display, ItemIconKey iconKey) {
    display_ = display;
    iconKey_ = iconKey;
  }
  // What an item's tooltip says, given its text; none when not set or empty.
  void SetToolTip(ItemSpeech toolTip) { toolTip_ = toolTip; }
  // Keys made so order the list by name in place of the folded texts; set
  // while the list is empty.
  void SetKeyMaker(ItemKeyMaker makeKey) { makeKey_ = makeKey; }
  // Orders the list by a column (0: by the keys), each item placed by its
  // rank; the persistent indexes (the view's selection and current item)
  // move with their items.
  void SetOrder(int32_t column, bool descending, ItemRankOf rank);
  int32_t OrderColumn() const { return orderColumn_; }
  bool OrderDescending() const { return orderDescending_; }
  // icon: the number of the item's icon key (see IconKeyNumber), 0 for none.
  void Append(std::string_view text, uint32_t icon = 0, uint32_t tag = NoItemTag);
  void Clear();
  // Room for about count items, texts and keys, while the list is empty.
  void Reserve(size_t count);
  bool HasPending() const { return !pending_.empty() || matched_ > 0; }
  // Merges the pending items; returns where the item at oldRow now stands.
  int Merge(int oldRow);
  int Count() const { return static_cast<int>(items_.size()); }
  std::string_view Text(int row) const { return TextOf(items_[static_cast<size_t>(row)]); }
  uint32_t Icon(int row) const { return items_[static_cast<size_t>(row)].icon; }
  uint32_t Tag(int row) const { return items_[static_cast<size_t>(row)].tag; }
  void SetIcon(int row, uint32_t icon);

 private:
  struct Item {
    uint32_t text, textLength;  // where the text stands in bytes_
    uint32_t key, keyLength;    // the text with its letter case folded; often the text itself
    uint32_t icon;              // its icon key's number, 0 for none
    uint32_t tag;               // the caller's number for it, NoItemTag for none
  };
  std::string_view TextOf(const Item& item) const {
    return {bytes_.data() + item.text, item.textLength};
  }
  std::string_view KeyOf(const Item& item) const {
    return {bytes_.data() + item.key, item.keyLength};
  }
  QVariant ToolTipAt(int row) const;
  bool Before(const Item& a, const Item& b) const;
  // The items in the order set, where it is not the keys' own; the old row of
  // each new one.
  std::vector<uint32_t> OrderOtherThanKeys() const;
  bool InKeyOrder() const;
  // The row of the item of this text; -1 for none or for empty text.
  int RowOfText(const std::string& text) const;
  // The old row of each item in the keys' order.
  std::vector<uint32_t> KeyOrder() const;
  void Permute(const std::vector<uint32_t>& oldRows);
  // The keys of the pending items appended with a key maker: those of each
  // large run of them are made on a thread of their own while the list still
  // fills, the rest at the merge.
  void MakePendingKeys();
  std::shared_ptr<ItemKeyRun> NewKeyRun(size_t first, size_t last) const;
  void HandOnKeyRun();
  void DropKeyRuns();
  std::vector<std::shared_ptr<ItemKeyRun>> keyRuns_;
  size_t keysHandedOn_ = 0;  // the pending items before this one are in a run
  static constexpr uint32_t KeyToMake = UINT32_MAX;
  // Returns the batch as it came.
  UnsetVector<Item> SortPending();
  std::string_view KeptBatchText(size_t index) const;
  void StopMatching();
  void TakeKeptList();
  UnsetVector<char> PackInOrder();
  UnsetVector<char> bytes_;
  UnsetVector<Item> items_;
  UnsetVector<Item> pending_;
  std::string folded_;  // the folded form of the text being appended
  struct ItemStore {
    UnsetVector<char> bytes;
    UnsetVector<Item> items;
  };
  // The large batch the list was sorted from, in the order it came, while the
  // list is that batch alone.
  ItemStore listBatch_;
  // Such a list and its batch as they stood when the list was cleared: a folder
  // listed again gives the same batch, and the list takes them back.
  struct {
    ItemStore list;
    ItemStore batch;
  } kept_;
  // How many items appended since, one for one the kept batch's first ones;
  // they are stored only once the two differ.
  size_t matched_ = 0;
  ItemSpeech speech_ = nullptr;
  ItemTaggedSpeech taggedSpeech_ = nullptr;
  ItemDisplay display_ = nullptr;
  ItemIconKey iconKey_ = nullptr;
  ItemSpeech toolTip_ = nullptr;
  ItemKeyMaker makeKey_ = nullptr;
  ItemRankOf rank_ = nullptr;
  int32_t orderColumn_ = 0;
  bool orderDescending_ = false;
};
