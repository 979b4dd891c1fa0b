/*
 * Merges the parsed mime/ folders into one MimeDatabase and answers questions about type names and
 * ancestry. MergeMimeFolders has TypeIds hand out ids while rules, globs, icons and parents are
 * added, the most important folder first; it then builds the name index, sizes the tables kept by
 * type, sorts, and derives the textual and refinable flags. That order matters, because new ids
 * may appear until NameAll has run and the flags need the finished parents. Ids index typeNames,
 * and the ancestry functions follow the stored parents plus the implied text/plain and
 * application/octet-stream.
 */
#include "platform/mime/mime_database.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/mime/mime_files.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

// Accepts "*.png" and "*.tar.gz", but neither "*." nor "*.p[ck]": after the first star there may
// be no further wildcard.
bool IsSuffixGlob(const std::string& pattern) {
  return pattern.size() > 2 && pattern[0] == '*' && pattern[1] == '.' &&
         pattern.find_first_of("*?[", 1) == std::string::npos;
}

// Gives the types ids as the folders name them, aliases resolved.
class TypeIds {
 public:
  TypeIds(const std::vector<MimeFolderFiles>& folders, MimeDatabase& database)
      : database_(database) {
    for (const MimeFolderFiles& folder : folders) {
      // emplace keeps an entry that is already there, so the first folder to name an alias
      // decides. All aliases are gathered before any id is given, or an alias could get an id of
      // its own.
      for (const auto& [alias, type] : folder.aliases) aliases_.emplace(Lowered(alias), type);
    }
  }
  // Gives the id of a name, making one at first sight. Case is ignored in the lookup, while
  // typeNames keeps the first spelling met. An alias is resolved by one step: if a stands for b
  // and b for c, a gives the id of b.
  uint32_t operator()(const std::string& name) {
    std::string key = Lowered(name);
    const std::string* spelled = &name;
    if (const auto alias = aliases_.find(key); alias != aliases_.end()) {
      spelled = &alias->second;
      key = Lowered(alias->second);
    }
    // The size before the insertion becomes the new id, which is also the index at which typeNames
    // receives the name; the two must grow together.
    const auto [found, added] = ids_.emplace(key, static_cast<uint32_t>(ids_.size()));
    if (added) database_.typeNames.push_back(*spelled);
    return found->second;
  }
  // Aliases go first because resolving one may create a type, which the second loop then has to
  // list. Where an alias and a type share a name, sorting puts the lower id in front and unique
  // keeps that one.
  void NameAll() {
    for (const auto& [alias, type] : aliases_) database_.names.emplace_back(alias, (*this)(type));
    for (const auto& [name, id] : ids_) database_.names.emplace_back(name, id);
    std::sort(database_.names.begin(), database_.names.end());
    database_.names.erase(
        std::unique(database_.names.begin(), database_.names.end(),
                    [](const auto& a, const auto& b) { return a.first == b.first; }),
        database_.names.end());
  }

 private:
  MimeDatabase& database_;
  std::map<std::string, std::string> aliases_;  // the most important folder's alias first
  std::map<std::string, uint32_t> ids_;
};

void AddRules(const MimeFolderFiles& folder, const std::set<uint32_t>& replaced, TypeIds& ids,
              MimeDatabase& database) {
  // The folder's value bytes are copied as one block, so adding its old end to valueAt is enough
  // to keep the tests pointing at their bytes.
  const uint32_t valueBase = static_cast<uint32_t>(database.values.size());
  database.values.insert(database.values.end(), folder.values.begin(), folder.values.end());
  for (const MimeFolderFiles::Rule& rule : folder.rules) {
    const uint32_t type = ids(rule.type);
    if (replaced.count(type) != 0) continue;
    // The subtraction may wrap below zero, and the later unsigned additions wrap back. With 10
    // tests present and a rule at 25 to 28, the base stands for -15, so the rule lands at 10 to 13
    // and a subtreeEnd of 28 becomes 13.
    const uint32_t testBase = static_cast<uint32_t>(database.tests.size()) - rule.firstTest;
    for (uint32_t index = rule.firstTest; index < rule.endTest; ++index) {
      MagicTest test = folder.tests[index];
      test.valueAt += valueBase;
      test.subtreeEnd += testBase;
      database.tests.push_back(test);
    }
    database.rules.push_back(
        {rule.priority, type, rule.firstTest + testBase, rule.endTest + testBase, rule.extent});
  }
}

