/*
 * Keeps the outcome and bytes of earlier head reads in memory, so that an unchanged file need not
 * be read again. KeepHead stores a result with the file's identity, and ServeKeptHead hands it out
 * only while the folder still reports that same identity. Both reach an entry through the same key
 * and shard, under that shard's lock.
 */
#include "platform/kept_heads.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace {

// A file changed this recently may change again within one tick of its time
// stamps, so its bytes are not kept.
constexpr std::chrono::seconds RecentChange{2};
// Results kept, at most, in shards of which each starts afresh when full.
constexpr size_t KeptShards = 64;
constexpr size_t KeptPerShard = 2048;

struct KeptHead {
  FileIdentity identity;
  // The count asked for, which Find compares; a result kept for another count is not served.
  size_t count = 0;
  HeadOutcome outcome = HeadOutcome::Read;
  std::vector<unsigned char> bytes;
};

// In shards so that the reader's threads seldom meet.
struct KeptShard {
  std::mutex lock;
  std::unordered_map<std::string, KeptHead> heads;
};

// Never destroyed, like the reader's pool, for threads left behind.
std::array<KeptShard, KeptShards>& Shards() {
  static auto* const shards = new std::array<KeptShard, KeptShards>;
  return *shards;
}

std::string KeyOf(const std::string& folderKey, const std::string& name) {
  std::string key = folderKey;
  // The zero byte keeps folder and name apart: "a" with "bc" and "ab" with "c" would otherwise
  // share a key.
  key.push_back('\0');
  return key.append(name);
}

KeptShard& ShardOf(const std::string& key) {
  return Shards()[std::hash<std::string>{}(key) % KeptShards];
}

const KeptHead* Find(KeptShard& shard, const std::string& key, size_t count) {
  const auto found = shard.heads.find(key);
  if (found == shard.heads.end() || found->second.count != count) return nullptr;
  return &found->second;
}

bool ChangedRecently(const FileIdentity& identity) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const int64_t recent = std::chrono::nanoseconds(RecentChange).count();
  // The later of the two stamps decides, and one that lies in the future counts as recent too.
  return std::max(identity.modifiedNanoseconds, identity.changedNanoseconds) > now - recent;
}

}  // namespace

bool ServeKeptHead(const std::string& folderKey, const std::string& name, size_t count,
                   const EntryReader& folder, HeadResult& result,
                   std::vector<unsigned char>& bytes) {
  if (folderKey.empty()) return false;
  const std::string key = KeyOf(folderKey, name);
  KeptShard& shard = ShardOf(key);
  FileIdentity kept;
  {
    std::lock_guard<std::mutex> hold(shard.lock);
    const KeptHead* head = Find(shard, key, count);
    if (head == nullptr) return false;
    kept = head->identity;
  }
  // The file is identified with the lock released, so that a slow file system holds up no other
  // thread using this shard.
  FileIdentity now;
  if (!folder.Identify(name, now) || !(now == kept)) return false;
  std::lock_guard<std::mutex> hold(shard.lock);
  // Looked up again, because another thread may have replaced or cleared the entry meanwhile; the
  // earlier pointer may dangle.
  const KeptHead* head = Find(shard, key, count);
  if (head == nullptr || !(head->identity == now)) return false;
  result = HeadResult{head->outcome, 0};
  bytes = head->bytes;
  return true;
}

void KeepHead(const std::string& folderKey, const std::string& name, size_t count,
              const FileIdentity& identity, HeadOutcome outcome,
              const std::vector<unsigned char>& bytes) {
  if (folderKey.empty() || ChangedRecently(identity)) return;
  std::string key = KeyOf(folderKey, name);
  KeptShard& shard = ShardOf(key);
  std::lock_guard<std::mutex> hold(shard.lock);
  // Emptying the full shard bounds the whole store at 64 * 2048 = 131072 results.
  if (shard.heads.size() >= KeptPerShard) shard.heads.clear();
  shard.heads.insert_or_assign(std::move(key), KeptHead{identity, count, outcome, bytes});
}

void ForgetKeptHeads() {
  // Shards are locked one after another, so a result kept meanwhile in a shard already cleared
  // stays.
  for (KeptShard& shard : Shards()) {
    std::lock_guard<std::mutex> hold(shard.lock);
    shard.heads.clear();
  }
}
