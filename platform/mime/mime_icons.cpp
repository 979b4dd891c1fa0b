/*
 * Builds the list of theme icon names for a MIME type, and answers two questions from globs alone:
 * which type a name suggests and which extension a type goes by. The icon lists grow through
 * AddOnce, so a name reached by two routes keeps its earlier, more fitting place. A name the
 * database knows is turned into its type index and its parents are walked; another name gets only
 * what its own spelling yields.
 */
#include "platform/mime/mime_icons.h"

#include <algorithm>

#include "platform/mime/mime_verdict.h"

namespace {

void AddOnce(std::vector<std::string>& names, std::string name) {
  // An empty name stands for no icon found, so callers may pass it on without a test.
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(std::move(name));
}

std::string DashedName(std::string_view typeName) {
  std::string name(typeName);
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

std::string MediaGenericName(std::string_view typeName) {
  const size_t slash = typeName.find('/');
  // Without a media part there is nothing to build on: "/png" and "png" give an empty name, while
  // "image/png" gives "image-x-generic".
  if (slash == 0 || slash == std::string_view::npos) return {};
  return std::string(typeName.substr(0, slash)) + "-x-generic";
}

std::string IconAt(const MimeDatabase& database, const std::vector<uint32_t>& byType,
                   uint32_t type) {
  return type < byType.size() && byType[type] != NoMimeIcon ? database.iconNames[byType[type]]
                                                            : std::string();
}

void AddTypeIcons(const MimeDatabase& database, uint32_t type, std::vector<std::string>& names) {
  const std::string& typeName = database.typeNames[type];
  const std::string own = IconAt(database, database.ownIcons, type);
  AddOnce(names, own.empty() ? DashedName(typeName) : own);
  const std::string generic = IconAt(database, database.genericIcons, type);
  AddOnce(names, generic.empty() ? MediaGenericName(typeName) : generic);
}

// Each type it is a sub-class of, nearest first, each once.
void AddParentIcons(const MimeDatabase& database, uint32_t type, std::vector<char>& visited,
                    std::vector<std::string>& names) {
  std::vector<uint32_t> next = database.parents[type];
  // Breadth first: next is the queue and grows while it is walked, so it is read by index; an
  // insert may move its storage and would leave iterators dangling.
  for (size_t at = 0; at < next.size(); ++at) {
    const uint32_t parent = next[at];
    // A parent shared by two branches, or a cycle, is met again here. The caller marks the
    // starting type, so a cycle does not add it as its own parent.
    if (visited[parent] != 0) continue;
    visited[parent] = 1;
    AddTypeIcons(database, parent, names);
    next.insert(next.end(), database.parents[parent].begin(), database.parents[parent].end());
  }
}

bool IsTextName(std::string_view typeName) {
  return typeName.size() > 5 && typeName.substr(0, 5) == "text/";
}

}  // namespace

std::vector<std::string> MimeIconNames(const MimeDatabase& database, uint32_t type) {
  if (type >= database.typeNames.size()) return {"application-x-generic"};
  std::vector<std::string> names;
  AddTypeIcons(database, type, names);
  std::vector<char> visited(database.typeNames.size(), 0);
  visited[type] = 1;
  AddParentIcons(database, type, visited, names);
  AddOnce(names, database.textual[type] != 0 ? "text-x-generic" : "application-x-generic");
  return names;
}

std::vector<std::string> MimeIconNamesOfName(const MimeDatabase* database,
                                             std::string_view typeName) {
  if (database != nullptr) {
    const uint32_t type = MimeTypeNamed(*database, typeName);
    if (type != NoMimeType) return MimeIconNames(*database, type);
  }
  std::vector<std::string> names;
  if (typeName.find('/') != std::string_view::npos) AddOnce(names, DashedName(typeName));
  AddOnce(names, MediaGenericName(typeName));
  AddOnce(names, IsTextName(typeName) ? "text-x-generic" : "application-x-generic");
  return names;
}

uint32_t MimeTypeOfNameAlone(const MimeDatabase& database, std::string_view name) {
  return NameVerdictsOf(database, name).asOther;
}

std::string MimeTypeExtension(const MimeDatabase& database, uint32_t type) {
  const MimeGlob* best = nullptr;
  for (const MimeGlob& glob : database.suffixGlobs) {
    // The globs stand sorted by suffix, so order has to settle equal weights: with ".jpe" at order
    // 12 and ".jpg" at 10, both of weight 50, ".jpg" wins.
    if (glob.type == type && (best == nullptr || glob.weight > best->weight ||
                              (glob.weight == best->weight && glob.order < best->order)))
      best = &glob;
  }
  return best == nullptr ? std::string() : best->pattern;
}
