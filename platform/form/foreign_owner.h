#pragma once

#include <cstdint>
#include <string>

// Forms shown from now on are transient for this window of another program,
// by its X11 window id (0: none), so that the window manager keeps them above
// it; modal to it, or, with modal false, only kept above it. Needs the
// application object; ignored where windows are not X11 ones. False when the
// id names no window of the display: the forms then have no owner.
bool SetForeignOwner(uint64_t windowId, bool modal = true);

// The same for a toplevel another program exported on the Wayland display
// through xdg-foreign, by its handle: the forms' toplevels become its
// children. Empty when they will be; else why not (the application is no
// Wayland client, the compositor cannot import windows or knows none by that
// handle), and the forms have no owner, modal or not as asked.
std::string SetForeignWaylandOwner(const std::string& handle, bool modal = true);

enum class WindowSystem { X11, Wayland };

// Before the application starts: it shows its windows on this system when the
// session has its display and no platform is named, so that a foreign owner
// of that system can be used; else on the other one.
void PreferWindowSystem(WindowSystem system);
