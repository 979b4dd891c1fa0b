#pragma once

#include "bench/fixtures.h"

// Milliseconds from the start of a listing of the fixture (every entry, a
// first listing of it) until the size and time of each of its entries have
// arrived. The caller takes what arrived every 4,096 entries as it lists,
// and then every half millisecond, as a dialogue's timer would, only sooner.
double TimeDetails(const Fixture& fixture);

// The same listing without the details, for the ratio beside it.
double TimeNamesOnly(const Fixture& fixture);

// The child's side of the peak memory of a listing with details: argv holds
// the option and the entries.
constexpr const char* PeakDetailsOption = "--peak-details";
int ReportPeakOfDetails(int argc, char** argv);
