#pragma once

#include <cstdint>
#include <string>

// On Linux each reader thread has a table of descriptors of its own: the many
// opens and closes of a listing's reads would otherwise all queue on the one
// lock of the process's table. A descriptor of the process's table means
// nothing on such a thread, so each finds its own of the folder it reads in.

// Whether the calling thread has a descriptor table of its own.
bool HasOwnDescriptorTable();

// The folder a reader reads in: its descriptor in the process's table, and
// its device and inode (both 0 when unknown) and host path, by which a thread
// of its own reaches the same folder again.
struct SharedFolder {
  uint64_t serial = 0;  // one for each reader, never used again
  int descriptor = -1;
  uint64_t device = 0;
  uint64_t inode = 0;
  std::string hostPath;
};

// The calling thread's own descriptor of that folder, opened once for each
// reader on each thread; -1 with errno set when the folder cannot be reached
// again, or is no longer the same folder.
int OwnFolderDescriptor(const SharedFolder& folder);
