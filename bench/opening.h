#pragma once

#include "bench/fixtures.h"

// Milliseconds from calling OpenSeekpane(0) on the fixture's folder until its
// two listings are done, the list has been painted and the dialogue waits for
// input; the dialogue is then closed. No bench form may be loaded meanwhile.
double TimeOpening(const Fixture& fixture, int filterKind);
