#include "platform/form/qt/wayland_parent.h"

// Windows has no Wayland display to show on.
ImportedParent* ImportWaylandParent(const std::string&, std::string& problem) {
  problem = "the dialogue is no Wayland client";
  return nullptr;
}

bool SetWaylandParentOf(ImportedParent*, QWindow*) { return false; }

void ReleaseWaylandParent(ImportedParent*) {}
