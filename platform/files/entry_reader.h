#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/entry_details.h"

// What the host's layer supplies to read the first bytes of a folder's
// entries, and what it reports of them: the reader and the kept results
// speak of files only in these terms.

// What the host reports of a file: two equal identities mean the same bytes.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNanoseconds = 0;  // since the epoch of the system clock
  int64_t changedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

enum class HeadOutcome { Read, CannotOpen, NotRegular, EndsEarly, NoAnswer };

struct HeadResult {
  HeadOutcome outcome = HeadOutcome::NoAnswer;
  int error = 0;  // the host's error code for CannotOpen
};

// The host's reading of the entries of one folder. Called on reader threads,
// several at once, so it must keep no state that changes.
class EntryReader {
 public:
  virtual ~EntryReader() = default;
  // Opens the named entry for reading when it is a regular file, and tells its
  // identity. With checkTypeFirst, anything else is never opened.
  virtual HeadResult Open(const std::string& name, bool checkTypeFirst, FileIdentity& identity,
                          intptr_t& handle) const = 0;
  // Reads until count bytes have come or the file ends; returns how many came.
  virtual size_t Read(intptr_t handle, unsigned char* into, size_t count) const = 0;
  // The same, telling whether the bytes had to come from the device rather
  // than from the host's cache (false when the host cannot tell).
  virtual size_t ReadNotingDevice(intptr_t handle, unsigned char* into, size_t count,
                                  bool& fromDevice) const {
    fromDevice = false;
    return Read(handle, into, count);
  }
  // Asks the host to start fetching the first count bytes of an open file, so
  // that several files of one thread are on their way from the device at once.
  virtual void Prefetch(intptr_t, size_t) const {}
  virtual void Close(intptr_t handle) const = 0;
  // The identity of the regular file that name leads to, without opening it.
  virtual bool Identify(const std::string& name, FileIdentity& identity) const = 0;
  // The size and last modification of the entry name leads to, without
  // opening it; false when the host cannot tell.
  virtual bool Details(const std::string&, EntryDetails&) const { return false; }
};

// Called once on each reader thread as it starts, before its first read; the
// host may give the thread what its reads need of their own.
void PrepareReaderThread();
