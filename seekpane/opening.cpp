#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/file_types.h"
#include "seekpane/form.h"
#include "seekpane/listing.h"
#include "seekpane/opening_hooks.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"

std::string CaptionInPlaceOfKind;
bool DialogueIsOpen = false;

namespace {

// Clears DialogueIsOpen however the opening ends.
struct OpenDialogueMark {
  OpenDialogueMark() { DialogueIsOpen = true; }
  ~OpenDialogueMark() { DialogueIsOpen = false; }
};

std::string CaptionOfKind(const std::string& kindCaption) {
  return CaptionInPlaceOfKind.empty() ? kindCaption : CaptionInPlaceOfKind;
}

std::string& StartPathOf(int32_t kind) {
  if (kind == KindSave) return SeekpaneState.SavePath;
  if (kind == KindChooseFolder) return SeekpaneState.FolderPath;
  return SeekpaneState.OpenPath;
}

// The path box for a start path: its folder part, or the start folder when the
// caller gave none.
std::string StartFolderOf(const std::string& startPath) {
  if (Len(startPath) > 0) return Left(startPath, FindLast(startPath, "\\"));
  return StartFolder() + "\\";
}

// Each assignment raises a change event that may close the form; the steps go
// on only while it is loaded.
void ShowFileKind(const std::string& caption, const std::string& okCaption, int32_t kind) {
  const std::string start = StartPathOf(kind);
  SetFormCaption(Seekpane, CaptionOfKind(caption));
  SetBoxText(dlgPathName, StartFolderOf(start));
  if (Seekpane == nullptr) return;
  SetBoxText(dlgFileName, Rest(start, FindLast(start, "\\") + 1));
  if (Seekpane == nullptr) return;
  SetButtonCaption(dlgOK, okCaption);
}

void ShowFolderKind() {
  SetFormCaption(Seekpane, CaptionOfKind("Choose Folder..."));
  SetBoxText(dlgPathName, StartFolderOf(SeekpaneState.FolderPath));
  if (Seekpane == nullptr) return;
  SetBoxReadOnly(dlgFileName, true);
  const std::string path = BoxText(dlgPathName);
  SetBoxText(dlgFileName, Left(path, FindLast(path, "\\") - 1));
  if (Seekpane == nullptr) return;
  const std::string parent = BoxText(dlgFileName);
  SetBoxText(dlgFileName, Rest(parent, FindLast(parent, "\\") + 1));
  if (Seekpane == nullptr) return;
  SetButtonCaption(dlgOK, "Choose");
  SeekpaneState.FilterKind = 3;
}

void ShowKind(int32_t kind) {
  if (kind == KindOpen) ShowFileKind("Open...", "Open", kind);
  if (kind == KindSave) ShowFileKind("Save...", "Save", kind);
  if (kind == KindChooseFolder) ShowFolderKind();
}

void ListAndFocus() {
  SetControlWidth(dlgPathOptions, 24);
  // A start folder that cannot be listed is reported; the window stays open so
  // that the user can move elsewhere.
  try {
    ListFolder(BoxText(dlgPathName));
  } catch (const std::exception& error) {
    ReportFailure("Listing the start folder", error);
  }
  if (Seekpane != nullptr) GiveFocus(dlgFileName);
}

}  // namespace

bool OpenSeekpane(int32_t kind) {
  const OpenDialogueMark mark;
  ChoiceStored = false;
  RegisterSeekpaneForm();
  LoadForm("Seekpane");
  SetFormDialogueKind(Seekpane, kind);
  ShowFileTypes(kind);
  SetListMultiSelect(dlgListFiles, SeveralFilesAllowed());
  {
    const UserStep opening;
    ShowKind(kind);
    if (Seekpane != nullptr) ListAndFocus();
  }
  while (Seekpane != nullptr) WaitForEvent();
  Pause(100);
  Pause(100);
  return ChoiceStored;
}
