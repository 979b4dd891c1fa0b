#include "platform/files/home_folder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/files/win32/wide_paths.h"

std::string HomeFolder() {
  PWSTR wide = nullptr;
  std::string home;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &wide)) && wide != nullptr)
    home = DialoguePathOfWideHost(wide);
  CoTaskMemFree(wide);
  if (!home.empty() && home.back() != '\\') home += '\\';
  return home;
}
