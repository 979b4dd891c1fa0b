#pragma once

#include "bench/fixtures.h"
#include "bench/opening.h"

// Milliseconds from asking for the content's type of every entry of the
// fixture, as the desktop look asks for a folder's files after listing
// them, until each has arrived; the caller takes them every half
// millisecond, as a dialogue's timer would, only sooner. kept: each file
// was judged before and is unchanged, so that none is read again.
double TimeVerdicts(const Fixture& fixture, bool kept);

// The desktop look's first opening of the fixture while the background
// judging of every one of its files, asked for just before, is under way:
// the listing drops what is queued of it.
double TimeOpeningWhileJudging(const Fixture& fixture, int filterKind);
