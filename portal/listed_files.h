#pragma once

#include <string>
#include <vector>

#include <seekpane/dialogue.h>

#include "platform/bus/portal_bus.h"

// What a portal filter lists, in the dialogue's terms: the known types its
// MIME types name (told by their first bytes), or else the extensions of its
// "*.ext" globs; both empty lists all files.
struct ListedFiles {
  std::vector<std::string> types;
  std::vector<std::string> extensions;
};

ListedFiles ListedFilesOf(const PortalFilter& filter);

// The filters as the drop-down offers them, in the same order, each listing
// what ListedFilesOf says under the caller's name. A name of blanks only
// shows the filter's rules instead, and a name an earlier filter shows gets
// " (2)", " (3)": the drop-down needs a name for each and tells them apart.
std::vector<seekpane::NamedFilter> NamedFiltersOf(const std::vector<PortalFilter>& filters);

// The extension a glob asks for: "*.wav" and "*.[wW][aA][vV]" give "wav";
// empty for any other glob.
std::string ExtensionOfGlob(const std::string& glob);
