#pragma once

#include <string>

// What OpenSeekpane shares with the layer over it (seekpane/dialogue.h), beyond
// SeekpaneState.

// The caption the openings show in place of their kind's own ("Open...",
// "Save...", "Choose Folder..."); a listing's progress caption gives way to it
// again. Empty: the kind's own.
extern std::string CaptionInPlaceOfKind;

// The key the desktop look's size is kept under; empty: the program's one.
extern std::string SizeKeptAs;

// True from the moment OpenSeekpane starts until it returns, so that a call
// that would open a second dialogue over it can be refused.
extern bool DialogueIsOpen;
