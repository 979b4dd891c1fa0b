#pragma once

// The desktop look opens at the size the user last gave it: kept under the
// facade's rememberAs key, else once for the program.

// The kept inner size; false when none is kept.
bool KeptLookSize(double& width, double& height);
// Notes the form's size now, and keeps the last one noted once it closes.
void NoteLookSize();
void KeepLookSize();
