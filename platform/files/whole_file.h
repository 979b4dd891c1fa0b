#pragma once

#include <cstddef>
#include <string>

// Reads a small file whole, on the bounded calls: a file on a mount that
// does not answer counts as one that cannot be read.
enum class WholeFileOutcome { Read, Missing, TooLarge, CannotRead, NoAnswer };

// path is a host path (on Windows UTF-8); a file longer than cap is not read.
WholeFileOutcome ReadWholeFile(const std::string& path, size_t cap, std::string& contents);
