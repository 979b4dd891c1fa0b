#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Expects the item that a change adds (when one is named) only in the listing
// after it, and the item it takes away only in the listing before it.
inline void ExpectChangeShows(const std::vector<std::string>& before,
                              const std::vector<std::string>& after, const char* appears,
                              const char* disappears) {
  if (appears != nullptr) {
    EXPECT_EQ(std::count(before.begin(), before.end(), appears), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), appears), 1);
  }
  if (disappears != nullptr) {
    EXPECT_EQ(std::count(before.begin(), before.end(), disappears), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), disappears), 0);
  }
}
