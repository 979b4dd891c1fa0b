#pragma once

#include <vector>

#include "bench/fixtures.h"
#include "bench/opening.h"
#include "bench/parallel_floor.h"

// The timed pieces the bench's runs share, each in milliseconds.

double TimeFloor(const Fixture& fixture, int kind);
double TimeParallelFloor(const Fixture& fixture, int threads, FloorWay way = FloorWay::Plain);
// A listing, or the opening, as the first of its folder: nothing read by an
// earlier one serves it.
double FirstListAndPaint(const Fixture& fixture, int kind);
double FirstOpening(const Fixture& fixture, int kind, Look look = Look::Classic);
void ForgetEarlierListings();

// The median of the ratios within each run, whose two sides ran moments
// apart, so that a change in the machine's load between runs moves it less.
double MedianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators);
