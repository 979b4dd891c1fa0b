#pragma once

#include <cstdint>
#include <limits>
#include <string>

// The texts of a file's time of change, in the program's locale and its time
// zone. Times are nanoseconds since the epoch of the system clock.

// A time the host could not give; its texts are empty.
constexpr int64_t UnknownTime = std::numeric_limits<int64_t>::min();

// As a list shows it, beside now: the time for a moment of today ("14:05", the
// locale's short form), the weekday's name for the six days before, otherwise
// the date with its year in full ("03.01.2027", the locale's short form).
std::string ModifiedText(int64_t modified, int64_t now);

// In full, for a tooltip and for screen readers: the locale's long date
// without its weekday, then the time ("3 January 2027 14:05").
std::string FullModifiedText(int64_t modified);
