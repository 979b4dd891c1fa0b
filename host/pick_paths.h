#pragma once

#include <string>

// The dialogue's start path for the host path given as --start: made absolute
// against currentFolder and tidied of "." and "..". A folder, one that ends
// with a slash or that namesFolder says exists, ends with a backslash; any
// other path is a folder and a name for the name box. Empty text when the
// path cannot be carried in the dialogue's form (on POSIX a name holding a
// backslash, on Windows a network or device path or a character no name holds).
std::string DialogueStartOf(const std::string& hostStart, const std::string& currentFolder,
                            bool namesFolder);

// The host path to print for the dialogue's choice; a folder loses its final
// separator, except a root ("/", "C:\"). Empty text when the choice names no
// host path.
std::string PrintedPathOf(const std::string& dialoguePath);
