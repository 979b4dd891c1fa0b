#pragma once

#include <string>

#include "platform/form/qt/loaded_forms.h"

// A text box that presents paths in the user's form (see PresentPaths): the
// handlers' text is held apart from what the box shows.

void PresentPathsIn(RuntimeControl& box, PathShown shown, PathRead read);
// The handlers' text of a presenting box is set: shown, and Change raised
// when it differs from the one held.
void SetHeldText(RuntimeControl& box, const std::string& text);
