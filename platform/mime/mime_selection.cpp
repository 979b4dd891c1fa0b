#include <algorithm>
#include <array>

#include "platform/mime/mime_verdict.h"

namespace {

enum Mark : char { Unknown = 0, Visiting = 1, Yes = 2, No = 3 };

bool StartsWithFolded(const std::string& name, const std::string& lowerPrefix) {
  if (name.size() < lowerPrefix.size()) return false;
  for (size_t index = 0; index < lowerPrefix.size(); ++index) {
    char c = name[index];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[index]) return false;
  }
  return true;
}

struct Asked {
  const MimeDatabase& database;
  const std::vector<uint32_t>& types;
  const std::vector<std::string>& families;
  std::vector<char>& marks;

  bool Direct(uint32_t type) const {
    if (std::find(types.begin(), types.end(), type) != types.end()) return true;
    for (const std::string& family : families) {
      if (StartsWithFolded(database.typeNames[type], family)) return true;
    }
    return false;
  }
  // Whether type is asked for or lies beneath an asked type, remembered by type.
  bool Listed(uint32_t type) {
    if (marks[type] == Yes || marks[type] == No) return marks[type] == Yes;
    if (marks[type] == Visiting) return false;
    marks[type] = Visiting;
    bool listed = Direct(type);
    for (size_t index = 0; !listed && index < database.parents[type].size(); ++index)
      listed = Listed(database.parents[type][index]);
    if (!listed && type != database.textPlain && IsTextMimeType(database, type))
      listed = Listed(database.textPlain);
    if (!listed && type != database.octetStream && !IsInodeMimeType(database, type))
      listed = Listed(database.octetStream);
    marks[type] = listed ? Yes : No;
    return listed;
  }
};

bool AnyGlobListed(const std::vector<MimeGlob>& globs, const std::vector<char>& listed) {
  return std::any_of(globs.begin(), globs.end(),
                     [&listed](const MimeGlob& glob) { return listed[glob.type] != 0; });
}

// Whether a test at the top of a rule can be found by its first byte at its
// one offset.
bool IsIndexable(const MimeDatabase& database, const MagicTest& test) {
  return test.range == 1 && (!test.masked || database.values[test.valueAt + test.length] == 0xFF);
}

void AddByte(ByteSet& set, unsigned char byte) { set[byte >> 6] |= uint64_t{1} << (byte & 63); }

void IndexRules(const MimeDatabase& database, MimeSelection& selection) {
  struct Entry {
    uint32_t offset, byte, rule;
    auto operator<=>(const Entry&) const = default;
  };
  std::vector<Entry> entries;
  selection.alwaysRules.clear();
  selection.alwaysBytes.clear();
  for (uint32_t index = 0; index < selection.rulesToTry; ++index) {
    const MagicRule& rule = database.rules[index];
    bool always = false, anyByte = false;
    std::vector<unsigned char> firstBytes;
    for (uint32_t test = rule.firstTest; test < rule.endTest;
         test = database.tests[test].subtreeEnd) {
      const MagicTest& top = database.tests[test];
      if (top.offset >= MimeReadCap) continue;
      const unsigned char first = database.values[top.valueAt];
      firstBytes.push_back(first);
      if (IsIndexable(database, top)) {
        entries.push_back({top.offset, first, index});
        continue;
      }
      always = true;
      anyByte |= top.masked && database.values[top.valueAt + top.length] != 0xFF;
    }
    if (!always) continue;
    selection.alwaysRules.push_back(index);
    ByteSet& set = selection.alwaysBytes.emplace_back();
    set.fill(anyByte || firstBytes.empty() ? ~uint64_t{0} : 0);
    for (const unsigned char first : firstBytes) AddByte(set, first);
  }
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  selection.offsets.clear();
  selection.bucketStart.clear();
  selection.bucketRules.clear();
  for (size_t at = 0; at < entries.size();) {
    const uint32_t offset = entries[at].offset;
    selection.offsets.push_back(offset);
    const size_t base = selection.bucketStart.size();
    selection.bucketStart.resize(base + 257, 0);
    for (uint32_t byte = 0; byte < 256; ++byte) {
      selection.bucketStart[base + byte] = static_cast<uint32_t>(selection.bucketRules.size());
      for (; at < entries.size() && entries[at].offset == offset && entries[at].byte == byte; ++at)
        selection.bucketRules.push_back(entries[at].rule);
    }
    selection.bucketStart[base + 256] = static_cast<uint32_t>(selection.bucketRules.size());
  }
}

// Scratch of one file's judgement, one for each thread, so that judging
// allocates nothing and threads judge side by side.
struct Scratch {
  std::vector<uint32_t> candidates;
  std::vector<uint32_t> seen;  // by rule: the stamp of the judgement that took it
  uint32_t stamp = 0;
};

