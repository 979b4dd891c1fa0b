/*
 * Answers a program's question about the type of one host path, by turning it into a dialogue path
 * and passing that to the verdict functions. A relative path is made absolute first, and a path
 * with no dialogue form gives empty results.
 */
#include "platform/files/file_system.h"
#include "seekpane/dialogue.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/marks.h"
#include "seekpane/mime_filter.h"
#include "seekpane/seekpane.h"

namespace seekpane {

std::string MimeTypeOf(const std::filesystem::path& path) {
  std::error_code error;
  const std::string host =
      HostTextOf(path.is_relative() ? std::filesystem::absolute(path, error) : path);
  const std::string dialogue = DialoguePathOf(host);
  if (dialogue.empty()) return {};
  // Folders are answered here, before anything tries to read the path's bytes as a file's.
  if (IsReadableFolder(dialogue)) return "inode/directory";
  return MimeVerdictOfFile(dialogue);
}

std::pair<std::string, std::string> TypesOf(const std::filesystem::path& path) {
  std::error_code error;
  const std::string host =
      HostTextOf(path.is_relative() ? std::filesystem::absolute(path, error) : path);
  const std::string dialogue = DialoguePathOf(host);
  if (dialogue.empty()) return {};
  // A folder's name claims no type, so only the content half is filled.
  if (IsReadableFolder(dialogue)) return {std::string(), "inode/directory"};
  const TypesOfFile types = TypesOfPath(dialogue);
  return {types.byName, types.byContent};
}

}  // namespace seekpane
