/*
 * Keeps a host folder in the settings under a key and turns it back into a dialogue path, climbing
 * to a readable parent where needed.
 */
#include "seekpane/remembered_folder.h"

#include <filesystem>

#include "platform/files/file_system.h"
#include "platform/form/settings.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/seekpane.h"

namespace {

constexpr const char* Group = "rememberAs";

// The dialogue path of a host folder, ending with a backslash.
std::string DialogueFolderOf(const std::filesystem::path& folder) {
  std::string host = HostTextOf(folder);
  // '/home/ann' becomes '/home/ann/', while the root '/' is not doubled.
  if (host.back() != '/' && host.back() != std::filesystem::path::preferred_separator) host += '/';
  return DialoguePathOf(host);
}

}  // namespace

std::string RememberedStart(const std::string& key) {
  const std::string kept = KeptSetting(Group, key);
  if (kept.empty()) return {};
  // Resolves '..' first, so that each parent_path step really goes up.
  std::filesystem::path folder = PathOfHostText(kept).lexically_normal();
  if (!folder.is_absolute()) return {};
  for (;;) {
    const std::string dialogue = DialogueFolderOf(folder);
    if (dialogue.empty()) return {};
    const std::filesystem::path above = folder.parent_path();
    // A root is its own parent: the climb ends there even if the root cannot be read.
    if (IsReadableFolder(dialogue) || above == folder) return dialogue;
    folder = above;
  }
}

void RememberFolder(const std::string& key, const std::string& hostFolder) {
  KeepSetting(Group, key, hostFolder);
}
