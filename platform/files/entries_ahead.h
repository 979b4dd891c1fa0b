#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/bounded_calls.h"
#include "platform/files/entry_details.h"
#include "platform/files/entry_reader.h"

// A folder's enumeration run ahead of its listing, one batch of entries at a
// time, each batch a bounded call: a folder whose listing stops answering
// ends the listing with what it had, within the bound. Host-independent; the
// host fills the batches and says what an entry's type bits mean.

// Entries as the host enumerated them; each name ends with a NUL.
struct EntryBatch {
  std::string names;
  std::vector<uint32_t> starts;
  std::vector<uint32_t> types;
  std::vector<uint64_t> diskOrders;  // where each entry lies on the device, 0 when unknown
  // Each entry's details, for a host whose enumeration tells them; else none.
  std::vector<EntryDetails> details;
  bool ended = false;  // the folder has no more entries
  int error = 0;       // the host's error that ended it, 0 for none
  // At the end: the folder's identity then, when the host could tell it.
  bool identified = false;
  FileIdentity folderNow;
  void Clear();
  void Add(const char* name, size_t length, uint32_t type, uint64_t diskOrder = 0);
  void AddDetails(const EntryDetails& entry) { details.push_back(entry); }
  size_t Count() const { return starts.size(); }
  // The length of the entry's name, its NUL left out.
  size_t NameLength(size_t index) const {
    const size_t end = index + 1 < Count() ? starts[index + 1] : names.size();
    return end - starts[index] - 1;
  }
};

// How many entries a batch holds at most.
constexpr size_t EntryBatchSize = 2048;

class EntriesAhead {
 public:
  // Fills one batch; run on a thread of the bounded calls, one batch after the
  // other, so it must own all it uses.
  using Fill = std::function<void(EntryBatch&)>;
  // place is the folder's host path: a folder that does not answer is that place.
  EntriesAhead(std::string place, Fill fill);
  ~EntriesAhead();
  EntriesAhead(const EntriesAhead&) = delete;
  EntriesAhead& operator=(const EntriesAhead&) = delete;

  // The next entry, whose name stays valid until the next call; false at the
  // end, which error() and answered() tell apart.
  bool Next(const char*& name, size_t& length, uint32_t& type);
  // Where the entry Next returned last lies on the device, 0 when unknown.
  uint64_t LastDiskOrder() const { return current_->diskOrders[next_ - 1]; }
  // The details of the entry Next returned last, when the host told them.
  bool LastDetails(EntryDetails& details) const {
    if (next_ == 0 || current_->details.size() < next_) return false;
    details = current_->details[next_ - 1];
    return true;
  }
  int Error() const { return error_; }
  bool Answered() const { return answered_; }
  // The folder's identity at the end, when the host told it.
  const EntryBatch& Last() const { return *current_; }

 private:
  void StartNext();

  std::string place_;
  Fill fill_;
  std::shared_ptr<EntryBatch> current_;
  size_t next_ = 0;
  std::shared_ptr<EntryBatch> pending_;
  std::shared_ptr<BoundedCall> call_;
  int error_ = 0;
  bool answered_ = true;
  bool ended_ = false;
};
