/*
 * Turns dialogue paths into the host's form for showing, and typed text back into dialogue paths.
 * PresentDesktopLook hands these conversions to the form: shown paths pass through ShownPathOf and
 * HostFormOf, and path box text through PathBoxRead, PathOfTyped and ResolvedPath. HostFormOf and
 * PathOfTyped both take an empty path as the current working folder. NamesOfLook changes one
 * shared setting for its lifetime.
 */
#include "seekpane/users_paths.h"

#include "platform/files/file_system.h"
#include "platform/files/home_folder.h"
#include "platform/files/path_mapping.h"
#include "platform/form/form_runtime.h"
#include "seekpane/details.h"
#include "seekpane/form.h"
#include "seekpane/item_icons.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/places_list.h"
#include "seekpane/seekpane.h"
#include "seekpane/typed_path.h"

namespace {

bool StartsAtHome(const std::string& typed) {
  return !typed.empty() && typed[0] == '~' &&
         (typed.size() == 1 || typed[1] == '/' || typed[1] == '\\');
}

// The path box reads what the user typed; a text that names no path leaves
// the box where it was.
std::string PathBoxRead(const std::string& typed, const std::string& now) {
  // Answered before PathOfTyped, which would resolve an empty text to the folder now.
  if (typed.empty()) return {};
  const std::string path = PathOfTyped(TypedNameText(typed), now);
  return path.empty() ? now : path;
}

// Folders and drives are shown by their names alone: 'music', and the
// root as the host names it.
std::string PlainItem(const std::string& item) {
  if (!IsFolderItem(item)) return ShownNameText(item);
  if (IsPlaceEntry(item)) return PlaceEntryLabel(item);
  const std::string name = InnerName(item);
  // A drive's inner name, 'C:', gets its backslash back so that HostFormOf is asked about a root
  // and not a bare drive.
  if (name.size() == 2 && name[1] == ':') return HostFormOf(name + "\\");
  return ShownNameText(name);
}

}  // namespace

std::string HostFormOf(const std::string& path) {
  const std::string shown = path.empty() ? CurrentFolder() + "\\" : path;
  const std::string host = HostPathOf(shown);
  return host.empty() ? shown : host;
}

std::string ShownPathOf(const std::string& path) {
  if (!SeekpaneState.DesktopLook || path.empty()) return path;
  return HostFormOf(path);
}

std::string PathOfTyped(const std::string& typed, const std::string& from) {
  const std::string folder = from.empty() ? CurrentFolder() + "\\" : from;
  if (!StartsAtHome(typed)) return ResolvedPath(folder, typed);
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  // Drops '~' and its separator, so '~/Music' resolves 'Music' from the home. '~' and '~/' leave
  // nothing to resolve, and '.' then names the home itself.
  return ResolvedPath(home, typed.size() > 2 ? typed.substr(2) : std::string("."));
}

bool IsTypedPath(const std::string& name) {
  return SeekpaneState.DesktopLook && (name.find_first_of("/\\") != std::string::npos ||
                                       name == "~" || name == "." || name == "..");
}

void PresentDesktopLook() {
  PresentPaths(dlgPathName, ShownPathOf, PathBoxRead);
  PresentItems(dlgListFiles, PlainItem, IconKeyOfItem);
  PresentItemToolTips(dlgListFiles, MarkWords);
  PresentNames(dlgFileName, ShownNameText, TypedNameText);
  PresentListDetails();
  // A POSIX host's root is '/', which the root button then shows.
  const std::string root = HostFormOf("C:\\");
  if (root == "/") SetButtonCaption(dlgRootDir, root);
}

// The old setting is read in the initialiser, before the body overwrites it, so nested dialogues
// each restore what they found.
NamesOfLook::NamesOfLook(bool desktopLook) : before_(BackslashNamesCarried()) {
  SetBackslashNamesCarried(desktopLook);
}

NamesOfLook::~NamesOfLook() { SetBackslashNamesCarried(before_); }
