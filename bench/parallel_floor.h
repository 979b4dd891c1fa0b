#pragma once

#include <string>
#include <vector>

// The same system calls as FloorListing, the per-entry ones spread over
// threads: the main thread enumerates and hands out batches of names as they
// come. Returns the number of entries it would show.
int ParallelFloorListing(const std::string& hostFolder, int filterKind,
                         const std::vector<std::string>& patterns, int threads);

// The thread counts the parallel floor tries: the cores, twice and four times as many.
std::vector<int> ParallelFloorThreadCounts();
