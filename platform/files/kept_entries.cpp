#include "platform/files/kept_entries.h"

#include <mutex>

#include "platform/files/file_system.h"
#include "platform/files/kept_heads.h"

namespace {

// Names kept, at most, in bytes: a folder of a million entries still fits; a
// larger one is enumerated every time.
constexpr size_t KeptNameBytes = size_t{32} << 20;

// How long an enumeration serves: the passes of one listing and the opening's
// two listings come well within it.
constexpr std::chrono::seconds KeptEntriesServe{5};

// Only the folder enumerated last is kept.
std::mutex keptLock;
std::shared_ptr<const KeptEntries> kept;

}  // namespace

void EntryRecorder::Start(const FileIdentity& folder) {
  gathered_ = ChangedTooRecentlyToKeep(folder) ? nullptr : std::make_unique<KeptEntries>();
  if (gathered_ != nullptr) gathered_->folder = folder;
}

void EntryRecorder::Add(const char* name, size_t length, unsigned char type, uint64_t diskOrder) {
  if (gathered_ == nullptr) return;
  if (gathered_->names.size() + length + 1 > KeptNameBytes) {
    gathered_.reset();
    return;
  }
  gathered_->starts.push_back(static_cast<uint32_t>(gathered_->names.size()));
  gathered_->names.append(name, length).push_back('\0');
  gathered_->types.push_back(type);
  gathered_->diskOrders.push_back(diskOrder);
}

void EntryRecorder::Finish(const FileIdentity& folderNow) {
  if (gathered_ == nullptr) return;
  if (folderNow == gathered_->folder && !ChangedTooRecentlyToKeep(folderNow)) {
    gathered_->madeAt = std::chrono::steady_clock::now();
    std::shared_ptr<const KeptEntries> entries = std::move(gathered_);
    std::lock_guard<std::mutex> hold(keptLock);
    kept.swap(entries);
  }
  gathered_.reset();
}

void EntryRecorder::Drop() { gathered_.reset(); }

std::shared_ptr<const KeptEntries> KeptEntriesOf(const FileIdentity& folder) {
  std::lock_guard<std::mutex> hold(keptLock);
  // What was kept had changed long enough before it was kept; the same
  // identity now means no change since.
  if (kept == nullptr || !(kept->folder == folder) ||
      std::chrono::steady_clock::now() - kept->madeAt > KeptEntriesServe)
    return nullptr;
  return kept;
}

void ForgetListedEntries() { ForgetKeptEntries(); }

void ForgetKeptEntries() {
  std::shared_ptr<const KeptEntries> forgotten;
  std::lock_guard<std::mutex> hold(keptLock);
  kept.swap(forgotten);
}
