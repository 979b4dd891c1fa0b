#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shared MIME database in memory: its types with their aliases and
// sub-classes, its magic rules and its globs. Host-independent and without Qt;
// built once and only read afterwards, so several threads may read it.

constexpr uint32_t NoMimeType = UINT32_MAX;

// The furthest byte of a file that any rule may look at; a rule that looks
// further sees only these bytes.
constexpr size_t MimeReadCap = 4096;

// One test of a magic rule: the value, under its mask when it has one, at one
// of range offsets from offset on. The tests nested under it follow it, up to
// subtreeEnd; it holds when its value is found and, if it has nested tests,
// one of them holds too.
struct MagicTest {
  uint32_t offset = 0;
  uint32_t range = 1;
  uint32_t valueAt = 0;  // in MimeDatabase::values; the mask follows the value
  uint16_t length = 0;
  bool masked = false;
  uint32_t subtreeEnd = 0;
};

// One section of the magic file: its tests at the top level hold the type
// when one of them holds.
struct MagicRule {
  int priority = 0;
  uint32_t type = NoMimeType;
  uint32_t firstTest = 0;
  uint32_t endTest = 0;
  uint32_t extent = 0;  // bytes needed to decide every test, at most MimeReadCap
};

struct MimeGlob {
  std::string pattern;  // lower case unless caseSensitive
  int weight = 50;
  uint32_t type = NoMimeType;
  bool caseSensitive = false;
  uint32_t order = 0;  // its place in the files, where a type's main glob comes first
};

struct MimeDatabase {
  std::vector<std::string> typeNames;  // by type, as the database spells them
  std::vector<std::vector<uint32_t>> parents;
  // Lower-case names and aliases with their types, sorted by name.
  std::vector<std::pair<std::string, uint32_t>> names;
  std::vector<MagicRule> rules;  // highest priority first, else in the file's order
  std::vector<MagicTest> tests;
  std::vector<unsigned char> values;
  // "*.ext" globs by their lower-case suffix ".ext", sorted; the others apart.
  std::vector<MimeGlob> suffixGlobs;
  std::vector<MimeGlob> otherGlobs;
  uint32_t textPlain = NoMimeType;
  uint32_t octetStream = NoMimeType;
  // Derived by type once the rest is read: whether it lies within text/plain,
  // and whether some glob's type lies beneath it, so that a name can make a
  // verdict of it more precise.
  std::vector<char> textual;
  std::vector<char> refinable;
  // The icon names the icons and generic-icons files give, each once, and by
  // type where its own icon and its generic icon stand among them.
  std::vector<std::string> iconNames;
  std::vector<uint32_t> ownIcons;
  std::vector<uint32_t> genericIcons;
};

constexpr uint32_t NoMimeIcon = UINT32_MAX;

// The type of a name or an alias, letter case ignored; NoMimeType when unknown.
uint32_t MimeTypeNamed(const MimeDatabase& database, std::string_view name);

// Whether the type is one of the text/* family, which lies beneath text/plain,
// or of the inode/* one, which alone is not beneath application/octet-stream;
// a name with nothing after the slash is of neither.
bool IsTextMimeType(const MimeDatabase& database, uint32_t type);
bool IsInodeMimeType(const MimeDatabase& database, uint32_t type);

// Whether type is ancestor or lies beneath it: through the database's
// sub-classes, text/* beneath text/plain and every type beneath
// application/octet-stream.
bool IsMimeTypeWithin(const MimeDatabase& database, uint32_t type, uint32_t ancestor);

// Sets marks[ancestor] to 1 for each type that type lies beneath, itself not
// included; a type already marked counts as having its ancestors marked.
void MarkAncestors(const MimeDatabase& database, uint32_t type, std::vector<char>& marks);
