/*
 * Splits a joined folder list into mime/ paths.
 */
#include "platform/mime/data_folders.h"

std::vector<std::string> MimeFoldersOfList(const std::string& list, char separator) {
  std::vector<std::string> folders;
  size_t start = 0;
  // With "/a:" start reaches the size once more; that empty last part is then skipped, so the
  // result is "/a/mime/" alone.
  while (start <= list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(start, end - start);
    if (!folder.empty()) {
      if (folder.back() != '/' && folder.back() != '\\') folder += '/';
      folders.push_back(folder + "mime/");
    }
    start = end + 1;
  }
  return folders;
}
