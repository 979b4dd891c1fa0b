#pragma once

#include "platform/bus/portal_bus.h"

// The backend's own logic: each call is checked, then shown at once beside the
// dialogues already open, up to a limit; a closed request is answered as
// cancelled and ends its own dialogue only.
void CallArrived(const PortalCall& call);
void RequestClosed(uint64_t id);
