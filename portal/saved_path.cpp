/*
 * Finds out what a host path names by asking the file system layer under the dialogue's form of
 * the path, keeping a failed look-up apart from a free name.
 */
#include "portal/saved_path.h"

#include <seekpane/seekpane.h>
#include <exception>
#include <string>

#include "platform/files/file_system.h"
#include "seekpane/dialogue_request.h"

bool NamesAFolder(const std::filesystem::path& path) {
  const std::string text = path.string();
  if (text.empty()) return false;
  // A final slash settles it without a look-up.
  return text.back() == '/' || IsReadableFolder(DialoguePathOf(text));
}

// A look-up that timed out reads as naming nothing, so the place is asked
// afterwards whether it answers.
NameState EntryStateOf(const std::string& hostPath) {
  const std::string path = DialoguePathOf(hostPath);
  if (path.empty()) return NameState::Unknown;
  try {
    const bool folder = NamesFolder(path);
    if (DoesNotAnswer(path)) return NameState::Unknown;
    const bool file = !folder && Exists(path);
    // Exists can time out too; without this second check a file there would count as Free and its
    // name be given out as unused.
    if (DoesNotAnswer(path)) return NameState::Unknown;
    if (folder) return NameState::Folder;
    return file ? NameState::File : NameState::Free;
  } catch (const std::exception&) {
    return NameState::Unknown;
  }
}
