#pragma once

#include <string>

// Permissions do not stop root, so a privileged run repeats a test in a child
// process of the same test program that has given up root for the user
// nobody. True when the child ran (its failure is the test's); false, with
// why, when it could not be run.
bool RunUnprivileged(const char* testFilter, std::string& why);
