#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/entry_reader.h"

// The entries a folder held when it was last enumerated in full, kept so that
// enumerating it again while it provably has not changed reads nothing from
// the host: a listing counts its entries, then lists them, and the dialogue's
// opening lists its start folder twice. Host-independent; the host says what
// an entry's type byte means.

// A full enumeration: each name ends with a NUL, so that it can be passed on
// to the host as it stands.
struct KeptEntries {
  FileIdentity folder;
  std::chrono::steady_clock::time_point madeAt;
  std::string names;
  std::vector<uint32_t> starts;
  std::vector<unsigned char> types;
  std::vector<uint64_t> diskOrders;
};

// Gathers one enumeration as it goes; gives up on a folder too large to keep.
class EntryRecorder {
 public:
  void Start(const FileIdentity& folder);
  void Add(const char* name, size_t length, unsigned char type, uint64_t diskOrder);
  // Keeps what was gathered when the folder still has the identity it had
  // when the enumeration began, and last changed long enough ago that a
  // change since would show in its times.
  void Finish(const FileIdentity& folderNow);
  void Drop();

 private:
  std::unique_ptr<KeptEntries> gathered_;
};

// The kept enumeration of the folder of this identity, when there is one made
// moments ago: a file system whose folders' times do not move (some network
// and FUSE ones) still shows a new entry when the user lists again.
std::shared_ptr<const KeptEntries> KeptEntriesOf(const FileIdentity& folder);

// Forgets every kept enumeration, so that the next listing reads every entry
// (for measurements of a first listing).
void ForgetKeptEntries();
