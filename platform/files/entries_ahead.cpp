#include "platform/files/entries_ahead.h"

#include "platform/files/bounded_calls.h"

void EntryBatch::Clear() {
  names.clear();
  starts.clear();
  types.clear();
  diskOrders.clear();
  details.clear();
  ended = false;
  error = 0;
  identified = false;
}

void EntryBatch::Add(const char* name, size_t length, uint32_t type, uint64_t diskOrder) {
  starts.push_back(static_cast<uint32_t>(names.size()));
  names.append(name, length);
  names.push_back('\0');
  types.push_back(type);
  diskOrders.push_back(diskOrder);
}

EntriesAhead::EntriesAhead(std::string place, Fill fill)
    : place_(std::move(place)), fill_(std::move(fill)), current_(std::make_shared<EntryBatch>()) {
  StartNext();
}

// A batch still under way is let go: its call owns what it fills.
EntriesAhead::~EntriesAhead() = default;

// The batch's storage is made here, on the listing's thread, and used again
// while no call left behind holds it: the call's thread allocates nothing.
void EntriesAhead::StartNext() {
  if (pending_ == nullptr || pending_.use_count() > 1) pending_ = std::make_shared<EntryBatch>();
  pending_->Clear();
  pending_->names.reserve(EntryBatchSize * 32);
  pending_->starts.reserve(EntryBatchSize);
  pending_->types.reserve(EntryBatchSize);
  pending_->diskOrders.reserve(EntryBatchSize);
  call_ = StartBoundedCall(place_, [fill = fill_, batch = pending_] { fill(*batch); });
}

bool EntriesAhead::Next(const char*& name, size_t& length, uint32_t& type) {
  while (next_ == current_->Count()) {
    if (ended_) return false;
    if (!AwaitBoundedCall(call_)) {
      answered_ = false;
      ended_ = true;
      current_->Clear();
      next_ = 0;
      return false;
    }
    current_.swap(pending_);
    next_ = 0;
    call_.reset();
    if (current_->ended) {
      ended_ = true;
      error_ = current_->error;
    } else {
      StartNext();
    }
  }
  const size_t index = next_++;
  name = current_->names.data() + current_->starts[index];
  length = current_->NameLength(index);
  type = current_->types[index];
  return true;
}
