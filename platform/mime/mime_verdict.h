#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mime/mime_database.h"

// The database's verdict on a file: the type of its matching magic rule of
// the highest priority (its name breaking a tie between rules of equal
// priority), else the type of its name's best glob, else text/plain for
// bytes that look like text and application/octet-stream for the rest.

// How many first bytes a whole verdict reads: the furthest any rule looks,
// and enough to tell text, at most MimeReadCap.
size_t MimeVerdictBytes(const MimeDatabase& database);

// The verdict on a file named name whose first bytes (got of them, all of
// the file or MimeVerdictBytes) are bytes.
uint32_t MimeVerdictOf(const MimeDatabase& database, std::string_view name,
                       const unsigned char* bytes, size_t got);

// The type of the best glob that name matches; NoMimeType for none.
uint32_t MimeTypeOfName(const MimeDatabase& database, std::string_view name);

// The type of the first rule among these (indexes into the database's rules,
// in order) that holds, the name choosing among rules of its priority that
// hold too; NoMimeType when none holds.
uint32_t MagicTypeOfRules(const MimeDatabase& database, const std::vector<uint32_t>& rules,
                          std::string_view name, const unsigned char* bytes, size_t got);

// text/plain for bytes that look like text, else application/octet-stream.
uint32_t MimeFallbackOf(const MimeDatabase& database, const unsigned char* bytes, size_t got);

// Whether a rule holds for the bytes.
bool MagicRuleHolds(const MimeDatabase& database, const MagicRule& rule, const unsigned char* bytes,
                    size_t got);

// Which files a filter lists: those whose verdict is one of the asked types
// or lies beneath one (families ask for all their types), decided once for a
// listing together with what its files' verdicts must look at.
// A set of byte values, one bit each.
using ByteSet = std::array<uint64_t, 4>;

struct MimeSelection {
  const MimeDatabase* database = nullptr;
  std::vector<char> listed;  // by type
  // Only rules before this one can give a verdict that is listed: the rules
  // of the listed types and every rule that could outrank them.
  size_t rulesToTry = 0;
  size_t bytesFirst = 0;  // the bytes those rules look at
  size_t bytesAll = 0;    // MimeVerdictBytes
  bool byName = false;    // some glob gives a listed type
  bool byFallback = false;
  // The rules to try for each byte value at each offset where rules look
  // first, and those that any byte may start; rebuilt with each selection.
  std::vector<uint32_t> offsets;
  std::vector<uint32_t> bucketStart;  // 257 for each offset
  std::vector<uint32_t> bucketRules;
  std::vector<uint32_t> alwaysRules;
  // For each of alwaysRules, the first bytes of its tests at the top, as a
  // set of byte values of which one must occur in the file for it to hold;
  // every value when no such byte is known (a masked first byte).
  std::vector<ByteSet> alwaysBytes;
};

// types are types of the database; families are prefixes such as "image/".
void SelectMimeTypes(const MimeDatabase& database, const std::vector<uint32_t>& types,
                     const std::vector<std::string>& families, MimeSelection& selection);

enum class MimeJudgement { Listed, NotListed, NeedsAllBytes };

// Whether the file is listed, from its name and got first bytes: got is
// bytesFirst, or fewer when the file ends there. NeedsAllBytes: judge again
// with bytesAll of them (allBytes true). A selection once made may be used by
// several threads at once.
MimeJudgement JudgeMimeFile(const MimeSelection& selection, std::string_view name,
                            const unsigned char* bytes, size_t got, bool allBytes);
