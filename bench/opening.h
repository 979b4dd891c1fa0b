#pragma once

#include "bench/fixtures.h"

enum class Look { Classic, Desktop };

// Milliseconds from calling OpenSeekpane(0) on the fixture's folder until its
// listings are done (the classic look's two, the desktop look's one), the list has been painted and
// the dialogue waits for input; the dialogue is then closed. No bench form may be loaded meanwhile.
// Each starts from empty settings: the desktop look at its first size.
double TimeOpening(const Fixture& fixture, int filterKind, Look look = Look::Classic);

// The items the list held when the last timed opening ended.
int ItemsOfLastOpening();

// Keeps the dialogue's settings in a folder of the bench's own, removed at
// exit, so that runs are alike and no user's settings are read or changed.
// Before anything reads a setting; false when no such folder could be made.
bool UseOwnSettings();

// Milliseconds a re-sort of the desktop look's list takes on the fixture's
// folder, all files listed and every entry's figures arrived: the slower of
// a sort by Modified and one by Size, newest and largest first.
double TimeResort(const Fixture& fixture);
