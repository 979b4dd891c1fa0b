#pragma once

#include <string>
#include <vector>

#include <seekpane/dialogue.h>

#include "platform/bus/portal_bus.h"

// What a portal filter lists, in the dialogue's terms: the MIME types and
// families of its MIME rules that the shared MIME database knows, as it names
// them (each file told by its first bytes), or else the extensions of its
// "*.ext" globs; both empty lists all files. A filter whose MIME rules are
// all unknown lists no file, and unknown says why.
struct ListedFiles {
  std::vector<std::string> types;
  std::vector<std::string> extensions;
  std::string unknown;
};

// An extension no file name ends with, since no name holds a '/': the filter
// lists no file.
constexpr const char* NoFileExtension = "/";

ListedFiles ListedFilesOf(const PortalFilter& filter);

// The filters as the drop-down offers them, in the same order, each listing
// what ListedFilesOf says under the caller's name. A name of blanks only
// shows the filter's rules instead, and a name an earlier filter shows gets
// " (2)", " (3)": the drop-down needs a name for each and tells them apart.
std::vector<seekpane::NamedFilter> NamedFiltersOf(const std::vector<PortalFilter>& filters);

// The extension a glob asks for: "*.wav" and "*.[wW][aA][vV]" give "wav";
// empty for any other glob.
std::string ExtensionOfGlob(const std::string& glob);
