#include "platform/files/kept_heads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// A file changed this recently may change again within one tick of its time
// stamps, so what was read of it is not kept.
constexpr std::chrono::seconds RecentChange{2};
// Results kept, at most, in shards of which each starts afresh when full: the
// files of a folder of a million entries are kept whole, in at most 42 MB.
constexpr size_t KeptShards = 64;
constexpr size_t KeptPerShard = 12288;
// First bytes up to this many are kept; longer heads are read again each time.
constexpr size_t KeptBytes = 16;
// A verdict is kept in a slot of its own, marked by this count, which no head has;
// a type in one marked by the next.
constexpr uint16_t VerdictCount = 0xFFFF;
constexpr uint16_t TypeCount = 0xFFFE;
static_assert(KeptBytes < TypeCount && sizeof(uint32_t) <= KeptBytes);

// One kept result, with no allocation of its own. The entry and the file are
// kept as 64-bit fingerprints: a result serves only when the file the name
// leads to now has the fingerprint of the one read, so two names of one
// fingerprint can only share the bytes of one and the same file.
struct KeptHead {
  uint64_t entry = 0;  // 0 marks a free slot
  uint64_t file = 0;
  uint32_t generation = 0;
  uint16_t count = 0;
  uint8_t outcome = 0;  // a HeadOutcome
  uint8_t got = 0;
  std::array<unsigned char, KeptBytes> bytes{};
};
static_assert(sizeof(KeptHead) == 40);

// Open addressing in a table that doubles while it is at most three quarters full.
struct KeptShard {
  std::mutex lock;
  std::vector<KeptHead> slots;
  size_t used = 0;
};

// Forgetting moves on to a new generation; older heads no longer serve.
std::atomic<uint32_t> generation{1};

// Never destroyed, like the reader's pool, for threads left behind.
std::array<KeptShard, KeptShards>& Shards() {
  static auto* const shards = new std::array<KeptShard, KeptShards>;
  return *shards;
}

uint64_t Mix(uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9u;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebu;
  return value ^ (value >> 31);
}

uint64_t EntryFingerprint(const std::string& folderKey, const std::string& name) {
  const uint64_t folder = std::hash<std::string_view>{}(folderKey);
  const uint64_t entry = Mix(folder ^ Mix(std::hash<std::string_view>{}(name) + name.size()));
  return entry == 0 ? 1 : entry;
}

uint64_t FileFingerprint(const FileIdentity& identity) {
  uint64_t file = Mix(identity.device);
  for (const uint64_t part :
       {identity.inode, identity.size, static_cast<uint64_t>(identity.modifiedNanoseconds),
        static_cast<uint64_t>(identity.changedNanoseconds)})
    file = Mix(file ^ part);
  return file;
}

// A verdict's slot is apart from the entry's head and from other judges' verdicts.
uint64_t VerdictFingerprint(const std::string& folderKey, const std::string& name,
                            uint64_t judgeKey) {
  const uint64_t entry = Mix(EntryFingerprint(folderKey, name) ^ Mix(judgeKey + 1));
  return entry == 0 ? 1 : entry;
}

KeptShard& ShardOf(uint64_t entry) { return Shards()[entry % KeptShards]; }

// The slot of the entry, or the free slot where it would go.
KeptHead& SlotOf(KeptShard& shard, uint64_t entry) {
  const size_t mask = shard.slots.size() - 1;
  size_t index = (entry / KeptShards) & mask;
  while (shard.slots[index].entry != 0 && shard.slots[index].entry != entry)
    index = (index + 1) & mask;
  return shard.slots[index];
}

const KeptHead* Find(KeptShard& shard, uint64_t entry, size_t count) {
  if (shard.slots.empty()) return nullptr;
  const KeptHead& head = SlotOf(shard, entry);
  if (head.entry == 0 || head.count != count || head.generation != generation.load())
    return nullptr;
  return &head;
}

// Makes room for one more: doubles the table, or starts afresh when it is full.
void MakeRoom(KeptShard& shard) {
  if (shard.used >= KeptPerShard) {
    std::fill(shard.slots.begin(), shard.slots.end(), KeptHead{});
    shard.used = 0;
  }
  if ((shard.used + 1) * 4 <= shard.slots.size() * 3) return;
  std::vector<KeptHead> old(std::max<size_t>(64, shard.slots.size() * 2));
  old.swap(shard.slots);
  for (const KeptHead& head : old) {
    if (head.entry != 0) SlotOf(shard, head.entry) = head;
  }
}

