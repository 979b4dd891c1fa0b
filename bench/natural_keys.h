#pragma once

#include <string>
#include <vector>

// Names as a user's folders hold them: recordings (take17.wav), camera photos
// (IMG_20260103_140512.jpg) and documents named in words with accents, mixed.
std::vector<std::string> RealisticNames(int count);

// Makes the natural sort keys of the names, end to end in one buffer as a
// list keeps them, in German; in milliseconds.
double TimeNaturalKeys(const std::vector<std::string>& names);
