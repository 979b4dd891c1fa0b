#include "platform/files/file_system.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/not_answering.h"
#include "seekpane/not_found.h"
#include "seekpane/places_list.h"
#include "seekpane/preview.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"
#include "seekpane/typed_path.h"

namespace {

// Cuts a folder path back to the folder above it, in place: 'C:\\data\\m\\' becomes
// 'C:\\data\\', a path with one backslash or none becomes empty text.
void CutToParentFolder(std::string& folder) {
  const size_t last = folder.rfind('\\');
  const size_t previous =
      (last == std::string::npos || last == 0) ? std::string::npos : folder.rfind('\\', last - 1);
  folder.resize(previous == std::string::npos ? 0 : previous + 1);
}

// The nearest folder above path that exists, or empty text for the drives.
// Found in one loop, cutting one text in place, rather than one nested change
// event per missing level: a pasted path of any depth and length can neither
// exhaust the stack nor take quadratic time.
std::string NearestExistingParent(const std::string& path) {
  std::string parent = path;
  CutToParentFolder(parent);
  while (!parent.empty() && !NamesFolder(parent)) CutToParentFolder(parent);
  return parent;
}

std::string DriveItem(char letter) { return std::string(" <") + letter + ":>"; }

void ListDrives() {
  if (SeekpaneState.DesktopLook) {
    ListPlacesAsEntries();
    return;
  }
  ClearFileList();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (NamesFolder(std::string(1, letter) + ":")) ListAddItem(dlgListFiles, DriveItem(letter));
  }
}

void ShowFolderNameInNameBox(const std::string& folder) {
  const std::string trimmed = Left(folder, FindLast(folder, "\\") - 1);
  SetBoxText(dlgFileName, Rest(trimmed, FindLast(trimmed, "\\") + 1));
}

// Selects the first item that holds the folder most recently left from its
// third character on, so that going up keeps the user's place.
void ReselectLastFolder() {
  const std::string& left = SeekpaneState.LastFolderName;
  // No item is found at a name that is empty, so a long list need not be read.
  if (left.empty()) return;
  const int32_t count = ListCount(dlgListFiles);
  std::string item;
  for (int32_t index = 0; index < count; ++index) {
    ListItemTextInto(dlgListFiles, index, item);
    if (FirstFoundAt(item, left, 3, LetterCase::Ignored)) {
      SetListSelectedIndex(dlgListFiles, index);
      return;
    }
  }
}

// A path that names no folder, or does not answer, gives way to the nearest
// folder above that answers.
void FallBackFrom(const std::string& path) {
  const std::string parent = NearestExistingParent(path);
  if (DoesNotAnswer(path)) SayNotAnswering(path, parent);
  SetBoxText(dlgPathName, parent);
}

void UpdateOkAfterListing() {
  // Names typed for several files are checked when the user accepts them.
  if (FormDialogueKind(Seekpane) == KindOpen)
    SetButtonEnabled(dlgOK,
                     AcceptsSeveralFiles() || Exists(BoxText(dlgPathName) + BoxText(dlgFileName)));
  if (ListSelectedIndex(dlgListFiles) != -1) SetButtonEnabled(dlgOK, true);
}

// In the desktop look a file's path goes to its folder, with the file
// selected and its name in the name box.
bool ShowsTypedFile(const std::string& path) {
  if (!SeekpaneState.DesktopLook || path.back() == '\\' || !Exists(path)) return false;
  SetBoxText(dlgPathName, FolderOfPath(path));
  if (Seekpane == nullptr) return true;
  SetBoxText(dlgFileName, Rest(path, FindLast(path, "\\") + 1));
  return true;
}

}  // namespace

void dlgPathName_Change() {
  const UserStep step;
  std::string path = BoxText(dlgPathName);
  if (!path.empty() && ShowsTypedFile(path)) return;
  if (!path.empty()) {
    if (FindLast(path, "\\") < Len(path)) {
      SetBoxText(dlgPathName, path + "\\");
      if (Seekpane == nullptr) return;
    }
    path = BoxText(dlgPathName);
    const bool isFolder = NamesFolder(path);
    if (isFolder) {
      LeaveNotAnswering(path);
      LeaveNotFound();
      ListFolder(path);
      if (Seekpane == nullptr) return;
    }
    if (isFolder && !DoesNotAnswer(path)) {
      SayWhatDoesNotAnswerIn(path);
      if (FormDialogueKind(Seekpane) == KindChooseFolder) ShowFolderNameInNameBox(path);
    } else {
      FallBackFrom(path);
    }
    if (Seekpane == nullptr) return;
  } else {
    ListDrives();
  }
  ReselectLastFolder();
  UpdateOkAfterListing();
  PreviewSelection();
}

void dlgUpDir_Click() {
  const UserStep step;
  std::string path = BoxText(dlgPathName);
  if (FindLast(path, "\\") > 2) {
    const std::string trimmed = Left(path, FindLast(path, "\\") - 1);
    SeekpaneState.LastFolderName = Rest(trimmed, FindLast(trimmed, "\\") + 1);
    path = trimmed;
  }
  path = FindLast(path, "\\") > 2 ? Left(path, FindLast(path, "\\") - 1) : std::string();
  SetBoxText(dlgPathName, path);
}

void dlgRootDir_Click() {
  const UserStep step;
  const std::string path = BoxText(dlgPathName);
  SetBoxText(dlgPathName, Left(path, Find(path, "\\")));
}
