#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/entry_reader.h"

// The types of a folder's files by their first bytes, judged in the
// background on the reader's threads, each read within HeadReadBound. Nothing
// is judged while a listing lists: what is asked goes to the threads on the
// next TakeArrivedTypes, those asked for soon (the rows in view) before
// everything queued, the rest some thousands at a time. A new folder's
// StartTypeVerdicts drops whatever of the one before is still queued, and
// the runs under way end after the file each reads, so that a listing asked
// for finds its reads first. A file that is the very same as when it was
// judged before is not read again. Called on the dialogue's thread only.

// A judge of a file's type by its name and its first count bytes, run on
// several threads at once; judges of one key give every file the same type.
struct TypeJudge {
  size_t count = 0;
  uint64_t key = 0;
  std::function<uint32_t(std::string_view name, const unsigned char* bytes, size_t got)> judge;
};

// What arrives for a file that could not be judged: not a regular file, not
// readable, not answering within the bound.
constexpr uint32_t NoTypeVerdict = UINT32_MAX;

struct ArrivedType {
  uint32_t number = 0;
  uint32_t type = NoTypeVerdict;
};

// A new folder: what was asked before is forgotten, queued or not.
void StartTypeVerdicts(std::shared_ptr<const TypeJudge> judge);

// Asks for the type of the file at path, a dialogue path, to arrive under
// number; soon: before the files asked for without it.
void AskTypeVerdict(const std::string& path, uint32_t number, bool soon);

// Hands the next runs to the threads and appends what has arrived since the
// last call, each once.
void TakeArrivedTypes(std::vector<ArrivedType>& arrived);

// How many asked for have not arrived yet.
size_t TypeVerdictsOutstanding();

// The host's side: a reader of files named by their whole host paths, and
// the name it takes for a dialogue path (false for none).
std::shared_ptr<const EntryReader> WholePathReader();
bool WholePathName(const std::string& path, std::string& name);
