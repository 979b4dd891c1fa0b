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
