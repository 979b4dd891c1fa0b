#include "platform/files/kept_heads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace {

// A file changed this recently may change again within one tick of its time
// stamps, so what was read of it is not kept.
constexpr std::chrono::seconds RecentChange{2};
// Results kept, at most, in shards of which each starts afresh when full.
constexpr size_t KeptShards = 64;
constexpr size_t KeptPerShard = 2048;

struct KeptHead {
  uint64_t generation = 0;
  FileIdentity identity;
  size_t count = 0;
  HeadOutcome outcome = HeadOutcome::Read;
  std::vector<unsigned char> bytes;
};

// In shards so that the reader's threads seldom meet.
struct KeptShard {
  std::mutex lock;
  std::unordered_map<std::string, KeptHead> heads;
};

// Forgetting moves on to a new generation; older heads no longer serve.
std::atomic<uint64_t> generation{1};

// Never destroyed, like the reader's pool, for threads left behind.
std::array<KeptShard, KeptShards>& Shards() {
  static auto* const shards = new std::array<KeptShard, KeptShards>;
  return *shards;
}

std::string KeyOf(const std::string& folderKey, const std::string& name) {
  std::string key = folderKey;
  key.push_back('\0');
  return key.append(name);
}

KeptShard& ShardOf(const std::string& key) {
  return Shards()[std::hash<std::string>{}(key) % KeptShards];
}

const KeptHead* Find(KeptShard& shard, const std::string& key, size_t count) {
  const auto found = shard.heads.find(key);
  if (found == shard.heads.end() || found->second.count != count ||
      found->second.generation != generation.load())
    return nullptr;
  return &found->second;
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
                   const EntryReader& folder, HeadResult& result, unsigned char* into,
                   size_t& got) {
  if (folderKey.empty()) return false;
  const std::string key = KeyOf(folderKey, name);
  KeptShard& shard = ShardOf(key);
  FileIdentity kept;
  HeadOutcome outcome = HeadOutcome::Read;
  {
    std::lock_guard<std::mutex> hold(shard.lock);
    const KeptHead* head = Find(shard, key, count);
    if (head == nullptr) return false;
    kept = head->identity;
    outcome = head->outcome;
    got = std::min(count, head->bytes.size());
    std::copy(head->bytes.begin(), head->bytes.begin() + static_cast<ptrdiff_t>(got), into);
  }
  // The bytes serve when the file is still the one they were read from.
  FileIdentity now;
  if (!folder.Identify(name, now) || !(now == kept)) return false;
  result = HeadResult{outcome, 0};
  return true;
}

void KeepHead(const std::string& folderKey, const std::string& name, size_t count,
              const FileIdentity& identity, HeadOutcome outcome, const unsigned char* bytes,
              size_t got) {
  if (folderKey.empty() || ChangedTooRecentlyToKeep(identity)) return;
  std::string key = KeyOf(folderKey, name);
  KeptShard& shard = ShardOf(key);
  std::lock_guard<std::mutex> hold(shard.lock);
  if (shard.heads.size() >= KeptPerShard) shard.heads.clear();
  shard.heads.insert_or_assign(std::move(key),
                               KeptHead{generation.load(), identity, count, outcome,
                                        std::vector<unsigned char>(bytes, bytes + got)});
}

void ForgetKeptHeads() { generation.fetch_add(1); }
