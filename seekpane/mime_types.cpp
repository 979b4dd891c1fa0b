/*
 * Chooses the MIME database that filters are judged by, and turns filter entries into names or
 * patterns it can work with. The desktop's database comes first; without one, a database is built
 * from the built-in table. KnownMimeEntry checks an entry against the database in force, and the
 * ContentEntries functions build on it, falling back to the table's byte patterns when no name is
 * known.
 */
#include "seekpane/mime_types.h"

#include "platform/mime/desktop_database.h"
#include "platform/mime/mime_files.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Expects a hexadecimal digit of either case and does not check: 'F' and 'f' both give 15.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  return LowerAscii(digit) - 'a' + 10;
}

// A pattern's runs of bytes between its "??" pairs, each a test at its
// offset nested under the one before, so that all of them must hold.
void AddPatternRule(const std::string& type, const char* pattern, MimeFolderFiles& files) {
  MimeFolderFiles::Rule rule{50, type};
  rule.firstTest = static_cast<uint32_t>(files.tests.size());
  const std::string text = pattern;
  for (size_t at = 0; at + 1 < text.size();) {
    if (text[at] == '?') {
      at += 2;
      continue;
    }
    MagicTest test;
    test.offset = static_cast<uint32_t>(at / 2);
    test.valueAt = static_cast<uint32_t>(files.values.size());
    for (; at + 1 < text.size() && text[at] != '?'; at += 2)
      files.values.push_back(
          static_cast<unsigned char>(HexValue(text[at]) * 16 + HexValue(text[at + 1])));
    test.length = static_cast<uint16_t>(files.values.size() - test.valueAt);
    rule.extent = std::max<uint32_t>(rule.extent, static_cast<uint32_t>(at / 2));
    files.tests.push_back(test);
  }
  rule.endTest = static_cast<uint32_t>(files.tests.size());
  // The end is known only after the last run is added. If the rule's tests are 7 and 8, both get
  // 9, which puts test 8 inside the subtree of test 7.
  for (uint32_t index = rule.firstTest; index < rule.endTest; ++index)
    files.tests[index].subtreeEnd = rule.endTest;
  files.rules.push_back(rule);
}

MimeDatabase TableDatabase() {
  MimeFolderFiles files;
  for (const ContentType& type : ContentTypes()) {
    // Each type of the table must have at least one MIME name: the first is the type's own, the
    // rest become its aliases.
    const std::string name = type.mimeTypes.front();
    for (const char* pattern : type.patterns) AddPatternRule(name, pattern, files);
    for (size_t index = 1; index < type.mimeTypes.size(); ++index)
      files.aliases.emplace_back(type.mimeTypes[index], name);
  }
  return MergeMimeFolders({files});
}

bool IsFamily(const std::string& essence) {
  const size_t slash = essence.find('/');
  return slash != std::string::npos && slash > 0 &&
         essence.compare(slash, std::string::npos, "/*") == 0;
}

// The family must come in lower case and with its slash, as "image/"; only the database's names
// are lowered here. A name no longer than the family is passed over, since it has no subtype.
bool FamilyIsKnown(const MimeDatabase& database, const std::string& family) {
  for (const std::string& name : database.typeNames) {
    if (name.size() <= family.size()) continue;
    bool same = true;
    for (size_t index = 0; same && index < family.size(); ++index)
      same = LowerAscii(name[index]) == family[index];
    if (same) return true;
  }
  return false;
}

}  // namespace

const MimeDatabase& MimeTypesInForce() {
  if (const MimeDatabase* desktop = DesktopMimeDatabase()) return *desktop;
  // Built on the first call that finds no desktop database, then kept to the program's end, so the
  // reference returned stays valid.
  static const MimeDatabase table = TableDatabase();
  return table;
}

bool IsMimeEntry(const std::string& entry) { return entry.find('/') != std::string::npos; }

std::string KnownMimeEntry(const std::string& entry) {
  const MimeDatabase& database = MimeTypesInForce();
  std::string essence = EssenceOf(entry);
  // Every file: all types lie beneath application/octet-stream.
  if (essence == "*/*" || essence == "*") essence = "application/octet-stream";
  if (IsFamily(essence)) {
    // A family has no entry of its own whose spelling could be returned, so it is lowered here, as
    // FamilyIsKnown needs.
    for (char& c : essence) c = LowerAscii(c);
    return FamilyIsKnown(database, essence.substr(0, essence.size() - 1)) ? essence : std::string();
  }
  const uint32_t type = MimeTypeNamed(database, essence);
  return type == NoMimeType ? std::string() : database.typeNames[type];
}

std::vector<std::string> ContentEntriesOfMime(const std::string& entry) {
  const std::string known = KnownMimeEntry(entry);
  if (!known.empty()) return {known};
  const ContentType* type = ContentTypeOfMime(entry);
  if (type == nullptr) return {};
  return ContentEntriesOf(*type);
}

std::vector<std::string> ContentEntriesOf(const ContentType& type) {
  // The names are tried in the table's order and the first one known wins, so that order sets
  // which is preferred.
  for (const char* name : type.mimeTypes) {
    const std::string known = KnownMimeEntry(name);
    if (!known.empty()) return {known};
  }
  return std::vector<std::string>(type.patterns.begin(), type.patterns.end());
}
