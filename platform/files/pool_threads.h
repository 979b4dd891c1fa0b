#pragma once

#include <algorithm>
#include <thread>

// How many threads a pool of host calls keeps answering, those left behind on
// calls that did not answer aside: one per core, since the calls spend their
// time in the kernel and more threads only contend there.
inline int LiveThreadTarget() {
  static const int target =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 4, 64);
  return target;
}
