/*
 * Accepts every window id, as no X11 display is asked here.
 */
#include "platform/form/qt/x11_windows.h"

bool X11WindowExists(uint64_t) { return true; }
