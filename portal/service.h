#pragma once

#include "platform/bus/portal_bus.h"

// The backend's own logic: calls are checked, then shown one at a time in the
// order they came; a closed request is answered as cancelled.
void CallArrived(const PortalCall& call);
void RequestClosed(uint64_t id);
