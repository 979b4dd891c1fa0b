/*
 * Converts paths between the dialogue's form and the host's by handing each one to the platform's
 * mapping, with UTF-16 variants on Windows.
 */
#include "platform/files/path_mapping.h"
#include "seekpane/seekpane.h"
#ifdef _WIN32
#include "platform/files/win32/wide_paths.h"
#endif

std::string HostPathOf(const std::string& dialoguePath) {
  std::string host;
  // A failed mapping gives empty text, whatever it left in host.
  if (!MapToHostPath(dialoguePath, host)) return {};
  return host;
}

std::string DialoguePathOf(const std::string& hostPath) { return MapToDialoguePath(hostPath); }

#ifdef _WIN32
std::wstring WidePathOf(const std::string& dialoguePath) {
  std::wstring host;
  WideHostPathOf(dialoguePath, host);
  return host;
}

std::string DialoguePathOf(const std::wstring& hostPath) {
  return DialoguePathOfWideHost(hostPath);
}
#endif
