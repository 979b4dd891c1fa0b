#pragma once

#include <string>

// While a place of the file system does not answer, the caption says so:
// 'Not answering: C:\mnt\nas\'. The caption it replaced comes back once the
// user lists a folder other than the one the dialogue stayed at.

// Shows that place does not answer while the dialogue stays at folder.
void SayNotAnswering(const std::string& place, const std::string& folder);

// After folder is listed: names an entry of it, or folder itself, that does
// not answer, unless the caption already tells of one there.
void SayWhatDoesNotAnswerIn(const std::string& folder);

// Before folder is listed: the kept caption comes back unless folder is the
// one the dialogue stayed at.
void LeaveNotAnswering(const std::string& folder);

struct ListingError;

// While a folder cannot be listed, the caption says so in the same place, with
// the folder as the host names it: 'Cannot list /tmp/locked/: permission
// denied'; standard error is told once, as the message first shows.
void SayCannotList(const ListingError& error);

// After a folder is listed: the kept caption comes back if it said so.
void LeaveCannotList();
