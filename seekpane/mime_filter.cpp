/*
 * Decides whether a listed file passes a content filter that mixes byte patterns with MIME
 * entries. PrepareMimeFilter has to run before a listing's files are tested: it sets the shared
 * filter and judge, which PassesMimeOrPatterns then uses for file after file. A file is judged
 * from its first bytes, and a longer read follows only when those leave the question open. The two
 * MimeVerdict functions stand apart from that state and answer for a single path or name.
 */
#include "seekpane/mime_filter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/mime/mime_verdict.h"
#include "seekpane/content_pattern.h"
#include "seekpane/mime_types.h"

namespace {

// What the files of one listing are judged by; shared with the reader threads.
struct MimeFilter {
  std::vector<std::string> list;
  int32_t patternBytes = 0;  // the longest pattern's bytes
  // The larger of patternBytes and the selection's bytesFirst, so one read serves both kinds of
  // test.
  size_t asked = 0;          // the first bytes read of each file
  MimeSelection selection;
};

// Null when the last list held no MIME entry; then no file passes. The judge holds its own
// reference to the filter, so replacing this pointer does not pull the data from under a reader
// still at work.
std::shared_ptr<const MimeFilter> filter;
std::shared_ptr<const HeadJudge> judge;
// The bytes of the file under test; kept between tests so that no read allocates.
std::vector<unsigned char> headBytes;

// The result is a view into path and must not outlive it. A path without a backslash is returned
// whole.
std::string_view NameOf(const std::string& path) {
  const size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string_view(path)
                                        : std::string_view(path).substr(separator + 1);
}

bool PassesPatterns(const MimeFilter& mime, const unsigned char* bytes, size_t got) {
  // Patterns are tried only when the longest one's bytes were read: with patternBytes 16, a file
  // of 10 bytes matches no pattern, not even a short one, and is left to the MIME types.
  if (mime.patternBytes == 0 || got < static_cast<size_t>(mime.patternBytes)) return false;
  for (const std::string& pattern : mime.list) {
    if (!pattern.empty() && !IsMimeEntry(pattern) && PatternAccepts(pattern, bytes, got))
      return true;
  }
  return false;
}

// The verdict from got first bytes: AsksCaller when the database's verdict
// needs more of them than were read.
HeadVerdict VerdictOf(const MimeFilter& mime, std::string_view name, const unsigned char* bytes,
                      size_t got) {
  if (PassesPatterns(mime, bytes, got)) return HeadVerdict::Passes;
  if (mime.selection.database == nullptr) return HeadVerdict::Fails;
  // Fewer bytes than asked for means the file ended: with asked at 512, a got of 100 is the whole
  // file. A got of exactly 512 proves nothing, unless bytesAll is no more than that.
  const bool allBytes = got < mime.asked || mime.asked >= mime.selection.bytesAll;
  switch (JudgeMimeFile(mime.selection, name, bytes, got, allBytes)) {
    case MimeJudgement::Listed:
      return HeadVerdict::Passes;
    case MimeJudgement::NotListed:
      return HeadVerdict::Fails;
    case MimeJudgement::NeedsAllBytes:
      break;
  }
  return HeadVerdict::AsksCaller;
}

// Filters that judge alike have one key: the same entries, pattern length and database.
uint64_t KeyOf(const std::vector<std::string>& list, int32_t patternBytes,
               const MimeDatabase& database) {
  std::string text =
      std::to_string(patternBytes) + '\0' + std::to_string(reinterpret_cast<uintptr_t>(&database));
  // The zero byte before each entry keeps lists apart that would otherwise join to the same text,
  // such as "ab", "c" and "a", "bc".
  for (const std::string& entry : list) text.append(1, '\0').append(entry);
  return std::hash<std::string>{}(text);
}

std::shared_ptr<const MimeFilter> MakeFilter(const std::vector<std::string>& list,
                                             int32_t patternBytes) {
  auto made = std::make_shared<MimeFilter>();
  made->list = list;
  made->patternBytes = patternBytes;
  std::vector<uint32_t> types;
  std::vector<std::string> families;
  bool any = false;
  const MimeDatabase& database = MimeTypesInForce();
  for (const std::string& entry : list) {
    if (!IsMimeEntry(entry)) continue;
    // Set even for an entry the database does not know. Such a list still gets a filter, to which
    // that entry adds no type.
    any = true;
    const std::string known = KnownMimeEntry(entry);
    if (known.size() > 2 && known.compare(known.size() - 2, 2, "/*") == 0)
      families.push_back(known.substr(0, known.size() - 1));
    else if (!known.empty())
      types.push_back(MimeTypeNamed(database, known));
  }
  if (!any) return nullptr;
  SelectMimeTypes(database, types, families, made->selection);
  // A negative length is raised to 0 before the cast, which would otherwise turn it into a huge
  // count of bytes.
  made->asked =
      std::max(static_cast<size_t>(std::max(patternBytes, 0)), made->selection.bytesFirst);
  return made;
}

}  // namespace

bool PrepareMimeFilter(const std::vector<std::string>& list, int32_t patternBytes) {
  const MimeDatabase& database = MimeTypesInForce();
  // The database is compared by address, because MimeTypesInForce chooses afresh at each call and
  // an old selection belongs to the database it was made from.
  if (filter != nullptr && filter->list == list && filter->patternBytes == patternBytes &&
      filter->selection.database == &database)
    return true;
  filter = MakeFilter(list, patternBytes);
  // Dropped before the null test, so that no judge of an earlier list stays behind when this one
  // has no filter.
  judge.reset();
  if (filter == nullptr) return false;
  auto made = std::make_shared<HeadJudge>();
  made->count = filter->asked;
  made->key = KeyOf(list, patternBytes, database);
  // The capture copies the shared pointer, which keeps this filter alive as long as the judge is.
  made->judge = [mime = filter](std::string_view name, const unsigned char* bytes, size_t got) {
    return VerdictOf(*mime, name, bytes, got);
  };
  judge = std::move(made);
  return true;
}

bool PassesMimeOrPatterns(const std::string& file) {
  if (filter == nullptr) return false;
  try {
    HeadVerdict verdict = JudgeFile(file, judge, headBytes);
    if (verdict == HeadVerdict::AsksCaller)
      verdict = VerdictOf(*filter, NameOf(file), headBytes.data(), headBytes.size());
    if (verdict != HeadVerdict::AsksCaller) return verdict == HeadVerdict::Passes;
    // Reached only when the first bytes did not settle the type. The patterns have been tried on
    // them by VerdictOf, so only the MIME types are judged again, now with allBytes true; any
    // answer but Listed counts as not passing.
    ReadBytes(file, static_cast<int32_t>(filter->selection.bytesAll), headBytes, ShortFile::Read);
    return JudgeMimeFile(filter->selection, NameOf(file), headBytes.data(), headBytes.size(),
                         true) == MimeJudgement::Listed;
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

std::string MimeVerdictOfName(const std::string& name) {
  const MimeDatabase& database = MimeTypesInForce();
  const uint32_t type = NameVerdictsOf(database, name).asOther;
  // The bound test also catches the index that stands for no match, which must not be used to read
  // typeNames.
  return type < database.typeNames.size() ? database.typeNames[type] : "application/octet-stream";
}
