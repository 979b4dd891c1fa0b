#pragma once

#include <string>

// What a name typed on Save names. A '/' and a '\' each separate folders on
// every host: the dialogue's own form takes '\', a POSIX user types '/', and
// Windows reads both.

// The normal dialogue path that typed names from folder (a folder path with
// its final backslash): relative to folder; from the root of folder's drive
// when typed begins with a separator; from a drive when it begins with one
// ('D:', 'D:\x'). '.' and '..' resolve, '..' never above the root, and empty
// parts drop out, so the path holds no '\\' or '\.\' and ends with a
// backslash only as a root ('C:\'). Empty text for a network path
// ('\\server\share'), which no dialogue path carries.
std::string ResolvedPath(const std::string& folder, const std::string& typed);

// Whether typed ends as only a folder's path does: with a separator, or with
// a part '.' or '..'.
bool EndsAsFolder(const std::string& typed);

// The folder of a path that ResolvedPath gave, with its final backslash:
// 'C:\data\' of 'C:\data\a.txt'; a root is its own folder.
std::string FolderOfPath(const std::string& path);
