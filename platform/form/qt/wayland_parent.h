#pragma once

#include <string>

class QWindow;

// A toplevel of another program on the Wayland display the application shows
// on, imported through xdg-foreign by the handle that program exported.
struct ImportedParent;

// The toplevel of that handle, or nullptr with the reason in problem: the
// application is no Wayland client, the compositor has no importer, or it
// knows no window by that handle.
ImportedParent* ImportWaylandParent(const std::string& handle, std::string& problem);

// Makes the toplevel of window, shown and so given its role, a child of the
// imported one, so that the compositor keeps it above that window. False when
// window has no Wayland surface.
bool SetWaylandParentOf(ImportedParent* parent, QWindow* window);

// Ends the import: windows it parented lose that parent.
void ReleaseWaylandParent(ImportedParent* parent);
