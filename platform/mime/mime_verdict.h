#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mime/mime_database.h"

// The database's verdict on a file. Its content speaks first: the type of
// its matching magic rule of the highest priority (its name breaking a tie
// between rules of equal priority), made more precise by its name's best glob
// of that type or a sub-class of it (ZIP's magic under report.docx gives the
// Word type). Without such a rule the name decides only what the content
// leaves open: bytes that look like text take the best glob of a kind of
// text, else text/plain; other bytes take the best glob of any type, else
// application/octet-stream.

// How many first bytes a whole verdict reads: the furthest any rule looks,
// and enough to tell text, at most MimeReadCap.
size_t MimeVerdictBytes(const MimeDatabase& database);

// The verdict on a file named name whose first bytes (got of them, all of
// the file or MimeVerdictBytes) are bytes.
uint32_t MimeVerdictOf(const MimeDatabase& database, std::string_view name,
                       const unsigned char* bytes, size_t got);

// The content's type made more precise by the name: the type of the best
// glob of name whose type is type or lies beneath it, else type.
uint32_t RefinedByName(const MimeDatabase& database, uint32_t type, std::string_view name);

// The verdicts the name gives content that no rule knows: as text, and as
// other bytes.
struct NameVerdicts {
  uint32_t asText, asOther;
};
NameVerdicts NameVerdictsOf(const MimeDatabase& database, std::string_view name);

// The type of the first rule among these (indexes into the database's rules,
// in order) that holds, the name choosing among rules of its priority that
// hold too; NoMimeType when none holds.
uint32_t MagicTypeOfRules(const MimeDatabase& database, const std::vector<uint32_t>& rules,
                          std::string_view name, const unsigned char* bytes, size_t got);

// Whether the first bytes look like text: UTF-8 without control characters
// other than tab, line breaks, form feed, backspace and escape.
bool MimeBytesLookLikeText(const unsigned char* bytes, size_t got);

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
  // By type: whether a name can make a verdict of that type a listed one.
  std::vector<char> refinesToListed;
  bool byName = false;  // some glob gives a listed type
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
