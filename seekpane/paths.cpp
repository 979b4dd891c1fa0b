#include "platform/path_mapping.h"
#include "seekpane/seekpane.h"

std::string HostPathOf(const std::string& dialoguePath) {
  std::string host;
  if (!MapToHostPath(dialoguePath, host)) return {};
  return host;
}

std::string DialoguePathOf(const std::string& hostPath) { return DialoguePathOfHost(hostPath); }
