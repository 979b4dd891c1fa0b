#pragma once

#include <string>
#include <vector>

// The mime/ folders of the shared MIME database as host paths ending with a
// separator, the most important first: on POSIX under XDG_DATA_HOME, then
// each of XDG_DATA_DIRS (with their usual defaults); on Windows under those
// two when they are set, and without XDG_DATA_DIRS the share/ folder beside
// the program and the one above it, where the Windows package puts Debian's
// compiled files.
std::vector<std::string> MimeDataFolders();

// The folders of a list such as XDG_DATA_DIRS ("/usr/local/share:/usr/share"),
// each as a mime/ folder; empty parts are left out.
std::vector<std::string> MimeFoldersOfList(const std::string& list, char separator);
