/*
 * Tells folders from file names among the paths Save gives; a final slash settles it without a
 * look at the file system.
 */
#include "portal/saved_path.h"

#include <seekpane/seekpane.h>
#include <string>

#include "seekpane/dialogue_request.h"

bool NamesAFolder(const std::filesystem::path& path) {
  const std::string text = path.string();
  if (text.empty()) return false;
  return text.back() == '/' || IsReadableFolder(DialoguePathOf(text));
}
