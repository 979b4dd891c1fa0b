/*
 * Gives a file its MIME type from its first bytes and its name. Magic rules come first: the
 * highest priority at which a rule holds decides, and the name only chooses among ties and may
 * narrow the result to a type beneath it. When no rule holds, the best matching glob decides, with
 * one answer ready for bytes that look like text and another for the rest. MimeVerdictOf runs all
 * these steps over every rule, while mime_selection.cpp calls them one by one over fewer rules.
 * They only read the database and keep their state on the stack.
 */
#include "platform/mime/mime_verdict.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Enough bytes to tell text from other data when no rule looks further.
constexpr size_t TextSniffBytes = 256;
// Rules of equal priority that hold together, at most, for the name to choose among.
constexpr size_t TiedMost = 16;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ValueHoldsAt(const unsigned char* value, const unsigned char* mask, const unsigned char* at,
                  size_t length) {
  for (size_t index = 0; index < length; ++index) {
    // Bits that the mask leaves out are ignored on both sides: value 0x41 under mask 0xDF takes
    // 0x61 too, as 0x61 & 0xDF is 0x41.
    if ((at[index] & mask[index]) != (value[index] & mask[index])) return false;
  }
  return true;
}

bool TestValueFound(const MimeDatabase& database, const MagicTest& test, const unsigned char* bytes,
                    size_t got) {
  // The length is compared first, so that got - test.length cannot wrap below zero here or in the
  // next line.
  if (test.length > got || test.offset > got - test.length) return false;
  // The furthest start that keeps the value inside the bytes: offset 4, range 10 and length 3 in
  // 12 bytes give min(13, 9) = 9.
  const size_t last = std::min<size_t>(size_t{test.offset} + test.range - 1, got - test.length);
  const unsigned char* value = database.values.data() + test.valueAt;
  if (test.masked) {
    const unsigned char* mask = value + test.length;
    for (size_t at = test.offset; at <= last; ++at) {
      if (ValueHoldsAt(value, mask, bytes + at, test.length)) return true;
    }
    return false;
  }
  const unsigned char* from = bytes + test.offset;
  // At one offset, as most tests look: its first byte mostly tells.
  if (last == test.offset) return *from == value[0] && std::memcmp(from, value, test.length) == 0;
  // This bounds where a value may start, not where it ends. A start at last still leaves
  // test.length bytes, so memcmp stays within got.
  const unsigned char* end = bytes + last + 1;
  while (from < end) {
    const void* found = std::memchr(from, value[0], static_cast<size_t>(end - from));
    if (found == nullptr) return false;
    from = static_cast<const unsigned char*>(found);
    if (std::memcmp(from, value, test.length) == 0) return true;
    ++from;
  }
  return false;
}

bool TestHolds(const MimeDatabase& database, uint32_t index, const unsigned char* bytes, size_t got,
               int depth) {
  const MagicTest& test = database.tests[index];
  if (!TestValueFound(database, test, bytes, got)) return false;
  // A test without nested ones ends its subtree right after itself. Past depth 64 the nested tests
  // are left out and the value alone decides, which bounds the recursion.
  if (test.subtreeEnd == index + 1 || depth > 64) return true;
  // Steps from sibling to sibling over whole subtrees: if test 3 ends at 7 and its child 4 ends at
  // 6, the children tried are 4 and 6.
  for (uint32_t child = index + 1; child < test.subtreeEnd;
       child = database.tests[child].subtreeEnd) {
    if (TestHolds(database, child, bytes, got, depth + 1)) return true;
  }
  return false;
}

// Compares the name's text, letter case folded, with a lower-case pattern.
int CompareFolded(std::string_view text, std::string_view lower) {
  const size_t common = std::min(text.size(), lower.size());
  for (size_t index = 0; index < common; ++index) {
    // Compared as unsigned, so bytes from 0x80 on come after ASCII, as they do when strings are
    // compared. The binary search in EachGlobOf needs suffixGlobs sorted in this same order.
    const unsigned char a = static_cast<unsigned char>(LowerAscii(text[index]));
    const unsigned char b = static_cast<unsigned char>(lower[index]);
    if (a != b) return a < b ? -1 : 1;
  }
  return text.size() == lower.size() ? 0 : (text.size() < lower.size() ? -1 : 1);
}

bool SameCharacter(char fromName, char fromPattern, bool caseSensitive) {
  // Only the name's side is folded, so a pattern that ignores case must already be in lower case.
  return (caseSensitive ? fromName : LowerAscii(fromName)) == fromPattern;
}

