#pragma once

#include <cstdint>
#include <string>

// A file's size as the desktop shows it, in the program's locale and
// language: "1 byte", "512 bytes", then SI units (1000-based) with one
// decimal and the locale's decimal mark, "1.0 kB", "1.2 MB" ("1,2 MB" in
// German), up to EB. A size that rounds to 1000 of a unit is shown in the
// next ("1.0 MB" for 999,950 bytes).
std::string SizeText(uint64_t bytes);
