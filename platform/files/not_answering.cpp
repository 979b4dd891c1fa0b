/*
 * Tells, for dialogue paths, whether a path, or a folder or one of its direct entries, is a place
 * that does not answer. Both questions skip the path mapping while there is no such place.
 */
#include "platform/files/bounded_calls.h"
#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"

namespace {

bool IsSeparator(char letter) { return letter == '/' || letter == '\\'; }

// A lone separator stays, so the root never becomes empty text.
std::string WithoutFinalSeparators(std::string path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  return path;
}

// Whether place is folder itself or one of its entries.
bool IsFolderOrEntry(const std::string& place, const std::string& folder) {
  if (place == folder) return true;
  if (place.size() <= folder.size() || place.compare(0, folder.size(), folder) != 0) return false;
  // For '/' names start at 1; for '/mnt' at 5, past a separator that must be there, so '/mnt2' is
  // no entry of '/mnt'.
  const size_t nameStart = IsSeparator(folder.back()) ? folder.size() : folder.size() + 1;
  if (nameStart == folder.size() + 1 && !IsSeparator(place[folder.size()])) return false;
  for (size_t at = nameStart; at < place.size(); ++at) {
    if (IsSeparator(place[at])) return false;
  }
  return nameStart < place.size();
}

}  // namespace

bool DoesNotAnswer(const std::string& path) {
  if (!AnyPlaceDoesNotAnswer()) return false;
  std::string host;
  return MapToHostPath(path, host) && !host.empty() && PlaceDoesNotAnswer(host);
}

std::string EntryNotAnsweringIn(const std::string& folder) {
  if (!AnyPlaceDoesNotAnswer()) return std::string();
  std::string host;
  if (!MapToHostPath(folder, host) || host.empty()) return std::string();
  host = WithoutFinalSeparators(host);
  for (const std::string& place : PlacesNotAnswering()) {
    if (!IsFolderOrEntry(place, host)) continue;
    const std::string shown = MapToDialoguePath(place);
    // Empty text would mean nothing was found, so the folder as given stands in for a place
    // without a dialogue path.
    return shown.empty() ? folder : shown;
  }
  return std::string();
}
