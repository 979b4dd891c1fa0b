/*
 * Puts the asked window system first and the other as fallback in QT_QPA_PLATFORM, unless that is
 * already set or the asked system's display variable is missing or empty; it must run before the
 * Qt application is made.
 */
#include <cstdlib>

#include "platform/form/foreign_owner.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void PreferWindowSystem(WindowSystem system) {
  if (IsSet("QT_QPA_PLATFORM")) return;
  const bool wayland = system == WindowSystem::Wayland;
  if (!IsSet(wayland ? "WAYLAND_DISPLAY" : "DISPLAY")) return;
  setenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb" : "xcb;wayland", 1);
}