void AddGlobs(const MimeFolderFiles& folder, const std::set<uint32_t>& replaced, TypeIds& ids,
              MimeDatabase& database) {
  for (const MimeFolderFiles::Glob& glob : folder.globs) {
    const uint32_t type = ids(glob.type);
    if (replaced.count(type) != 0) continue;
    // Counted over both lists, so the order in which globs were added is still known after they
    // are split and sorted.
    const auto order =
        static_cast<uint32_t>(database.suffixGlobs.size() + database.otherGlobs.size());
    MimeGlob kept{glob.pattern, glob.weight, type, glob.caseSensitive, order};
    if (!glob.caseSensitive && IsSuffixGlob(glob.pattern)) {
      // Drops the star and keeps the dot: "*.png" is stored as ".png".
      kept.pattern.erase(0, 1);
      database.suffixGlobs.push_back(std::move(kept));
    } else {
      database.otherGlobs.push_back(std::move(kept));
    }
  }
}

// A folder's rules (or globs) of a type replace those of the less important
// folders, which come later.
template <typename Add, typename TypesOf>
void AddReplacing(const std::vector<MimeFolderFiles>& folders, TypeIds& ids, MimeDatabase& database,
                  Add add, TypesOf typesOf) {
  std::set<uint32_t> replaced;
  for (const MimeFolderFiles& folder : folders) {
    add(folder, replaced, ids, database);
    // Marked after the folder has been added, so several rules or globs of one type within the
    // same folder all stay.
    for (const std::string& name : typesOf(folder)) replaced.insert(ids(name));
  }
}

// The noMagic types count as well: such a folder removes the type's rules of less important
// folders without giving any itself.
std::vector<std::string> RuleTypes(const MimeFolderFiles& folder) {
  std::vector<std::string> types = folder.noMagic;
  for (const MimeFolderFiles::Rule& rule : folder.rules) types.push_back(rule.type);
  return types;
}

std::vector<std::string> GlobTypes(const MimeFolderFiles& folder) {
  std::vector<std::string> types = folder.noGlobs;
  for (const MimeFolderFiles::Glob& glob : folder.globs) types.push_back(glob.type);
  return types;
}

// Parents from all folders are joined, unlike rules and globs, where one folder replaces another.
// The links are collected first because ids() may add types, and the parents table is sized once
// those ids exist.
void AddParents(const std::vector<MimeFolderFiles>& folders, TypeIds& ids, MimeDatabase& database) {
  std::vector<std::pair<uint32_t, uint32_t>> links;
  for (const MimeFolderFiles& folder : folders) {
    for (const auto& [type, parent] : folder.subclasses) links.emplace_back(ids(type), ids(parent));
  }
  // Asking for both ids here creates the types even if no folder names them, so the implied
  // ancestors exist in any merged database.
  database.textPlain = ids("text/plain");
  database.octetStream = ids("application/octet-stream");
  database.parents.resize(database.typeNames.size());
  for (const auto& [type, parent] : links) {
    std::vector<uint32_t>& parents = database.parents[type];
    if (type != parent && std::find(parents.begin(), parents.end(), parent) == parents.end())
      parents.push_back(parent);
  }
}

// A folder's icon of a type replaces those of the less important folders;
// names are kept once, as few are shared by many types.
void AddIcons(const std::vector<MimeFolderFiles>& folders, TypeIds& ids, MimeDatabase& database) {
  std::map<std::string, uint32_t> numbers;
  const auto give = [&](std::vector<uint32_t>& byType, const std::string& type,
                        const std::string& icon) {
    const uint32_t id = ids(type);
    if (id >= byType.size()) byType.resize(id + 1, NoMimeIcon);
    // An icon that is already set came from a more important folder or an earlier line, and stays.
    if (byType[id] != NoMimeIcon) return;
    const auto [found, added] = numbers.emplace(icon, static_cast<uint32_t>(numbers.size()));
    if (added) database.iconNames.push_back(icon);
    byType[id] = found->second;
  };
  for (const MimeFolderFiles& folder : folders) {
    for (const auto& [type, icon] : folder.icons) give(database.ownIcons, type, icon);
    for (const auto& [type, icon] : folder.genericIcons) give(database.genericIcons, type, icon);
  }
}

// Through the sub-classes, from a text/* type to text/plain and from every
// type but inode/* ones to application/octet-stream, each type once.
bool Within(const MimeDatabase& database, uint32_t type, uint32_t ancestor,
            std::vector<char>& visited) {
  if (type == ancestor) return true;
  // A visited type has been searched or is being searched, so stopping here loses no path and ends
  // loops among the sub-classes.
  if (type >= database.parents.size() || visited[type] != 0) return false;
  visited[type] = 1;
  for (const uint32_t parent : database.parents[type]) {
    if (Within(database, parent, ancestor, visited)) return true;
  }
  if (type != database.textPlain && IsTextMimeType(database, type) &&
      Within(database, database.textPlain, ancestor, visited))
    return true;
  return type != database.octetStream && !IsInodeMimeType(database, type) &&
         Within(database, database.octetStream, ancestor, visited);
}

