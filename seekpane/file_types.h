#pragma once

#include <cstdint>
#include <string>

// The named filters the user chooses among: SeekpaneState.FilterChoices, the
// one shown at SeekpaneState.FilterIndex.

// Puts the filter to show first in force and, with two or more, fills and
// shows the file-type drop-down. Open and Save only; others list as set.
void ShowFileTypes(int32_t kind);

// The extension Save adds: the shown filter's own, else SeekpaneState's.
std::string DefaultExtensionShown();
