/*
 * Parses the text of a compiled magic file into the rules, tests and value bytes of a
 * MimeFolderFiles. ReadMagicFile checks the header and calls ReadSection until the text ends; a
 * section gathers TestLines through ReadTestLine and ReadOptions, then KeepTests turns them into a
 * flat list of tests. These steps share the position in one MagicReader and return false on a
 * fault, whose text ReadMagicFile hands back. What was added before a fault stays in files, so the
 * caller has to discard it.
 */
#include <algorithm>
#include <bit>
#include <optional>

#include "platform/mime/mime_files.h"

namespace {

// The length is given because the header holds a zero byte, at which a plain C string would end.
constexpr std::string_view MagicHeader{"MIME-Magic\0\n", 12};
constexpr uint32_t LargestNumber = 1u << 30;
constexpr int DeepestNesting = 64;

// Reads the text of one magic file a step at a time; a fault stops it.
struct MagicReader {
  std::string_view text;
  size_t at = 0;
  std::string fault;

  bool AtEnd() const { return at >= text.size(); }
  // The zero at the end differs from every character passed to Expect, so Expect fails there
  // instead of reading past the text.
  char Peek() const { return AtEnd() ? '\0' : text[at]; }
  bool Fail(const std::string& what) {
    if (fault.empty()) fault = what + " at byte " + std::to_string(at);
    return false;
  }
  bool Expect(char wanted) {
    if (Peek() != wanted) return Fail(std::string("'") + wanted + "' expected");
    ++at;
    return true;
  }
  bool Number(uint32_t& value) {
    const size_t start = at;
    uint64_t read = 0;
    while (!AtEnd() && text[at] >= '0' && text[at] <= '9') {
      read = read * 10 + static_cast<uint64_t>(text[at++] - '0');
      // Checked after each digit, so read is at most 2^30 before it is multiplied and the 64-bit
      // sum cannot overflow.
      if (read > LargestNumber) return Fail("number too large");
    }
    if (at == start) return Fail("number expected");
    value = static_cast<uint32_t>(read);
    return true;
  }
  bool Bytes(size_t count, std::string_view& bytes) {
    if (text.size() - at < count) return Fail("file ends inside a value");
    bytes = text.substr(at, count);
    at += count;
    return true;
  }
  void SkipLine() {
    const size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
};

// Values are written big-endian; a word size of 2 or 4 makes them words of
// the host's order, as the file's bytes are.
void SwapWords(unsigned char* bytes, size_t length, uint32_t wordSize) {
  // With wordSize 2 the bytes 12 34 56 78 become 34 12 78 56 on a little-endian host; a wordSize
  // of 1 changes nothing.
  if constexpr (std::endian::native == std::endian::big) return;
  for (size_t word = 0; word + wordSize <= length; word += wordSize)
    std::reverse(bytes + word, bytes + word + wordSize);
}

struct TestLine {
  uint32_t indent = 0;
  MagicTest test;
  bool known = true;  // false: a later version's test, which never holds
};

bool ReadOptions(MagicReader& reader, TestLine& line, std::string_view value,
                 MimeFolderFiles& files) {
  std::string_view mask;
  uint32_t wordSize = 1;
  while (reader.Peek() != '\n') {
    if (reader.AtEnd()) return reader.Fail("file ends inside a test");
    const char option = reader.text[reader.at++];
    if (option == '&') {
      // The mask carries no length of its own: it is as long as the value.
      if (!reader.Bytes(value.size(), mask)) return false;
    } else if (option == '~') {
      if (!reader.Number(wordSize)) return false;
    } else if (option == '+') {
      if (!reader.Number(line.test.range)) return false;
    } else {
      // Nothing has been added to files.values for this line yet, so a line with an unknown option
      // leaves no bytes behind.
      line.known = false;
      reader.at -= 1;
      reader.SkipLine();
      return true;
    }
  }
  ++reader.at;
  if (wordSize != 1 && wordSize != 2 && wordSize != 4) return reader.Fail("bad word size");
  if (value.size() % wordSize != 0) return reader.Fail("value not made of words");
  line.test.range = std::max<uint32_t>(line.test.range, 1);
  // The mask is stored straight after the value, so valueAt and length locate both.
  line.test.valueAt = static_cast<uint32_t>(files.values.size());
  line.test.length = static_cast<uint16_t>(value.size());
  line.test.masked = !mask.empty();
  files.values.insert(files.values.end(), value.begin(), value.end());
  files.values.insert(files.values.end(), mask.begin(), mask.end());
  // Taken after both inserts, since an insert may move the vector's storage.
  unsigned char* written = files.values.data() + line.test.valueAt;
  SwapWords(written, value.size(), wordSize);
  if (line.test.masked) SwapWords(written + value.size(), value.size(), wordSize);
  return true;
}

bool ReadTestLine(MagicReader& reader, TestLine& line, MimeFolderFiles& files) {
  // A line that starts with '>' leaves out its indent and keeps the default 0.
  if (reader.Peek() != '>' && !reader.Number(line.indent)) return false;
  if (!reader.Expect('>') || !reader.Number(line.test.offset) || !reader.Expect('=')) return false;
  std::string_view lengthBytes, value;
  if (!reader.Bytes(2, lengthBytes)) return false;
  const size_t length = static_cast<size_t>(static_cast<unsigned char>(lengthBytes[0])) << 8 |
                        static_cast<unsigned char>(lengthBytes[1]);
  if (length == 0) return reader.Fail("empty value");
  if (!reader.Bytes(length, value)) return false;
  return ReadOptions(reader, line, value, files);
}

// How many leading bytes of the data the test can touch: offset 4, range 10 and length 3 give 4 +
// 10 - 1 + 3 = 16, the last start being at 13. The sum is made in 64 bits, then capped at
// MimeReadCap.
uint32_t ExtentOf(const MagicTest& test) {
  const uint64_t end = uint64_t{test.offset} + test.range - 1 + test.length;
  return static_cast<uint32_t>(std::min<uint64_t>(end, MimeReadCap));
}

// Keeps the section's lines as tests; a test of a later version never holds,
// so it is dropped with the tests nested under it.
bool KeepTests(MagicReader& reader, const std::vector<TestLine>& lines, MimeFolderFiles& files,
               MimeFolderFiles::Rule& rule) {
  rule.firstTest = static_cast<uint32_t>(files.tests.size());
  std::vector<uint32_t> depthOf;
  size_t depth = 0;  // how deep the next line may nest: one below the last kept
  std::optional<uint32_t> droppedAt;
  for (const TestLine& line : lines) {
    if (droppedAt && line.indent > *droppedAt) continue;
    droppedAt.reset();
    // Indents may rise by one at a time: after a kept line of indent 0 a 1 is taken but a 2 is a
    // fault, and the first line must have 0.
    if (line.indent > depth || line.indent > DeepestNesting)
      return reader.Fail("a test nested under none");
    if (!line.known) {
      droppedAt = line.indent;
      depth = line.indent;
      continue;
    }
    depthOf.push_back(line.indent);
    files.tests.push_back(line.test);
    rule.extent = std::max(rule.extent, ExtentOf(line.test));
    depth = line.indent + 1;
  }
  rule.endTest = static_cast<uint32_t>(files.tests.size());
  // A test's subtree ends at the next test that is no deeper, so a whole branch can be stepped
  // over: depths 0, 1, 2, 1 from index 0 give the ends 4, 3, 3, 4.
  for (uint32_t index = rule.firstTest; index < rule.endTest; ++index) {
    uint32_t end = index + 1;
    while (end < rule.endTest && depthOf[end - rule.firstTest] > depthOf[index - rule.firstTest])
      ++end;
    files.tests[index].subtreeEnd = end;
  }
  return true;
}

bool ReadSection(MagicReader& reader, MimeFolderFiles& files) {
  MimeFolderFiles::Rule rule;
  uint32_t priority = 0;
  if (!reader.Expect('[') || !reader.Number(priority) || !reader.Expect(':')) return false;
  const size_t end = reader.text.find("]\n", reader.at);
  if (end == std::string_view::npos) return reader.Fail("section header without its end");
  rule.priority = static_cast<int>(priority);
  rule.type = std::string(reader.text.substr(reader.at, end - reader.at));
  // A newline in the name means that the "]\n" found belongs to a later line.
  if (rule.type.find('/') == std::string::npos || rule.type.find('\n') != std::string::npos)
    return reader.Fail("section of no MIME type");
  reader.at = end + 2;
  std::vector<TestLine> lines;
  const size_t valuesBefore = files.values.size();
  while (!reader.AtEnd() && reader.Peek() != '[') {
    TestLine& line = lines.emplace_back();
    if (!ReadTestLine(reader, line, files)) return false;
  }
  const std::string_view noMagic = "__NOMAGIC__";
  // A lone test with this value is a marker and makes no rule: the type goes into noMagic, which
  // lets the merge drop the rules less important folders have for it.
  if (lines.size() == 1 && lines[0].test.length == noMagic.size() &&
      std::equal(noMagic.begin(), noMagic.end(), files.values.begin() + valuesBefore)) {
    files.noMagic.push_back(rule.type);
    return true;
  }
  if (!KeepTests(reader, lines, files, rule)) return false;
  // A section whose lines were all dropped leaves no rule.
  if (rule.endTest > rule.firstTest) files.rules.push_back(std::move(rule));
  return true;
}

}  // namespace

std::string ReadMagicFile(std::string_view text, MimeFolderFiles& files) {
  MagicReader reader{text, 0, {}};
  if (text.substr(0, MagicHeader.size()) != MagicHeader) return "not a magic file";
  reader.at = MagicHeader.size();
  while (!reader.AtEnd()) {
    if (!ReadSection(reader, files)) return reader.fault;
  }
  return {};
}
