#pragma once

#include <string>

// The icon of a list item in the desktop look, by the runtime's icon keys: a
// folder's, a drive's or the root's, and a file's by the type its name gives
// (no file is read for its icon).
std::string IconKeyOfItem(const std::string& item);
