/*
 * Gives the program its arguments as text taken from the wide Windows command line, and stops
 * stdout and stderr from rewriting line endings.
 */
#include "platform/process/console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <cstdio>
#include <cwchar>

#include "platform/files/win32/wide_paths.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int index = 1; index < count; ++index)
    arguments.push_back(DialogueTextOfWide(wide[index], std::wcslen(wide[index])));
  // The strings above are copies, so the block from CommandLineToArgvW can go now.
  LocalFree(wide);
  return arguments;
}

void WriteStandardStreamsAsBytes() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
