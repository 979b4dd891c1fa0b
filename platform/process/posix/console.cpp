/*
 * Skips the program's name; argc must be at least 1.
 */
#include "platform/process/console.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void WriteStandardStreamsAsBytes() {}