void AddCandidate(Scratch& scratch, uint32_t rule) {
  if (scratch.seen[rule] == scratch.stamp) return;
  scratch.seen[rule] = scratch.stamp;
  scratch.candidates.push_back(rule);
}

// The rules that may hold for these bytes, in the database's order.
void CollectCandidates(const MimeSelection& selection, Scratch& scratch, const unsigned char* bytes,
                       size_t got) {
  if (scratch.seen.size() < selection.rulesToTry) scratch.seen.resize(selection.rulesToTry, 0);
  if (++scratch.stamp == 0) {
    std::fill(scratch.seen.begin(), scratch.seen.end(), 0);
    scratch.stamp = 1;
  }
  scratch.candidates.clear();
  if (!selection.alwaysRules.empty()) {
    ByteSet present{};
    for (size_t at = 0; at < got; ++at) AddByte(present, bytes[at]);
    for (size_t index = 0; index < selection.alwaysRules.size(); ++index) {
      const ByteSet& wanted = selection.alwaysBytes[index];
      const bool may = ((wanted[0] & present[0]) | (wanted[1] & present[1]) |
                        (wanted[2] & present[2]) | (wanted[3] & present[3])) != 0;
      if (may) AddCandidate(scratch, selection.alwaysRules[index]);
    }
  }
  for (size_t index = 0; index < selection.offsets.size(); ++index) {
    if (selection.offsets[index] >= got) break;
    const size_t base = index * 257 + bytes[selection.offsets[index]];
    for (uint32_t at = selection.bucketStart[base]; at < selection.bucketStart[base + 1]; ++at)
      AddCandidate(scratch, selection.bucketRules[at]);
  }
  std::sort(scratch.candidates.begin(), scratch.candidates.end());
}

bool AnyRuleAfterHolds(const MimeDatabase& database, size_t first, const unsigned char* bytes,
                       size_t got) {
  for (size_t index = first; index < database.rules.size(); ++index) {
    if (MagicRuleHolds(database, database.rules[index], bytes, got)) return true;
  }
  return false;
}

}  // namespace

void SelectMimeTypes(const MimeDatabase& database, const std::vector<uint32_t>& types,
                     const std::vector<std::string>& families, MimeSelection& selection) {
  selection.database = &database;
  std::vector<char> marks(database.typeNames.size(), Unknown);
  Asked asked{database, types, families, marks};
  selection.listed.assign(database.typeNames.size(), 0);
  for (uint32_t type = 0; type < database.typeNames.size(); ++type)
    selection.listed[type] = asked.Listed(type) ? 1 : 0;
  int lowest = INT32_MAX;
  for (const MagicRule& rule : database.rules) {
    if (selection.listed[rule.type] != 0) lowest = std::min(lowest, rule.priority);
  }
  selection.rulesToTry = 0;
  selection.bytesFirst = 0;
  while (selection.rulesToTry < database.rules.size() &&
         database.rules[selection.rulesToTry].priority >= lowest) {
    selection.bytesFirst =
        std::max<size_t>(selection.bytesFirst, database.rules[selection.rulesToTry].extent);
    ++selection.rulesToTry;
  }
  selection.bytesAll = MimeVerdictBytes(database);
  selection.byName = AnyGlobListed(database.suffixGlobs, selection.listed) ||
                     AnyGlobListed(database.otherGlobs, selection.listed);
  selection.byFallback =
      selection.listed[database.textPlain] != 0 || selection.listed[database.octetStream] != 0;
  if (selection.byFallback) selection.bytesFirst = selection.bytesAll;
  IndexRules(database, selection);
}

MimeJudgement JudgeMimeFile(const MimeSelection& selection, std::string_view name,
                            const unsigned char* bytes, size_t got, bool allBytes) {
  const MimeDatabase& database = *selection.database;
  thread_local Scratch scratch;
  CollectCandidates(selection, scratch, bytes, got);
  const uint32_t top = MagicTypeOfRules(database, scratch.candidates, name, bytes, got);
  if (top != NoMimeType)
    return selection.listed[top] != 0 ? MimeJudgement::Listed : MimeJudgement::NotListed;
  if (!selection.byName && !selection.byFallback) return MimeJudgement::NotListed;
  const uint32_t named = MimeTypeOfName(database, name);
  if (named != NoMimeType && selection.listed[named] == 0) return MimeJudgement::NotListed;
  if (named == NoMimeType && !selection.byFallback) return MimeJudgement::NotListed;
  if (!allBytes) return MimeJudgement::NeedsAllBytes;
  if (AnyRuleAfterHolds(database, selection.rulesToTry, bytes, got))
    return MimeJudgement::NotListed;
  if (named != NoMimeType) return MimeJudgement::Listed;
  return selection.listed[MimeFallbackOf(database, bytes, got)] != 0 ? MimeJudgement::Listed
                                                                     : MimeJudgement::NotListed;
}
