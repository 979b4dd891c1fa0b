#pragma once

#include <string>
#include <vector>

// The least the kernel lets a listing do: two enumerations, the entry's type as
// the enumeration reports it (a stat only for links and unknown types) and, for
// the content filter, one open, fstat, read and close per regular file. Returns
// the number of entries it would show.
int FloorListing(const std::string& hostFolder, int filterKind,
                 const std::vector<std::string>& patterns);

// The pieces of the floor that the parallel floor shares.
struct FloorPatterns {
  std::vector<std::vector<int>> patterns;  // -1 accepts any byte
  size_t count = 0;                        // bytes read of each file
};
FloorPatterns ParseFloorPatterns(const std::vector<std::string>& patterns);
// One enumeration of the folder, counting its entries.
int FloorCountPass(const std::string& hostFolder);
bool IsDotName(const char* name);
// Whether the entry of the folder descriptor would be shown, by the same calls
// as the floor: its type as enumerated, and for kind 2 the regular file's head.
// Whether the open regular file's first bytes match, by one fstat and one read.
bool FloorHeadMatches(int descriptor, const FloorPatterns& patterns);
// Whether head, patterns.count bytes, matches.
bool FloorAccepts(const FloorPatterns& patterns, const unsigned char* head);
bool FloorShows(int folder, const char* name, unsigned char type, int filterKind,
                const FloorPatterns& patterns);
