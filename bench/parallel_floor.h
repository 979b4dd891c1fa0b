#pragma once

#include <string>
#include <vector>

// How the parallel floor spreads its per-file calls over threads.
enum class FloorWay {
  Plain,       // in the listing's order, threads sharing the process's descriptor table
  OwnTables,   // the same, each thread with a descriptor table of its own
  InodeOrder,  // own tables, each batch read in inode order, several files in flight per thread
  Ring,        // own tables and inode order, linked open, read and close on one io_uring a thread
};

// The same system calls as FloorListing, the per-entry ones spread over
// threads: the main thread enumerates and hands out batches of names as they
// come. Returns the number of entries it would show.
int ParallelFloorListing(const std::string& hostFolder, int filterKind,
                         const std::vector<std::string>& patterns, int threads,
                         FloorWay way = FloorWay::Plain);

// The ways this build and kernel can run, Plain first.
std::vector<FloorWay> FloorWays();
const char* FloorWayName(FloorWay way);

// The thread counts the parallel floor tries: the cores, twice and four times as many.
std::vector<int> ParallelFloorThreadCounts();
