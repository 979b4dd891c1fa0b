#pragma once

#include <filesystem>
#include <string>

#include "portal/saved_names.h"

// Whether a path that Save answered names a folder: by its final slash, else by
// looking it up (a look-up that does not answer within the bound names none).
bool NamesAFolder(const std::filesystem::path& path);

// What the host path names, looked up within the bound: Unknown when the
// look-up, or the place it lies under, does not answer or fails.
NameState EntryStateOf(const std::string& hostPath);
