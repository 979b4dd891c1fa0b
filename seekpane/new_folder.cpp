/*
 * Makes a folder under a name the user types and moves the dialogue there. dlgNewFolder_Click
 * gives AskForName a callback that tries a name and returns why it failed, or empty text once the
 * folder exists. The callback also leaves the new folder's path in a local that is used after the
 * box has closed. WhyNotMade words the outcome and leaves the host's refusals to RefusalText.
 */
#include "seekpane/new_folder.h"

#include <string>

#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/seekpane.h"
#include "seekpane/users_paths.h"

namespace {

std::string RefusalText(const MakeFolderResult& result) {
  switch (result.refusal) {
    case MakeFolderRefusal::PermissionDenied:
      return FormText("Seekpane", "permission denied");
    case MakeFolderRefusal::ReadOnly:
      return FormText("Seekpane", "the folder is read-only");
    case MakeFolderRefusal::NoSpace:
      return FormText("Seekpane", "no space is left");
    case MakeFolderRefusal::NameTooLong:
      return FormText("Seekpane", "the name is too long");
    case MakeFolderRefusal::NoSuchFolder:
      return FormText("Seekpane", "no such folder");
    // A refusal with no wording of its own is shown in the host's words.
    default:
      return result.hostWords;
  }
}

// What the small box says under the name when nothing was made.
std::string WhyNotMade(const MakeFolderResult& result, const std::string& folder) {
  // Empty text is kept for Made alone, as it is what tells the caller of success.
  switch (result.outcome) {
    case MakeFolderOutcome::Made:
      return {};
    case MakeFolderOutcome::EmptyName:
      return FormText("Seekpane", "Type a name for the new folder.");
    case MakeFolderOutcome::DotName:
      return FormText("Seekpane", "A folder cannot be named . or ..");
    case MakeFolderOutcome::HoldsSeparator:
      // Where names may hold a backslash, '/' alone separates them.
      if (BackslashNamesCarried()) return FormText("Seekpane", "A name cannot hold /.");
      return FormText("Seekpane", "A name cannot hold / or \\.");
    case MakeFolderOutcome::HoldsForbidden:
      return FormText("Seekpane",
                      "A name cannot hold any of < > : \" | ? * or a control character.");
    case MakeFolderOutcome::ReservedName:
      return FormText("Seekpane",
                      "Windows keeps this name for itself, or it ends with a dot or a space.");
    case MakeFolderOutcome::FolderExists:
      return FormText("Seekpane", "A folder of that name exists already.");
    case MakeFolderOutcome::FileExists:
      return FormText("Seekpane", "A file of that name exists already.");
    case MakeFolderOutcome::NotAnswering:
      return FormText("Seekpane", "Not answering: ") + HostFormOf(folder);
    // Leaves the switch for the general text below, which adds the host's reason.
    case MakeFolderOutcome::HostRefused:
      break;
  }
  return FormText("Seekpane", "Cannot make the folder: ") + RefusalText(result);
}

}  // namespace

void ShowNewFolderButton() {
  SetButtonIcon(dlgNewFolder, "folder-new-symbolic");
  SetControlVisible(dlgNewFolder, true);
}

// The one thing the dialogue writes: a folder the user named, in the folder
// shown, never over anything. The dialogue then goes into it.
void dlgNewFolder_Click() {
  const std::string folder = BoxText(dlgPathName);
  // An empty path means the drives or places are listed, so there is no folder to make one in.
  if (folder.empty()) return;
  std::string made;
  // Both captures are references to locals of this click, so the callback must not be kept beyond
  // it. Each try overwrites made, which ends up holding the last one's result.
  const auto tryName = [&folder, &made](const std::string& name) {
    // Lives for one try only, not for the time the box waits for typing.
    const UserStep step;
    const MakeFolderResult result = MakeFolder(folder, TypedNameText(name));
    made = result.made;
    return WhyNotMade(result, folder);
  };
  std::string name;
  // Seekpane is tested after the box returns, because the dialogue may have closed while it was
  // open.
  if (!AskForName(FormText("Seekpane", "New folder"),
                  FormText("Seekpane", "&Name of the new folder:"),
                  FormText("Seekpane", "New folder"), tryName, name) ||
      Seekpane == nullptr)
    return;
  const UserStep step;
  // The name is cleared before the path changes. The path's change handler reads the name box to
  // decide on OK, and when choosing a folder writes the folder's name there; clearing afterwards
  // would wipe that name out.
  SetBoxText(dlgFileName, "");
  // Setting the name box can run handlers too, so the form is tested once more before it is used.
  if (Seekpane != nullptr) SetBoxText(dlgPathName, made);
}

void Seekpane_NewFolderKey() {
  // Outside the desktop look the key does nothing.
  if (SeekpaneState.DesktopLook) dlgNewFolder_Click();
}
