#pragma once

#include <cstdint>

// Forms shown from now on are transient for this window of another program,
// by its X11 window id (0: none), so that the window manager keeps them above
// it. Needs the application object; ignored where windows are not X11 ones.
void SetForeignOwner(uint64_t windowId);
