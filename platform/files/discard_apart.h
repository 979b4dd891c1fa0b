#pragma once

#include <memory>
#include <system_error>
#include <thread>

// Frees what a finished step no longer needs on a thread of its own, so that
// the dialogue's thread does not pay for freeing many small blocks. Where no
// thread can be started it is freed at once.
template <class Held>
void DiscardApart(std::unique_ptr<Held> held) {
  try {
    std::thread([kept = std::move(held)]() mutable { kept.reset(); }).detach();
  } catch (const std::system_error&) {
  }
}
