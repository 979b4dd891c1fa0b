#pragma once

#include <string>
#include <vector>

// The least the kernel lets a listing do: two enumerations, the entry's type as
// the enumeration reports it (a stat only for links and unknown types) and, for
// the content filter, one open, fstat, read and close per regular file. Returns
// the number of entries it would show.
int FloorListing(const std::string& hostFolder, int filterKind,
                 const std::vector<std::string>& patterns);