// A bracket expression at the pattern's start, "[abc]", "[a-z]" or "[!0-9]":
// whether it takes c, and where it ends; false when the pattern has no end
// of it.
bool BracketTakes(std::string_view pattern, char c, bool caseSensitive, size_t& end, bool& takes) {
  size_t at = 1;
  const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
  if (negated) ++at;
  const char folded = caseSensitive ? c : LowerAscii(c);
  bool found = false;
  // A "]" in first place is a member and not the end, so "[]a]" takes "]" or "a".
  for (bool first = true; at < pattern.size() && (first || pattern[at] != ']'); first = false) {
    // A dash makes a range only with a character after it that is not the closing bracket; "[a-]"
    // takes "a" or "-".
    if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
      found |= folded >= pattern[at] && folded <= pattern[at + 2];
      at += 3;
    } else {
      found |= folded == pattern[at];
      ++at;
    }
  }
  // Without a closing bracket end and takes stay untouched, and GlobMatches then compares "[" as a
  // plain character.
  if (at >= pattern.size()) return false;
  end = at + 1;
  takes = found != negated;
  return true;
}

// "]" is not literal, because as a pattern's last character it may close a bracket and need not
// stand in the name.
bool IsLiteral(char c) { return c != '*' && c != '?' && c != '[' && c != ']'; }

bool GlobMatches(std::string_view pattern, std::string_view name, bool caseSensitive) {
  // A literal first or last character that the name lacks rules it out at once.
  if (!pattern.empty() && !name.empty() &&
      ((IsLiteral(pattern.front()) &&
        !SameCharacter(name.front(), pattern.front(), caseSensitive)) ||
       (IsLiteral(pattern.back()) && !SameCharacter(name.back(), pattern.back(), caseSensitive))))
    return false;
  size_t p = 0, n = 0;
  // Only the latest star is ever retried, taking one more character each time. With "a*bc" and
  // "abbc", the star first takes nothing and "c" fails against the second "b"; then it takes one
  // "b" and the rest fits.
  size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
      continue;
    }
    size_t end = p + 1;
    bool takes = false;
    if (p < pattern.size() && pattern[p] == '[' &&
        BracketTakes(pattern.substr(p), name[n], caseSensitive, end, takes)) {
      // BracketTakes counts from the bracket, so its end is moved to a place in the whole pattern.
      end += p;
    } else {
      takes = p < pattern.size() &&
              (pattern[p] == '?' || SameCharacter(name[n], pattern[p], caseSensitive));
    }
    if (takes) {
      p = end;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Calls visit with each glob name matches and its pattern's length.
template <typename Visit>
void EachGlobOf(const MimeDatabase& database, std::string_view name, Visit visit) {
  // Tries the tail from every dot: "a.tar.gz" looks up ".tar.gz" and then ".gz". They are offered
  // with lengths 8 and 4, counting the star that the table leaves out, so at equal weight the
  // longer one wins.
  for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
    const std::string_view tail = name.substr(dot);
    auto first = std::lower_bound(database.suffixGlobs.begin(), database.suffixGlobs.end(), tail,
                                  [](const MimeGlob& glob, std::string_view wanted) {
                                    return CompareFolded(wanted, glob.pattern) > 0;
                                  });
    // Several types may share one suffix; their globs stand side by side and each is visited.
    for (; first != database.suffixGlobs.end() && CompareFolded(tail, first->pattern) == 0; ++first)
      visit(*first, first->pattern.size() + 1);
  }
  for (const MimeGlob& glob : database.otherGlobs) {
    if (GlobMatches(glob.pattern, name, glob.caseSensitive)) visit(glob, glob.pattern.size());
  }
}

// The best of globs offered: the highest weight, then the longest pattern,
// then the first.
struct BestGlob {
  uint32_t type = NoMimeType;
  int weight = -1;
  size_t length = 0;
  void Offer(const MimeGlob& glob, size_t patternLength) {
    // Strictly greater, so a full tie keeps the glob offered first. The starting weight of -1 lets
    // a glob of weight 0 win.
    if (glob.weight > weight || (glob.weight == weight && patternLength > length)) {
      type = glob.type;
      weight = glob.weight;
      length = patternLength;
    }
  }
};

// The best of the globs name matches whose type pleases.
template <typename Pleases>
uint32_t BestGlobType(const MimeDatabase& database, std::string_view name, Pleases pleases) {
  BestGlob best;
  EachGlobOf(database, name, [&](const MimeGlob& glob, size_t length) {
    if (pleases(glob.type)) best.Offer(glob, length);
  });
  return best.type;
}

// Rules of one priority that hold together; the name chooses among their types.
struct Tied {
  std::array<uint32_t, TiedMost> types{};
  size_t count = 0;
  void Add(uint32_t type) {
    // A type already held is not added twice, and once TiedMost types are held further ones are
    // dropped.
    if (count < TiedMost && std::find(types.begin(), types.begin() + count, type) ==
                                types.begin() + static_cast<std::ptrdiff_t>(count))
      types[count++] = type;
  }
  uint32_t Chosen(const MimeDatabase& database, std::string_view name) const {
    if (count <= 1) return count == 0 ? NoMimeType : types[0];
    const uint32_t named = BestGlobType(database, name, [this](uint32_t type) {
      return std::find(types.begin(), types.begin() + count, type) !=
             types.begin() + static_cast<std::ptrdiff_t>(count);
    });
    // If no glob of the name belongs to a tied type, the first rule in the database's order wins.
    return named == NoMimeType ? types[0] : named;
  }
};

