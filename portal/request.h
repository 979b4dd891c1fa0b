#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <seekpane/dialogue.h>

#include "platform/bus/portal_bus.h"

enum class ChooserKind { Open, Save, Folder };

// One dialogue as a portal call asks for it, checked and in the dialogue's
// terms.
struct ChooserRequest {
  ChooserKind kind = ChooserKind::Open;
  std::string title;         // empty: the usual caption
  std::string acceptLabel;   // without its mnemonic underscore; empty: the usual one
  uint64_t ownerWindow = 0;  // an X11 window of the caller; 0: none
  std::string waylandOwner;  // the handle a Wayland caller exported its window under; empty: none
  bool modal = true;         // false: kept above the caller's window, not modal to it
  std::string startFolder;   // host path; empty: where its program last chose
  std::string startName;     // Save: into the name box
  bool multiple = false;     // Open: several files
  // The filters the user chooses among, in the caller's order, under names
  // the drop-down can show; initialFilter is the one shown first.
  std::vector<seekpane::NamedFilter> filters;
  size_t initialFilter = 0;
  // The same filters exactly as the caller gave them: the one shown when the
  // user accepted is answered as current_filter.
  std::vector<PortalFilter> callerFilters;
  std::vector<PortalChoice> choices;  // each answered with its default
  std::vector<std::string> names;     // SaveFiles: one file each in the chosen folder
  // The caller's app_id, whose folders and dialogue size are kept apart from
  // other programs'; every program outside a sandbox has the empty one.
  std::string appId;
  bool saves = false;  // SaveFile and SaveFiles: it starts where the program last saved
};

// A label with GTK's mnemonic underscore ("_Encoding") as Qt marks it
// ("&Encoding"): "__" is an underscore, "&" is itself.
std::string QtMnemonicOf(const std::string& label);

// The request of a call, or nothing with the fault in problem.
std::optional<ChooserRequest> RequestOf(const PortalCall& call, std::string& problem);

// The start path the dialogue takes: the folder with a final slash, then the name.
std::string StartPathOf(const ChooserRequest& request, const std::string& defaultFolder);

// "_Open" shows "Open"; "__" is an underscore.
std::string WithoutMnemonic(const std::string& label);
