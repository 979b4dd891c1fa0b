/*
 * Carries paths between the host's form and the dialogue's: DialogueStartOf makes a start path
 * absolute and tidy before translating it, and PrintedPathOf turns the dialogue's choice back into
 * a host path.
 */
#include "host/pick_paths.h"

#include <seekpane/seekpane.h>
#include <filesystem>

#include "seekpane/dialogue_request.h"

namespace {

constexpr char HostSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == HostSeparator);
}

// The shortest folder path that keeps its final separator: POSIX's root "/",
// a Windows drive's root "C:\".
#ifdef _WIN32
constexpr size_t RootLength = 3;
#else
constexpr size_t RootLength = 1;
#endif

}  // namespace

std::string DialogueStartOf(const std::string& hostStart, const std::string& currentFolder,
                            bool namesFolder) {
  if (IsNetworkOrDevicePath(hostStart)) return {};
  std::filesystem::path path = PathOfHostText(hostStart);
  if (path.is_relative()) path = PathOfHostText(currentFolder) / path;
  std::string absolute = HostTextOf(path.lexically_normal());
  // The final separator is what marks a folder, so "/home/me" becomes "/home/me/" here.
  if (namesFolder && !EndsWithSeparator(absolute)) absolute += HostSeparator;
  return DialoguePathOf(absolute);
}

std::string PrintedPathOf(const std::string& dialoguePath) {
  std::string host = HostPathOf(dialoguePath);
  // On POSIX "/home/" is cut to "/home", while "/" is no longer than RootLength and stays. The
  // size test also keeps back() from empty text.
  if (host.size() > RootLength && host.back() == HostSeparator) host.pop_back();
  return host;
}
