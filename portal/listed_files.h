#pragma once

#include <string>
#include <vector>

#include "platform/bus/portal_bus.h"

// What a portal filter lists, in the dialogue's terms: the known types its
// MIME types name (told by their first bytes), or else the extensions of its
// "*.ext" globs; both empty lists all files.
struct ListedFiles {
  std::vector<std::string> types;
  std::vector<std::string> extensions;
};

ListedFiles ListedFilesOf(const PortalFilter& filter);

// The extension a glob asks for: "*.wav" and "*.[wW][aA][vV]" give "wav";
// empty for any other glob.
std::string ExtensionOfGlob(const std::string& glob);
