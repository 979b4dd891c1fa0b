#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// SaveFiles' names in the folder the user chose, which may hold some of them
// already.

// name with " (number)" before its extension, the part from its last dot: a
// dot that starts the name (a hidden one) or ends it starts no extension.
// "notes.txt", 2: "notes (2).txt"; ".profile", 1: ".profile (1)".
std::string NumberedName(const std::string& name, unsigned number);

// What a name is in the folder; Unknown when its look-up did not answer or
// failed, so that nothing is known of it.
enum class NameState { Free, File, Folder, Unknown };
using NameLookUp = std::function<NameState(const std::string& name)>;

struct ExistingNames {
  std::vector<std::string> names;  // the names asked that the folder holds, in order
  bool unknown = false;            // a look-up told nothing: the look-ups stopped there
};

ExistingNames ExistingNamesOf(const std::vector<std::string>& names, const NameLookUp& lookUp);

// What to answer, in the order asked: each name as it is, or numbered with
// the first number whose name is free in the folder and not answered
// already. Numbered are the names the folder holds (with replaceFiles, only
// those of folders, which no saved file replaces) and a name asked twice.
// Nothing when a look-up told nothing.
std::optional<std::vector<std::string>> AnsweredNames(const std::vector<std::string>& names,
                                                      bool replaceFiles, const NameLookUp& lookUp);
