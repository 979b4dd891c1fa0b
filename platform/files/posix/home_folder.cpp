/*
 * Takes the home folder from HOME when that is absolute, else from the user database, and returns
 * it as a dialogue path with a closing separator, or empty when neither gives an absolute path.
 */
#include "platform/files/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files/path_mapping.h"

std::string HomeFolder() {
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
    home = variable;
  } else if (const passwd* entry = getpwuid(getuid());
             entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  if (home.empty() || home[0] != '/') return {};
  if (home.back() != '/') home += '/';
  return MapToDialoguePath(home);
}
