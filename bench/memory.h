#pragma once

#include <string>

#include "bench/opening.h"

constexpr const char* PeakMemoryOption = "--peak-memory";
constexpr const char* PeakOpeningOption = "--peak-opening";
constexpr const char* PeakDesktopOpeningOption = "--peak-desktop-opening";

// The path of this program, for a child process of its own.
std::string ProgramPath();

// Runs this program again in a child process that lists the folder once and
// reports its peak resident memory; returns it in megabytes.
double PeakMemoryOfListing(const std::string& program, int entries, int filterKind);

// The same for the opening, OpenSeekpane(0) on the folder until it waits, in
// the classic look or the desktop look with its columns.
double PeakMemoryOfOpening(const std::string& program, int entries, int filterKind,
                           Look look = Look::Classic);

// The same for a listing that asks for every entry's size and time and
// awaits them all.
double PeakMemoryOfDetails(const std::string& program, int entries);

// The child's side: argv holds the option, the entries and the filter kind.
int ReportPeakMemory(int argc, char** argv);
