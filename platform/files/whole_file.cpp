/*
 * Checks and reads a file on a bounded call, which fills in a result that the caller looks at only
 * once the call has answered.
 */
#include "platform/files/whole_file.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/files/bounded_calls.h"
#include "platform/files/host_path.h"

namespace {

// Owned by the caller and the call together, so that a call answering after the bound still writes
// into live memory.
struct WholeRead {
  WholeFileOutcome outcome = WholeFileOutcome::NoAnswer;
  std::string contents;
};

void ReadInto(const std::filesystem::path& path, size_t cap, WholeRead& read) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    read.outcome = WholeFileOutcome::Missing;
    return;
  }
  // The returns below that set no other outcome leave this one standing.
  read.outcome = WholeFileOutcome::CannotRead;
  if (!std::filesystem::is_regular_file(status)) return;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return;
  if (size > cap) {
    read.outcome = WholeFileOutcome::TooLarge;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  // One byte more than the size tells a file that grew meanwhile.
  read.contents.resize(static_cast<size_t>(size) + 1);
  file.read(read.contents.data(), static_cast<std::streamsize>(read.contents.size()));
  // Reaching the end sets eof and fail but not bad, so a short read goes on. A file of 10 bytes
  // gets a buffer of 11: up to 10 bytes got count as Read, 11 as CannotRead.
  if (file.bad()) return;
  read.contents.resize(static_cast<size_t>(file.gcount()));
  read.outcome =
      read.contents.size() > size ? WholeFileOutcome::CannotRead : WholeFileOutcome::Read;
}

}  // namespace

WholeFileOutcome ReadWholeFile(const std::string& path, size_t cap, std::string& contents) {
  auto read = std::make_shared<WholeRead>();
  const std::filesystem::path hostPath = FileSystemPathOf(path);
  if (!CallWithinBound(path, [read, hostPath, cap] { ReadInto(hostPath, cap, *read); }))
    return WholeFileOutcome::NoAnswer;
  if (read->outcome == WholeFileOutcome::Read) contents = std::move(read->contents);
  return read->outcome;
}
