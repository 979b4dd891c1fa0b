#include "host/pick_paths.h"

#include <seekpane/seekpane.h>
#include <filesystem>

std::string DialogueStartOf(const std::string& hostStart, const std::string& currentFolder,
                            bool namesFolder) {
  std::filesystem::path path(hostStart);
  if (path.is_relative()) path = std::filesystem::path(currentFolder) / path;
  std::string absolute = path.lexically_normal().string();
  if (namesFolder && absolute.back() != '/') absolute += '/';
  return DialoguePathOf(absolute);
}

std::string PrintedPathOf(const std::string& dialoguePath) {
  std::string host = HostPathOf(dialoguePath);
  if (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}
