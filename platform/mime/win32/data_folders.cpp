#include <windows.h>

#include <cstdlib>

#include "platform/files/win32/wide_paths.h"
#include "platform/mime/data_folders.h"

namespace {

std::string Utf8OfWide(const std::wstring& wide) {
  return DialogueTextOfWide(wide.data(), wide.size());
}

std::string Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value == nullptr ? std::string() : Utf8OfWide(value);
}

// The folder of the running program, with its final backslash.
std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::string() : Utf8OfWide(path.substr(0, slash + 1));
}

}  // namespace

// The share folders beside the program and above it stand for the default of
// XDG_DATA_DIRS, as /usr/share does on POSIX: when it is set, they go.
std::vector<std::string> MimeDataFolders() {
  std::vector<std::string> folders = MimeFoldersOfList(Variable(L"XDG_DATA_HOME"), ';');
  const std::string dataFolders = Variable(L"XDG_DATA_DIRS");
  for (std::string& folder : MimeFoldersOfList(dataFolders, ';'))
    folders.push_back(std::move(folder));
  const std::string program = ProgramFolder();
  if (dataFolders.empty() && !program.empty()) {
    folders.push_back(program + "share\\mime\\");
    folders.push_back(program + "..\\share\\mime\\");
  }
  return folders;
}
