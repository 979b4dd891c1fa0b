#pragma once

#include <string>

// The folder of the last choice made under a key, kept in the program's
// settings from one run to the next.

// The kept folder as a dialogue folder path (ending with a backslash); when it
// is gone, the nearest folder above it that exists. Empty text when none is
// kept under key or the kept one cannot be shown.
std::string RememberedStart(const std::string& key);

// Keeps hostFolder under key.
void RememberFolder(const std::string& key, const std::string& hostFolder);
