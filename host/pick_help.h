#pragma once

#include <string>

// What seekpane-pick --help prints: usage, options, the known types with their
// patterns, and the exit statuses.
std::string PickHelpText();
