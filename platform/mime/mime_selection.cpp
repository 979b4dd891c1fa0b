/*
 * Decides whether a file is of one of the asked types while looking at as little of it as it can.
 * SelectMimeTypes prepares a selection: it marks the listed types, finds how many of the leading
 * rules can matter and indexes those by offset and first byte. JudgeMimeFile then takes one file
 * at a time, collects candidate rules from the index, lets the verdict code test them, and turns
 * to the name and the text test when none holds. It may answer NeedsAllBytes, which a call with
 * allBytes set settles. Judging only reads the selection, and each call holds a scratch of its
 * own.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include "platform/mime/mime_verdict.h"

namespace {

enum Mark : char { Unknown = 0, Visiting = 1, Yes = 2, No = 3 };

bool StartsWithFolded(const std::string& name, const std::string& lowerPrefix) {
  if (name.size() < lowerPrefix.size()) return false;
  for (size_t index = 0; index < lowerPrefix.size(); ++index) {
    char c = name[index];
    // Only the name is folded, so an upper-case letter in a family would never match.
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
    // Met again while still being worked out, so the sub-classes form a cycle; false ends the
    // recursion here and leaves the answer to the other branches.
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
  // The index looks a rule up by one exact byte, so the mask, stored right after the value, must
  // keep all eight bits of the first byte.
  return test.range == 1 && (!test.masked || database.values[test.valueAt + test.length] == 0xFF);
}

// The set is 256 bits in four words: byte 0x50 is 80, so its word is 80 >> 6 = 1 and its bit 80 &
// 63 = 16.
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
      // Files are looked at up to MimeReadCap at most, so a test that starts there or later cannot
      // hold.
      if (top.offset >= MimeReadCap) continue;
      const unsigned char first = database.values[top.valueAt];
      firstBytes.push_back(first);
      if (IsIndexable(database, top)) {
        entries.push_back({top.offset, first, index});
        continue;
      }
      // One top test that the index cannot place puts the whole rule among those tried by the
      // bytes present. Its other tests stay in the index, and the stamp in AddCandidate keeps the
      // rule from being taken twice.
      always = true;
      anyByte |= top.masked && database.values[top.valueAt + top.length] != 0xFF;
    }
    if (!always) continue;
    selection.alwaysRules.push_back(index);
    ByteSet& set = selection.alwaysBytes.emplace_back();
    // Where a mask lets bits of the first byte vary, the file may hold another byte than the
    // value's, so the set must admit every byte.
    set.fill(anyByte || firstBytes.empty() ? ~uint64_t{0} : 0);
    for (const unsigned char first : firstBytes) AddByte(set, first);
  }
  std::sort(entries.begin(), entries.end());
  // One rule may test two values with the same start at the same offset, such as GIF87a and GIF89a
  // at 0, which makes the same entry twice.
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  selection.offsets.clear();
  selection.bucketStart.clear();
  selection.bucketRules.clear();
  for (size_t at = 0; at < entries.size();) {
    const uint32_t offset = entries[at].offset;
    selection.offsets.push_back(offset);
    const size_t base = selection.bucketStart.size();
    // Each offset owns 257 starts, so the rules of a byte run from bucketStart[base + byte] up to
    // bucketStart[base + byte + 1], the last byte included. For the second offset and byte 0x50
    // those are entries 257 + 80 = 337 and 338.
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

// Scratches in slots that threads take and give back, each thread starting at
// the slot it took last, so that it mostly takes its own. A thread-local
// scratch would do, but MinGW's emulated thread-local storage frees a
// thread's objects before their destructors run at its exit.
constexpr size_t ScratchSlots = 256;

struct ScratchSlot {
  std::atomic<bool> taken{false};
  Scratch scratch;
};

// Never destroyed, like the reader's pool: a thread may judge while the
// program's static objects go.
std::array<ScratchSlot, ScratchSlots>& Slots() {
  static auto* const slots = new std::array<ScratchSlot, ScratchSlots>;
  return *slots;
}

std::atomic<size_t> nextSlotHint{0};
// One past the last slot means that this thread has not been given a starting slot yet.
thread_local size_t slotHint = ScratchSlots;

// A scratch for one judgement: a free slot's, or when every slot is taken one of its own.
class HeldScratch {
 public:
  HeldScratch() {
    if (slotHint == ScratchSlots) slotHint = nextSlotHint.fetch_add(1) % ScratchSlots;
    std::array<ScratchSlot, ScratchSlots>& slots = Slots();
    for (size_t tried = 0; tried < ScratchSlots; ++tried) {
      const size_t at = (slotHint + tried) % ScratchSlots;
      bool free = false;
      // The plain load passes over busy slots without writing to them. The acquire pairs with the
      // release in the destructor, so this thread sees the vectors as the last holder left them.
      if (slots[at].taken.load(std::memory_order_relaxed) ||
          !slots[at].taken.compare_exchange_strong(free, true, std::memory_order_acquire))
        continue;
      slot_ = &slots[at];
      slotHint = at;
      return;
    }
    own_ = std::make_unique<Scratch>();
  }
  ~HeldScratch() {
    if (slot_ != nullptr) slot_->taken.store(false, std::memory_order_release);
  }
  HeldScratch(const HeldScratch&) = delete;
  HeldScratch& operator=(const HeldScratch&) = delete;
  Scratch& Get() const { return slot_ != nullptr ? slot_->scratch : *own_; }

 private:
  ScratchSlot* slot_ = nullptr;
  std::unique_ptr<Scratch> own_;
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
  // A new stamp makes the old marks in seen stale without clearing them. When it wraps to 0 the
  // marks are cleared, as one from long ago could equal a coming stamp, and 0 is what untouched
  // entries hold.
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
      // The rule can hold only if one of its first bytes occurs somewhere in what was read. This
      // is a coarse filter; the rule's own tests still decide.
      const bool may = ((wanted[0] & present[0]) | (wanted[1] & present[1]) |
                        (wanted[2] & present[2]) | (wanted[3] & present[3])) != 0;
      if (may) AddCandidate(scratch, selection.alwaysRules[index]);
    }
  }
  for (size_t index = 0; index < selection.offsets.size(); ++index) {
    // The offsets ascend, so once one lies past the bytes read, the rest do too.
    if (selection.offsets[index] >= got) break;
    const size_t base = index * 257 + bytes[selection.offsets[index]];
    for (uint32_t at = selection.bucketStart[base]; at < selection.bucketStart[base + 1]; ++at)
      AddCandidate(scratch, selection.bucketRules[at]);
  }
  // Index order is priority order, and MagicTypeOfRules stops at the first change of priority
  // after a match, so unsorted candidates could give a wrong type.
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
  // Kept as a pointer, so the database must outlive the selection and stay where it is.
  selection.database = &database;
  std::vector<char> marks(database.typeNames.size(), Unknown);
  Asked asked{database, types, families, marks};
  selection.listed.assign(database.typeNames.size(), 0);
  for (uint32_t type = 0; type < database.typeNames.size(); ++type)
    selection.listed[type] = asked.Listed(type) ? 1 : 0;
  // A name refines a verdict to one of its globs' types beneath it, so the
  // rules of those globs' ancestors can give a listed verdict too.
  selection.refinesToListed.assign(database.typeNames.size(), 0);
  for (const auto* globs : {&database.suffixGlobs, &database.otherGlobs}) {
    for (const MimeGlob& glob : *globs) {
      if (selection.listed[glob.type] != 0)
        MarkAncestors(database, glob.type, selection.refinesToListed);
    }
  }
  int lowest = INT32_MAX;
  for (const MagicRule& rule : database.rules) {
    if (selection.listed[rule.type] != 0 || selection.refinesToListed[rule.type] != 0)
      lowest = std::min(lowest, rule.priority);
  }
  selection.rulesToTry = 0;
  selection.bytesFirst = 0;
  // Rules of types not asked for stay in when their priority is high enough, since one that holds
  // would take the verdict. With priorities 80, 60, 50, 40 and a lowest of 50, the first three are
  // tried.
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
  // With a fallback type listed, a file that no rule and no glob claims needs the full read, so
  // that is asked for from the start.
  if (selection.byFallback) selection.bytesFirst = selection.bytesAll;
  IndexRules(database, selection);
}

MimeJudgement JudgeMimeFile(const MimeSelection& selection, std::string_view name,
                            const unsigned char* bytes, size_t got, bool allBytes) {
  const MimeDatabase& database = *selection.database;
  const HeldScratch held;
  Scratch& scratch = held.Get();
  CollectCandidates(selection, scratch, bytes, got);
  const uint32_t top = MagicTypeOfRules(database, scratch.candidates, name, bytes, got);
  const auto judged = [&selection](uint32_t verdict) {
    return selection.listed[verdict] != 0 ? MimeJudgement::Listed : MimeJudgement::NotListed;
  };
  if (top != NoMimeType) {
    // A refinement only moves to a type beneath top, so a listed top stays listed; and when no
    // glob's type beneath top is listed, no name can change the answer.
    if (selection.listed[top] != 0 || selection.refinesToListed[top] == 0) return judged(top);
    return judged(RefinedByName(database, top, name));
  }
  // No rule that could give a listed verdict holds: the name and the text
  // test decide, unless a rule of a lower priority holds.
  if (!selection.byName && !selection.byFallback) return MimeJudgement::NotListed;
  const NameVerdicts named = NameVerdictsOf(database, name);
  // Whatever the bytes turn out to be, neither outcome is listed, so no more of the file is
  // needed.
  if (selection.listed[named.asText] == 0 && selection.listed[named.asOther] == 0)
    return MimeJudgement::NotListed;
  if (!allBytes) return MimeJudgement::NeedsAllBytes;
  // The rules from rulesToTry on give types that are neither listed nor refined to a listed one,
  // yet one that holds still goes before the name.
  if (AnyRuleAfterHolds(database, selection.rulesToTry, bytes, got))
    return MimeJudgement::NotListed;
  return judged(MimeBytesLookLikeText(bytes, got) ? named.asText : named.asOther);
}
