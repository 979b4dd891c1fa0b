#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// A test of a file by its name and first bytes that the reader threads run as
// each read ends, so that a listing's files are judged side by side rather
// than one after another by the listing, and whose verdicts are kept between
// listings beside the identity of the file they were given to.

// AsksCaller: the judge cannot tell from these bytes alone; the caller gets
// them and decides itself. Such a verdict is never kept.
enum class HeadVerdict : uint8_t { Passes, Fails, AsksCaller };

struct HeadJudge {
  size_t count = 0;  // the first bytes it looks at
  uint64_t key = 0;  // judges of one key give every file the same verdict
  // Called on several threads at once, and still after its listing has ended
  // on a thread that was left behind: it keeps alive what it uses itself. got
  // is count, or fewer when the file ends there.
  std::function<HeadVerdict(std::string_view name, const unsigned char* bytes, size_t got)> judge;
};
