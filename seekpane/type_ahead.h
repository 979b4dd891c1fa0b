#pragma once

#include <cstdint>
#include <string>

// The index of the first list item whose name begins with typed, as the name
// box's type-ahead selects it (a folder's name begins after ' <'); -1 when
// none does.
int32_t FirstItemStartingWith(const std::string& typed);
