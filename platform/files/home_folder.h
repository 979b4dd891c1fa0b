#pragma once

#include <string>

// The user's home folder as a dialogue path ending with a backslash
// ('C:\home\ann\'); empty text when the host names none.
std::string HomeFolder();