// Tries rules in order (the highest priority first) and collects those of
// the first priority that holds.
template <typename Rules>
uint32_t TopMagicType(const MimeDatabase& database, const Rules& ruleIndexes, std::string_view name,
                      const unsigned char* bytes, size_t got) {
  Tied tied;
  int priority = 0;
  for (const uint32_t index : ruleIndexes) {
    const MagicRule& rule = database.rules[index];
    // The priority counts only once a rule has held. From then on rules of the same priority are
    // still tried, and the first of another one ends the search, which needs the indexes sorted by
    // priority.
    if (tied.count > 0 && rule.priority != priority) break;
    if (!MagicRuleHolds(database, rule, bytes, got)) continue;
    priority = rule.priority;
    tied.Add(rule.type);
  }
  return tied.Chosen(database, name);
}

// Indexes from first to end, as a range of rules to try.
struct IndexRange {
  // Just enough of an iterator for a range-based for, so that trying all rules needs no list of
  // their indexes.
  uint32_t first, last;
  struct Iterator {
    uint32_t at;
    uint32_t operator*() const { return at; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at != other.at; }
  };
  Iterator begin() const { return {first}; }
  Iterator end() const { return {last}; }
};

}  // namespace

// No byte below a space but tab, line feed, vertical tab, form feed,
// carriage return, backspace and escape, nor DEL, and UTF-8 throughout (a
// character that the bytes read cut short counts as whole).
bool MimeBytesLookLikeText(const unsigned char* bytes, size_t got) {
  for (size_t at = 0; at < got;) {
    const unsigned char c = bytes[at];
    if (c < 0x80) {
      // The test for 0 is needed on its own, because strchr finds the string's terminator when it
      // is asked for 0 and would let that byte pass.
      if ((c < 0x20 && std::strchr("\t\n\v\f\r\b\x1b", c) == nullptr) || c == 0x7f || c == 0)
        return false;
      ++at;
      continue;
    }
    // The lead byte gives the length: 0xC3 means 2 bytes and 0xE2 means 3. 0x80 to 0xC1 cannot
    // start a character and give 0; bytes above 0xF4 come out as 3 here and are turned away by the
    // next line.
    const size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4) return false;
    for (size_t next = 1; next < length; ++next) {
      if (at + next >= got) return true;
      if ((bytes[at + next] & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

uint32_t RefinedByName(const MimeDatabase& database, uint32_t type, std::string_view name) {
  if (database.refinable[type] == 0) return type;
  // The type's own globs compete too, so a stronger glob of the type itself keeps the verdict from
  // moving to a type beneath it.
  const uint32_t named = BestGlobType(database, name, [&](uint32_t globType) {
    return globType == type || IsMimeTypeWithin(database, globType, type);
  });
  return named == NoMimeType ? type : named;
}

NameVerdicts NameVerdictsOf(const MimeDatabase& database, std::string_view name) {
  // Both answers come from one pass over the globs, before it is known whether the bytes are text;
  // a caller can thus see from the name alone whether the bytes matter.
  BestGlob asText, asOther;
  EachGlobOf(database, name, [&](const MimeGlob& glob, size_t length) {
    asOther.Offer(glob, length);
    if (database.textual[glob.type] != 0) asText.Offer(glob, length);
  });
  return {asText.type == NoMimeType ? database.textPlain : asText.type,
          asOther.type == NoMimeType ? database.octetStream : asOther.type};
}

uint32_t MagicTypeOfRules(const MimeDatabase& database, const std::vector<uint32_t>& rules,
                          std::string_view name, const unsigned char* bytes, size_t got) {
  // The rules must come in ascending index order, as the search stops at a change of priority.
  return TopMagicType(database, rules, name, bytes, got);
}

bool MagicRuleHolds(const MimeDatabase& database, const MagicRule& rule, const unsigned char* bytes,
                    size_t got) {
  for (uint32_t index = rule.firstTest; index < rule.endTest;
       index = database.tests[index].subtreeEnd) {
    if (TestHolds(database, index, bytes, got, 0)) return true;
  }
  return false;
}

size_t MimeVerdictBytes(const MimeDatabase& database) {
  size_t bytes = TextSniffBytes;
  // Rules that need at most 100 bytes still give 256 for the text test; one with an extent of 1024
  // gives 1024.
  for (const MagicRule& rule : database.rules) bytes = std::max<size_t>(bytes, rule.extent);
  return std::min(bytes, MimeReadCap);
}

uint32_t MimeVerdictOf(const MimeDatabase& database, std::string_view name,
                       const unsigned char* bytes, size_t got) {
  const IndexRange all{0, static_cast<uint32_t>(database.rules.size())};
  if (const uint32_t type = TopMagicType(database, all, name, bytes, got); type != NoMimeType)
    return RefinedByName(database, type, name);
  const NameVerdicts named = NameVerdictsOf(database, name);
  // No bytes at all count as text, so an empty file whose name fits no glob gets text/plain.
  return MimeBytesLookLikeText(bytes, got) ? named.asText : named.asOther;
}
