#pragma once

#include <string>

// The icon of a list item in the desktop look, by the runtime's icon keys: a
// folder's, a drive's or the root's, and a file's by the type its name gives,
// or, where a content filter listed it and its name says another kind, by
// the kind the filter found (no file is read for its icon); once the file's
// content has been judged in the background, by its content, with its mark.
std::string IconKeyOfItem(const std::string& item);
