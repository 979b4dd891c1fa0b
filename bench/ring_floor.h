#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bench/floor.h"

// Whether this build has liburing and the kernel gives this process a ring
// with direct descriptors.
bool RingFloorAvailable();

// One io_uring of one thread: each regular file of a batch is opened into a
// direct descriptor, read and closed by three linked requests, the whole
// batch submitted at once. The batch holds at most slots files.
class RingFloor {
 public:
  explicit RingFloor(size_t slots);
  ~RingFloor();
  RingFloor(const RingFloor&) = delete;
  RingFloor& operator=(const RingFloor&) = delete;
  int Shown(int folder, const std::vector<std::string>& names,
            const std::vector<unsigned char>& types, int filterKind, const FloorPatterns& patterns);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
