#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/mime/mime_database.h"

// The database of these mime/ folders, the most important first, each
// folder's compiled files (magic, globs2, aliases, subclasses, icons,
// generic-icons) read on the bounded calls. A folder holding neither magic
// nor globs2 is none; a folder whose files are damaged, too large or do not
// answer is left out, with a line in problems. Nothing when no folder holds
// a sound database.
std::optional<MimeDatabase> ReadMimeDatabase(const std::vector<std::string>& folders,
                                             std::vector<std::string>& problems);

// The desktop's database, read from MimeDataFolders() on the first call;
// nullptr when there is none. What went wrong is said once on standard error.
const MimeDatabase* DesktopMimeDatabase();

// For tests: the next call of DesktopMimeDatabase reads the folders again.
void ForgetDesktopMimeDatabase();
