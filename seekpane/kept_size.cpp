/*
 * Remembers the desktop look's window size as text such as "640x480" in the settings. KeptLookSize
 * comes first, NoteLookSize follows each resize, and KeepLookSize writes the last size noted.
 */
#include "seekpane/kept_size.h"

#include <cstdio>
#include <string>

#include "platform/form/form_runtime.h"
#include "platform/form/settings.h"
#include "seekpane/form.h"
#include "seekpane/opening_hooks.h"
#include "seekpane/seekpane.h"

namespace {

// Smaller than this is no size a user gave the window to work in.
constexpr double SmallestKept = 200;

double notedWidth = 0, notedHeight = 0;

// Two groups, so a SizeKeptAs of "desktop" cannot collide with the program's own entry.
const char* GroupOfKey() { return SizeKeptAs.empty() ? "sizeOfProgram" : "size"; }
std::string KeyOfSize() { return SizeKeptAs.empty() ? std::string("desktop") : SizeKeptAs; }

}  // namespace

bool KeptLookSize(double& width, double& height) {
  // A size noted for an earlier window must not be kept for this one.
  notedWidth = notedHeight = 0;
  const std::string kept = KeptSetting(GroupOfKey(), KeyOfSize());
  int w = 0, h = 0;
  // "640" alone fills one number and fails, leaving width and height untouched.
  if (std::sscanf(kept.c_str(), "%dx%d", &w, &h) != 2 || w < SmallestKept || h < SmallestKept)
    return false;
  width = w;
  height = h;
  return true;
}

void NoteLookSize() {
  if (!SeekpaneState.DesktopLook || Seekpane == nullptr) return;
  notedWidth = FormWidth(Seekpane);
  notedHeight = FormHeight(Seekpane);
}

void KeepLookSize() {
  if (!SeekpaneState.DesktopLook || notedWidth < SmallestKept || notedHeight < SmallestKept) return;
  KeepSetting(GroupOfKey(), KeyOfSize(),
              std::to_string(static_cast<int>(notedWidth)) + "x" +
                  std::to_string(static_cast<int>(notedHeight)));
}
