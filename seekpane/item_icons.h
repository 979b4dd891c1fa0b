#pragma once

#include <string>

// The icon of a list item in the desktop look, by the runtime's icon keys: a
// folder's, a drive's or the root's, and a file's by the type its name gives,
// or, where a content filter listed it and its name says another kind, by
// the kind the filter found (no file is read for its icon).
std::string IconKeyOfItem(const std::string& item);
