#include "platform/form/foreign_owner.h"

// Windows has one window system, its own.
void PreferWindowSystem(WindowSystem) {}
