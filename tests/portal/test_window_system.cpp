/*
 * Checks what PreferWindowSystem leaves in QT_QPA_PLATFORM for a parent's window system and the
 * displays of the session. Each case sets the three variables, makes the call and reads the result
 * back from the environment of the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/form/foreign_owner.h"

namespace {

// nullptr: unset.
void SetOrUnset(const char* name, const char* value) {
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
}

// A missing variable gets a text of its own, which tells it from an empty one and keeps a null
// pointer out of std::string.
std::string ValueOf(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "(unset)" : value;
}

}  // namespace

// The dialogue takes its parent's window system only where the session has
// that display, and never over a platform the user named.
TEST(WindowSystem, FollowsTheParentsWhereTheSessionHasIt) {
  // An empty platform counts as none named, and an empty WAYLAND_DISPLAY as no display. The
  // parent's system comes first and the other stays behind it as a fallback.
  const struct {
    const char* platform;
    const char* wayland;
    const char* x11;
    WindowSystem parent;
    std::string chosen;
  } cases[] = {
      {nullptr, "wayland-0", ":1", WindowSystem::Wayland, "wayland;xcb"},
      {"", "wayland-0", nullptr, WindowSystem::Wayland, "wayland;xcb"},
      {nullptr, "wayland-0", ":1", WindowSystem::X11, "xcb;wayland"},
      {"offscreen", "wayland-0", ":1", WindowSystem::Wayland, "offscreen"},
      {"xcb", "wayland-0", ":1", WindowSystem::Wayland, "xcb"},
      {nullptr, nullptr, ":1", WindowSystem::Wayland, "(unset)"},
      {nullptr, "", ":1", WindowSystem::Wayland, "(unset)"},
      {nullptr, "wayland-0", nullptr, WindowSystem::X11, "(unset)"},
  };
  for (const auto& each : cases) {
    // Written anew for each case, because the value the previous call left would otherwise pass
    // for the user's choice.
    SetOrUnset("QT_QPA_PLATFORM", each.platform);
    SetOrUnset("WAYLAND_DISPLAY", each.wayland);
    SetOrUnset("DISPLAY", each.x11);
    PreferWindowSystem(each.parent);
    EXPECT_EQ(ValueOf("QT_QPA_PLATFORM"), each.chosen)
        << (each.platform ? each.platform : "(unset)") << " "
        << (each.wayland ? each.wayland : "(unset)") << " " << (each.x11 ? each.x11 : "(unset)");
  }
}
