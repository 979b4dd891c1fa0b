#pragma once

// In the desktop look hidden entries (on POSIX names that begin with a dot,
// on Windows those with the hidden or system bit) are out of sight until the
// user asks for them; the choice is kept as soon as it changes.

// Whether the listing leaves hidden entries out.
bool HiddenEntriesOutOfSight();
// At the opening of the desktop look: the toggle shows the kept choice.
void ShowHiddenEntriesToggle();
