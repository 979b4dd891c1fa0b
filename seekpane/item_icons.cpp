#include "seekpane/item_icons.h"

#include <cctype>
#include <vector>

#include "platform/mime/mime_icons.h"
#include "seekpane/content_types.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/mime_types.h"
#include "seekpane/places_list.h"
#include "seekpane/seekpane.h"
#include "seekpane/users_paths.h"

namespace {

constexpr int32_t ByContent = 2;

// What a content filter lets through: each file it lists has content of one
// of these kinds, whatever its name says; unknown when it holds a pattern of
// no known kind.
struct ContentKinds {
  std::vector<uint32_t> types;
  std::vector<std::string> families;  // "image/" for "image/*"
  bool unknown = false;
};

bool SameHexText(const std::string& a, const char* b) {
  size_t at = 0;
  for (; at < a.size() && b[at] != '\0'; ++at) {
    if (std::toupper(static_cast<unsigned char>(a[at])) !=
        std::toupper(static_cast<unsigned char>(b[at])))
      return false;
  }
  return at == a.size() && b[at] == '\0';
}

uint32_t KindOfPattern(const MimeDatabase& database, const std::string& pattern) {
  for (const ContentType& type : ContentTypes()) {
    for (const char* own : type.patterns) {
      if (SameHexText(pattern, own)) return MimeTypeNamed(database, type.mimeTypes.front());
    }
  }
  return NoMimeType;
}

ContentKinds KindsOfContentFilter(const MimeDatabase& database) {
  ContentKinds kinds;
  for (const std::string& entry : SeekpaneState.FilterList) {
    if (entry.empty()) continue;
    const std::string known = IsMimeEntry(entry) ? KnownMimeEntry(entry) : std::string();
    const bool family = known.size() > 2 && known.compare(known.size() - 2, 2, "/*") == 0;
    const uint32_t type = !IsMimeEntry(entry) ? KindOfPattern(database, entry)
                          : family            ? NoMimeType
                                              : MimeTypeNamed(database, known);
    if (family)
      kinds.families.push_back(known.substr(0, known.size() - 1));
    else if (type == NoMimeType)
      kinds.unknown = true;
    else
      kinds.types.push_back(type);
  }
  return kinds;
}

bool IsOfKinds(const MimeDatabase& database, uint32_t type, const ContentKinds& kinds) {
  for (const uint32_t kind : kinds.types) {
    if (IsMimeTypeWithin(database, type, kind)) return true;
  }
  const std::string& name = database.typeNames[type];
  for (const std::string& family : kinds.families) {
    if (name.compare(0, family.size(), family) == 0) return true;
  }
  return false;
}

// The type of a file's icon: its name's, unless a content filter listed it
// and the name says another kind than the content has, where the content's
// kind, when the filter names one alone, stands in; else none.
uint32_t IconTypeOfFile(const MimeDatabase& database, const std::string& name) {
  const uint32_t byName = MimeTypeOfNameAlone(database, name);
  if (SeekpaneState.FilterKind != ByContent) return byName;
  const ContentKinds kinds = KindsOfContentFilter(database);
  if (IsOfKinds(database, byName, kinds)) return byName;
  const bool oneKind = !kinds.unknown && kinds.families.empty() && kinds.types.size() == 1;
  return oneKind ? kinds.types.front() : NoMimeType;
}

}  // namespace

std::string IconKeyOfItem(const std::string& item) {
  if (IsPlaceEntry(item)) return PlaceEntryIconKey(item);
  if (IsFolderItem(item)) {
    const std::string name = InnerName(item);
    if (name.size() != 2 || name[1] != ':') return "folder";
    return HostFormOf(name + "\\") == "/" ? "place:filesystem" : "place:drive";
  }
  std::string byContent;
  if (SeekpaneState.DesktopLook && ContentIconKey(item, byContent)) return byContent;
  const MimeDatabase& database = MimeTypesInForce();
  if (database.typeNames.empty()) return "file";
  const uint32_t type = IconTypeOfFile(database, item);
  return type == NoMimeType ? std::string("file") : "mime:" + database.typeNames[type];
}