// Copies out the kept result of the entry for count, when the file that name
// leads to now is still the one it was read from.
bool FindUnchanged(uint64_t entry, size_t count, const std::string& name, const EntryReader& folder,
                   KeptHead& head, FileIdentity& now) {
  KeptShard& shard = ShardOf(entry);
  {
    std::lock_guard<std::mutex> hold(shard.lock);
    const KeptHead* kept = Find(shard, entry, count);
    if (kept == nullptr) return false;
    head = *kept;
  }
  return folder.Identify(name, now) && FileFingerprint(now) == head.file;
}

void Keep(KeptHead head) {
  head.generation = generation.load();
  KeptShard& shard = ShardOf(head.entry);
  std::lock_guard<std::mutex> hold(shard.lock);
  KeptHead* slot = shard.slots.empty() ? nullptr : &SlotOf(shard, head.entry);
  if (slot == nullptr || slot->entry == 0) {
    MakeRoom(shard);
    slot = &SlotOf(shard, head.entry);
    ++shard.used;
  }
  *slot = head;
}

}  // namespace

bool ChangedTooRecentlyToKeep(const FileIdentity& identity) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const int64_t recent = std::chrono::nanoseconds(RecentChange).count();
  return std::max(identity.modifiedNanoseconds, identity.changedNanoseconds) > now - recent;
}

bool ServeKeptHead(const std::string& folderKey, const std::string& name, size_t count,
                   const EntryReader& folder, HeadResult& result, unsigned char* into, size_t& got,
                   FileIdentity& identity) {
  if (folderKey.empty() || count > KeptBytes) return false;
  KeptHead head;
  if (!FindUnchanged(EntryFingerprint(folderKey, name), count, name, folder, head, identity))
    return false;
  got = std::min<size_t>(count, head.got);
  std::copy(head.bytes.begin(), head.bytes.begin() + static_cast<ptrdiff_t>(got), into);
  result = HeadResult{static_cast<HeadOutcome>(head.outcome), 0};
  return true;
}

void KeepHead(const std::string& folderKey, const std::string& name, size_t count,
              const FileIdentity& identity, HeadOutcome outcome, const unsigned char* bytes,
              size_t got) {
  if (folderKey.empty() || count > KeptBytes || ChangedTooRecentlyToKeep(identity)) return;
  KeptHead head;
  head.entry = EntryFingerprint(folderKey, name);
  head.file = FileFingerprint(identity);
  head.count = static_cast<uint16_t>(count);
  head.outcome = static_cast<uint8_t>(outcome);
  head.got = static_cast<uint8_t>(std::min(got, KeptBytes));
  std::copy(bytes, bytes + head.got, head.bytes.begin());
  Keep(head);
}

bool ServeKeptVerdict(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
                      const EntryReader& folder, uint8_t& verdict, FileIdentity& identity) {
  if (folderKey.empty()) return false;
  KeptHead head;
  if (!FindUnchanged(VerdictFingerprint(folderKey, name, judgeKey), VerdictCount, name, folder,
                     head, identity))
    return false;
  verdict = head.bytes[0];
  return true;
}

void KeepVerdict(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
                 const FileIdentity& identity, uint8_t verdict) {
  if (folderKey.empty() || ChangedTooRecentlyToKeep(identity)) return;
  KeptHead head;
  head.entry = VerdictFingerprint(folderKey, name, judgeKey);
  head.file = FileFingerprint(identity);
  head.count = VerdictCount;
  head.bytes[0] = verdict;
  Keep(head);
}

// A type's slot is apart from the verdicts' of the same judge.
bool ServeKeptType(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
                   const EntryReader& folder, uint32_t& type, FileIdentity& identity) {
  if (folderKey.empty()) return false;
  KeptHead head;
  if (!FindUnchanged(VerdictFingerprint(folderKey, name, ~judgeKey), TypeCount, name, folder, head,
                     identity))
    return false;
  std::copy(head.bytes.begin(), head.bytes.begin() + sizeof type,
            reinterpret_cast<unsigned char*>(&type));
  return true;
}

void KeepType(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
              const FileIdentity& identity, uint32_t type) {
  if (folderKey.empty() || ChangedTooRecentlyToKeep(identity)) return;
  KeptHead head;
  head.entry = VerdictFingerprint(folderKey, name, ~judgeKey);
  head.file = FileFingerprint(identity);
  head.count = TypeCount;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&type);
  std::copy(bytes, bytes + sizeof type, head.bytes.begin());
  Keep(head);
}

void ForgetKeptHeads() { generation.fetch_add(1); }
