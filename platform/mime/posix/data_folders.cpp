/*
 * Lists the data folders named by the XDG variables, those of the home before those of
 * XDG_DATA_DIRS, each list split at colons.
 */
#include "platform/mime/data_folders.h"

#include <cstdlib>

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty read alike, so both take the defaults below.
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::vector<std::string> MimeDataFolders() {
  std::string home = Variable("XDG_DATA_HOME");
  if (home.empty() && !Variable("HOME").empty()) home = Variable("HOME") + "/.local/share";
  std::string dirs = Variable("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::vector<std::string> folders = MimeFoldersOfList(home, ':');
  for (std::string& folder : MimeFoldersOfList(dirs, ':')) folders.push_back(std::move(folder));
  return folders;
}
