#pragma once

#include <stdexcept>
#include <string>

// Raised by a failing toolkit or file system operation. It abandons the routine
// that called the operation and every caller up to the dispatch of the event,
// which reports it.
struct PlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
