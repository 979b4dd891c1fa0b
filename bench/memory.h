#pragma once

#include <string>

constexpr const char* PeakMemoryOption = "--peak-memory";

// Runs this program again in a child process that lists the folder once and
// reports its peak resident memory; returns it in megabytes.
double PeakMemoryOfListing(const std::string& program, int entries, int filterKind);

// The child's side: argv holds the option, the entries and the filter kind.
int ReportPeakMemory(int argc, char** argv);
