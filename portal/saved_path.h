#pragma once

#include <filesystem>

// Whether a path that Save gave names a folder, and so no file to write (an
// empty name gives the folder shown). The look-up answers within the file
// system's bound: a path that does not answer names no folder, as in the
// dialogue's own test before it accepted the path.
bool NamesAFolder(const std::filesystem::path& path);
