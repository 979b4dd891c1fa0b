#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/entry_reader.h"

// The first bytes that earlier listings read, kept so that listing a folder
// again reads only the files that have changed. Host-independent and safe to
// call from several threads at once.

// Serves the kept result of the entry when it was read for the same count and
// the host reports the very same file now (device, inode, size and times).
// The bytes go to into, which has room for count; got tells how many came.
// When it serves nothing, into and got may still have changed. identity is
// the file's now, as the host reported it.
bool ServeKeptHead(const std::string& folderKey, const std::string& name, size_t count,
                   const EntryReader& folder, HeadResult& result, unsigned char* into, size_t& got,
                   FileIdentity& identity);

// Keeps a result read from the file of this identity, unless the file changed
// so recently that it may change again without its times showing it.
void KeepHead(const std::string& folderKey, const std::string& name, size_t count,
              const FileIdentity& identity, HeadOutcome outcome, const unsigned char* bytes,
              size_t got);

// The same for a verdict that the judge of judgeKey gave the file (see
// HeadJudge): serves it when the host reports the very same file now.
bool ServeKeptVerdict(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
                      const EntryReader& folder, uint8_t& verdict, FileIdentity& identity);
void KeepVerdict(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
                 const FileIdentity& identity, uint8_t verdict);

// The same for a type (a number of the caller's) that the judge of judgeKey
// gave the file, apart from the one-byte verdicts.
bool ServeKeptType(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
                   const EntryReader& folder, uint32_t& type, FileIdentity& identity);
void KeepType(const std::string& folderKey, const std::string& name, uint64_t judgeKey,
              const FileIdentity& identity, uint32_t type);

// Whether a file or folder changed so recently that it may change again
// without its times showing it, so that nothing read of it may be kept.
bool ChangedTooRecentlyToKeep(const FileIdentity& identity);

// Forgets every kept result, so that the next listing reads every file (for
// measurements of a first listing).
void ForgetKeptHeads();
