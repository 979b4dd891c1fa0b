#pragma once

#include <cstdint>

// Forms shown from now on are transient for this window of another program,
// by its X11 window id (0: none), so that the window manager keeps them above
// it; modal to it, or, with modal false, only kept above it. Needs the
// application object; ignored where windows are not X11 ones. False when the
// id names no window of the display: the forms then have no owner.
bool SetForeignOwner(uint64_t windowId, bool modal = true);
