#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The content filter's MIME entries (see IsMimeEntry) for one listing: each
// file's verdict from the database in force, listed when it is an asked type
// or lies beneath one.

// Decides, once for a listing, which types the entries of list list and
// what their files' verdicts must read; false when list holds no MIME entry.
// Each of its patterns needs patternBytes bytes, the longest pattern's.
bool PrepareMimeFilter(const std::vector<std::string>& list, int32_t patternBytes);

// Whether the file passes the content filter prepared for the listing: one
// of the list's patterns or its MIME types. A file that cannot be read
// passes none.
bool PassesMimeOrPatterns(const std::string& file);

// The database's verdict on one file, named by its dialogue path; empty text
// when it cannot be read.
std::string MimeVerdictOfFile(const std::string& path);

// The type the database's globs give a file of this name whatever it holds
// (a file not written yet); application/octet-stream when none matches.
std::string MimeVerdictOfName(const std::string& name);
