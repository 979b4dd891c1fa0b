// The shared MIME database's files of any bytes are read or refused, never
// read out of bounds, and a listing's judgement of a file, which reads as few
// first bytes as its asked types need and tries only the rules that could
// outrank them or that its name could refine, agrees with the plain
// reference: the whole verdict on the file, with every magic test tried byte
// by byte, and the asked types among its ancestors. The name never
// contradicts the content: the verdict lies within the type of the rule that
// holds, and text without such a rule stays a kind of text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mime/mime_files.h"
#include "platform/mime/mime_verdict.h"

namespace {

void Check(bool holds) {
  if (!holds) abort();
}

bool ValueAt(const MimeDatabase& database, const MagicTest& test, const std::string& bytes,
             size_t at) {
  if (at + test.length > bytes.size()) return false;
  for (size_t index = 0; index < test.length; ++index) {
    const unsigned char value = database.values[test.valueAt + index];
    const unsigned char mask = test.masked ? database.values[test.valueAt + test.length + index]
                                           : static_cast<unsigned char>(0xFF);
    if ((static_cast<unsigned char>(bytes[at + index]) & mask) != (value & mask)) return false;
  }
  return true;
}

bool ReferenceTestHolds(const MimeDatabase& database, uint32_t index, const std::string& bytes) {
  const MagicTest& test = database.tests[index];
  bool found = false;
  for (uint64_t at = test.offset; !found && at < uint64_t{test.offset} + test.range; ++at)
    found = at < bytes.size() && ValueAt(database, test, bytes, static_cast<size_t>(at));
  if (!found) return false;
  if (test.subtreeEnd == index + 1) return true;
  for (uint32_t child = index + 1; child < test.subtreeEnd;
       child = database.tests[child].subtreeEnd) {
    if (ReferenceTestHolds(database, child, bytes)) return true;
  }
  return false;
}

bool ReferenceRuleHolds(const MimeDatabase& database, const MagicRule& rule,
                        const std::string& bytes) {
  for (uint32_t index = rule.firstTest; index < rule.endTest;
       index = database.tests[index].subtreeEnd) {
    if (ReferenceTestHolds(database, index, bytes)) return true;
  }
  return false;
}

void CheckBounds(const MimeDatabase& database) {
  for (const MagicRule& rule : database.rules) {
    Check(rule.type < database.typeNames.size());
    Check(rule.firstTest <= rule.endTest && rule.endTest <= database.tests.size());
    for (uint32_t index = rule.firstTest; index < rule.endTest; ++index) {
      const MagicTest& test = database.tests[index];
      Check(test.subtreeEnd > index && test.subtreeEnd <= rule.endTest);
      const size_t stored = size_t{test.length} * (test.masked ? 2 : 1);
      Check(test.valueAt + stored <= database.values.size());
    }
  }
  for (const std::vector<uint32_t>& parents : database.parents) {
    for (const uint32_t parent : parents) Check(parent < database.typeNames.size());
  }
}

bool StartsWithFolded(const std::string& name, const std::string& lowerPrefix) {
  if (name.size() < lowerPrefix.size()) return false;
  for (size_t index = 0; index < lowerPrefix.size(); ++index) {
    const char c = name[index];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerPrefix[index])
      return false;
  }
  return true;
}

bool ReferenceListed(const MimeDatabase& database, uint32_t verdict, uint32_t asked,
                     const std::string& family) {
  for (uint32_t type = 0; type < database.typeNames.size(); ++type) {
    if (!IsMimeTypeWithin(database, verdict, type)) continue;
    if (type == asked || (!family.empty() && StartsWithFolded(database.typeNames[type], family)))
      return true;
  }
  return false;
}

// As a listing judges a file: its first bytesFirst bytes, then all that a
// verdict reads when the judgement needs them.
bool JudgedListed(MimeSelection& selection, const std::string& name, const std::string& file) {
  std::string head = file.substr(0, selection.bytesFirst);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(head.data());
  const bool allBytes =
      head.size() < selection.bytesFirst || selection.bytesFirst >= selection.bytesAll;
  MimeJudgement judgement = JudgeMimeFile(selection, name, bytes, head.size(), allBytes);
  if (judgement == MimeJudgement::NeedsAllBytes) {
    head = file.substr(0, selection.bytesAll);
    bytes = reinterpret_cast<const unsigned char*>(head.data());
    judgement = JudgeMimeFile(selection, name, bytes, head.size(), true);
  }
  Check(judgement != MimeJudgement::NeedsAllBytes);
  return judgement == MimeJudgement::Listed;
}

}  // namespace

// The input: which type is asked, whether its family is too, then the magic
// file's sections (after its header), the globs, the sub-classes and the
// aliases, the file's name and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const uint16_t askedIndex = input.ConsumeIntegral<uint16_t>();
  const bool withFamily = input.ConsumeBool();
  MimeFolderFiles files;
  const std::string magic = std::string("MIME-Magic\0\n", 12) + input.ConsumeRandomLengthString();
  const bool sound = ReadMagicFile(magic, files).empty() &&
                     ReadGlobsFile(input.ConsumeRandomLengthString(), files).empty() &&
                     ReadPairsFile(input.ConsumeRandomLengthString(), files.subclasses).empty() &&
                     ReadPairsFile(input.ConsumeRandomLengthString(), files.aliases).empty();
  if (!sound) return 0;
  const MimeDatabase database = MergeMimeFolders({files});
  CheckBounds(database);
  const std::string name = input.ConsumeRandomLengthString(64);
  const std::string file = input.ConsumeRemainingBytesAsString();
  const std::string read = file.substr(0, MimeVerdictBytes(database));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(read.data());
  for (const MagicRule& rule : database.rules)
    Check(MagicRuleHolds(database, rule, bytes, read.size()) ==
          ReferenceRuleHolds(database, rule, read));
  if (database.typeNames.empty()) return 0;
  const uint32_t verdict = MimeVerdictOf(database, name, bytes, read.size());
  Check(verdict < database.typeNames.size());
  std::vector<uint32_t> everyRule(database.rules.size());
  for (uint32_t index = 0; index < everyRule.size(); ++index) everyRule[index] = index;
  const uint32_t content = MagicTypeOfRules(database, everyRule, name, bytes, read.size());
  if (content != NoMimeType)
    Check(IsMimeTypeWithin(database, verdict, content));
  else if (MimeBytesLookLikeText(bytes, read.size()))
    Check(database.textual[verdict] != 0);
  const uint32_t asked = askedIndex % database.typeNames.size();
  const std::string& askedName = database.typeNames[asked];
  std::string family;
  if (withFamily && askedName.find('/') != std::string::npos) {
    family = askedName.substr(0, askedName.find('/') + 1);
    for (char& c : family) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  MimeSelection selection;
  SelectMimeTypes(database, {asked},
                  family.empty() ? std::vector<std::string>{} : std::vector<std::string>{family},
                  selection);
  Check(JudgedListed(selection, name, file) == ReferenceListed(database, verdict, asked, family));
  return 0;
}
