/*
 * Works out which of the asked names a folder holds and under which names the files are to be
 * answered. It never reads the disk itself: what it knows of the folder comes through the caller's
 * look-up, and an Unknown from that ends the work at once. Nothing is created or reserved here.
 */
#include "portal/saved_names.h"

#include <unordered_set>

namespace {

// So many numbered names taken means something other than a full folder.
constexpr unsigned MostNumbers = 100000;

}  // namespace

std::string NumberedName(const std::string& name, unsigned number) {
  const std::string mark = " (" + std::to_string(number) + ")";
  const size_t dot = name.find_last_of('.');
  // "archive.tar.gz" with 1 becomes "archive.tar (1).gz", and "notes." becomes "notes. (1)".
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return name + mark;
  return name.substr(0, dot) + mark + name.substr(dot);
}

ExistingNames ExistingNamesOf(const std::vector<std::string>& names, const NameLookUp& lookUp) {
  ExistingNames existing;
  std::unordered_set<std::string> seen;
  for (const std::string& name : names) {
    // A name asked twice is looked up and listed once.
    if (!seen.insert(name).second) continue;
    const NameState state = lookUp(name);
    // One name told nothing of is enough to go back; the rest would wait too.
    if (state == NameState::Unknown) {
      existing.unknown = true;
      return existing;
    }
    if (state == NameState::File || state == NameState::Folder) existing.names.push_back(name);
  }
  return existing;
}

std::optional<std::vector<std::string>> AnsweredNames(const std::vector<std::string>& names,
                                                      bool replaceFiles, const NameLookUp& lookUp) {
  std::vector<std::string> answered;
  std::unordered_set<std::string> taken;
  for (const std::string& name : names) {
    const NameState state = lookUp(name);
    if (state == NameState::Unknown) return std::nullopt;
    const bool keeps = state == NameState::Free || (replaceFiles && state == NameState::File);
    // The look-up still calls a name free after it was answered, as no file is written yet, so
    // taken has to remember it: "a.txt" asked twice in an empty folder gives "a.txt" and "a
    // (1).txt".
    if (keeps && !taken.contains(name)) {
      answered.push_back(name);
      taken.insert(name);
      continue;
    }
    std::optional<std::string> free;
    for (unsigned number = 1; number <= MostNumbers && !free; ++number) {
      const std::string numbered = NumberedName(name, number);
      if (taken.contains(numbered)) continue;
      const NameState numberedState = lookUp(numbered);
      if (numberedState == NameState::Unknown) return std::nullopt;
      if (numberedState == NameState::Free) free = numbered;
    }
    // Running out of numbers ends as a failed look-up does, with no partial list.
    if (!free) return std::nullopt;
    answered.push_back(*free);
    taken.insert(*free);
  }
  return answered;
}
