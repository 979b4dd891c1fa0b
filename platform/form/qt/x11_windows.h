#pragma once

#include <cstdint>

// Whether the X11 display the application shows on has a window of this id;
// true where it does not show on X11, as nothing there can be asked.
bool X11WindowExists(uint64_t windowId);
