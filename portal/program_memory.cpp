/*
 * Remembers, for each program and apart for saving and opening, the folder last chosen from.
 * RememberChoice stores it under the key that StartFolderOf later looks up, so both must build it
 * with FolderKeyOf.
 */
#include "portal/program_memory.h"

#include <cstdlib>

#include "platform/form/settings.h"
#include "seekpane/remembered_folder.h"
#include "seekpane/seekpane.h"

namespace {

// The prefix keeps the empty app_id a key of its own, apart from every other.
std::string FolderKeyOf(const ChooserRequest& request) {
  return (request.saves ? "save:" : "open:") + request.appId;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or relative HOME gives the root, so the result is an absolute path.
  return home != nullptr && home[0] == '/' ? home : "/";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "/a.txt" has its only slash at 0 and gives "/", not an empty folder.
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void UsePortalSettings() { KeepSettingsIn("seekpane/portal.conf"); }

std::string ProgramKeyOf(const ChooserRequest& request) { return "program:" + request.appId; }

std::string StartFolderOf(const ChooserRequest& request) {
  const std::string kept = RememberedStart(FolderKeyOf(request));
  const std::string host = kept.empty() ? std::string() : HostPathOf(kept);
  return host.empty() ? HomeFolder() : host;
}

void RememberChoice(const ChooserRequest& request, const std::string& chosenPath) {
  RememberFolder(FolderKeyOf(request),
                 request.kind == ChooserKind::Folder ? chosenPath : FolderOf(chosenPath));
}
