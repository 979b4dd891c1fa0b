#include "seekpane/mime_filter.h"

#include <algorithm>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/mime/mime_verdict.h"
#include "seekpane/content_pattern.h"
#include "seekpane/mime_types.h"

namespace {

MimeSelection selection;
// The bytes of the file under test; kept between tests so that no read allocates.
std::vector<unsigned char> headBytes;

std::string_view NameOf(const std::string& path) {
  const size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string_view(path)
                                        : std::string_view(path).substr(separator + 1);
}

bool PassesPatterns(const std::vector<std::string>& list, int32_t patternBytes) {
  if (patternBytes == 0 || headBytes.size() < static_cast<size_t>(patternBytes)) return false;
  for (const std::string& pattern : list) {
    if (!pattern.empty() && !IsMimeEntry(pattern) && PatternAccepts(pattern, headBytes))
      return true;
  }
  return false;
}

MimeJudgement Judge(const std::string& file, size_t asked) {
  const bool allBytes = headBytes.size() < asked || asked >= selection.bytesAll;
  return JudgeMimeFile(selection, NameOf(file), headBytes.data(), headBytes.size(), allBytes);
}

}  // namespace

bool PrepareMimeFilter(const std::vector<std::string>& list) {
  std::vector<uint32_t> types;
  std::vector<std::string> families;
  bool any = false;
  const MimeDatabase& database = MimeTypesInForce();
  for (const std::string& entry : list) {
    if (!IsMimeEntry(entry)) continue;
    any = true;
    const std::string known = KnownMimeEntry(entry);
    if (known.size() > 2 && known.compare(known.size() - 2, 2, "/*") == 0)
      families.push_back(known.substr(0, known.size() - 1));
    else if (!known.empty())
      types.push_back(MimeTypeNamed(database, known));
  }
  selection.database = nullptr;
  if (any) SelectMimeTypes(database, types, families, selection);
  return any;
}

bool PassesMimeOrPatterns(const std::string& file, const std::vector<std::string>& list,
                          int32_t patternBytes) {
  try {
    const size_t asked =
        std::max(static_cast<size_t>(std::max(patternBytes, 0)), selection.bytesFirst);
    ReadBytes(file, static_cast<int32_t>(asked), headBytes, ShortFile::Read);
    if (PassesPatterns(list, patternBytes)) return true;
    if (selection.database == nullptr) return false;
    MimeJudgement judgement = Judge(file, asked);
    if (judgement == MimeJudgement::NeedsAllBytes) {
      ReadBytes(file, static_cast<int32_t>(selection.bytesAll), headBytes, ShortFile::Read);
      judgement = Judge(file, selection.bytesAll);
    }
    return judgement == MimeJudgement::Listed;
  } catch (const std::exception&) {
    // A file that cannot be read is simply not listed.
  }
  return false;
}

std::string MimeVerdictOfFile(const std::string& path) {
  const MimeDatabase& database = MimeTypesInForce();
  std::vector<unsigned char> bytes;
  try {
    ReadBytes(path, static_cast<int32_t>(MimeVerdictBytes(database)), bytes, ShortFile::Read);
  } catch (const std::exception&) {
    return {};
  }
  return database.typeNames[MimeVerdictOf(database, NameOf(path), bytes.data(), bytes.size())];
}