// Needs the final type count and parents. A type is refinable when a type with a glob lies below
// it: a glob for a sub-class of application/xml marks application/xml and
// application/octet-stream, but not the sub-class on that account.
void DeriveKinds(MimeDatabase& database) {
  const size_t count = database.typeNames.size();
  database.textual.assign(count, 0);
  for (uint32_t type = 0; type < count; ++type)
    database.textual[type] = IsMimeTypeWithin(database, type, database.textPlain) ? 1 : 0;
  database.refinable.assign(count, 0);
  for (const auto* globs : {&database.suffixGlobs, &database.otherGlobs}) {
    for (const MimeGlob& glob : *globs) MarkAncestors(database, glob.type, database.refinable);
  }
}

}  // namespace

MimeDatabase MergeMimeFolders(const std::vector<MimeFolderFiles>& folders) {
  MimeDatabase database;
  TypeIds ids(folders, database);
  AddReplacing(folders, ids, database, AddRules, RuleTypes);
  AddReplacing(folders, ids, database, AddGlobs, GlobTypes);
  AddIcons(folders, ids, database);
  AddParents(folders, ids, database);
  ids.NameAll();
  // NameAll may have added types that only aliases mention, so the tables indexed by type are
  // brought up to the final count.
  database.parents.resize(database.typeNames.size());
  database.ownIcons.resize(database.typeNames.size(), NoMimeIcon);
  database.genericIcons.resize(database.typeNames.size(), NoMimeIcon);
  // Stable, so rules of equal priority stay in folder order, the most important first.
  std::stable_sort(database.rules.begin(), database.rules.end(),
                   [](const MagicRule& a, const MagicRule& b) { return a.priority > b.priority; });
  // Equal suffixes end up side by side, still in the order they were added.
  std::stable_sort(database.suffixGlobs.begin(), database.suffixGlobs.end(),
                   [](const MimeGlob& a, const MimeGlob& b) { return a.pattern < b.pattern; });
  DeriveKinds(database);
  return database;
}

// A binary search of names, which must be sorted and in lower case. Aliases are in the list too
// and give the id of the type they stand for.
uint32_t MimeTypeNamed(const MimeDatabase& database, std::string_view name) {
  const std::string key = Lowered(name);
  const auto found =
      std::lower_bound(database.names.begin(), database.names.end(), key,
                       [](const std::pair<std::string, uint32_t>& entry,
                          const std::string& wanted) { return entry.first < wanted; });
  return found != database.names.end() && found->first == key ? found->second : NoMimeType;
}

// Indexes typeNames directly, so type must be a valid id. A bare "text/" does not count, as
// something has to follow the slash.
bool IsTextMimeType(const MimeDatabase& database, uint32_t type) {
  const std::string& name = database.typeNames[type];
  return name.size() > 5 && Lowered(name.substr(0, 5)) == "text/";
}

bool IsInodeMimeType(const MimeDatabase& database, uint32_t type) {
  const std::string& name = database.typeNames[type];
  return name.size() > 6 && Lowered(name.substr(0, 6)) == "inode/";
}

// Sets a mark on each ancestor of type, and on type itself just when a loop leads back to it.
// marks needs one entry for each type. A marked ancestor is not climbed again, so marks may be
// carried from call to call, but a mark set by other means would hide the ancestors above it.
void MarkAncestors(const MimeDatabase& database, uint32_t type, std::vector<char>& marks) {
  const auto up = [&](uint32_t ancestor) {
    if (marks[ancestor] != 0) return;
    marks[ancestor] = 1;
    MarkAncestors(database, ancestor, marks);
  };
  for (const uint32_t parent : database.parents[type]) up(parent);
  if (type != database.textPlain && IsTextMimeType(database, type)) up(database.textPlain);
  if (type != database.octetStream && !IsInodeMimeType(database, type)) up(database.octetStream);
}

// A type counts as within itself. An id out of range gives false, even when both ids are equal.
bool IsMimeTypeWithin(const MimeDatabase& database, uint32_t type, uint32_t ancestor) {
  if (type >= database.typeNames.size()) return false;
  std::vector<char> visited(database.typeNames.size(), 0);
  return Within(database, type, ancestor, visited);
}
