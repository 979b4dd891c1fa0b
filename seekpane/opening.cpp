#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/choices.h"
#include "seekpane/file_types.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/hidden_entries.h"
#include "seekpane/kept_size.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/new_folder.h"
#include "seekpane/opening_hooks.h"
#include "seekpane/places_list.h"
#include "seekpane/preview.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"
#include "seekpane/users_paths.h"

std::string CaptionInPlaceOfKind;
std::string SizeKeptAs;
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

// In Choose Folder the list shows folders alone, and the name box the name of
// the folder that Choose takes.
void NameFolderControls() {
  SetControlAccessibleName(dlgListFiles, FormText("Seekpane", "Folders"));
  SetControlAccessibleDescription(dlgListFiles,
                                  FormText("Seekpane",
                                           "The folders of the folder shown. Enter opens a folder, "
                                           "Backspace goes up, F5 lists the folder again."));
  SetControlAccessibleName(dlgFileName, FormText("Seekpane", "Folder"));
  SetControlAccessibleDescription(dlgFileName,
                                  FormText("Seekpane", "The name of the folder to choose."));
}

void ShowFolderKind() {
  NameFolderControls();
  SetFormCaption(Seekpane, CaptionOfKind(FormText("Seekpane", "Choose Folder...")));
  SetBoxText(dlgPathName, StartFolderOf(SeekpaneState.FolderPath));
  if (Seekpane == nullptr) return;
  SetBoxReadOnly(dlgFileName, true);
  const std::string path = BoxText(dlgPathName);
  SetBoxText(dlgFileName, Left(path, FindLast(path, "\\") - 1));
  if (Seekpane == nullptr) return;
  const std::string parent = BoxText(dlgFileName);
  SetBoxText(dlgFileName, Rest(parent, FindLast(parent, "\\") + 1));
  if (Seekpane == nullptr) return;
  SetButtonCaption(dlgOK, FormText("Seekpane", "Choose"));
  SeekpaneState.FilterKind = 3;
}

void ShowKind(int32_t kind) {
  if (kind == KindOpen)
    ShowFileKind(FormText("Seekpane", "Open..."), FormText("Seekpane", "Open"), kind);
  if (kind == KindSave)
    ShowFileKind(FormText("Seekpane", "Save..."), FormText("Seekpane", "Save"), kind);
  if (kind == KindChooseFolder) ShowFolderKind();
}

void ListAndFocus() {
  SetControlWidth(dlgPathOptions, 24);
  // A start folder that cannot be listed is reported; the window stays open so
  // that the user can move elsewhere.
  // The desktop look lists the start folder once: the path box's change
  // listed it already.
  try {
    const std::string folder = BoxText(dlgPathName);
    if (!SeekpaneState.DesktopLook || !ListHoldsWholeFolder(folder)) ListFolder(folder);
  } catch (const std::exception& error) {
    ReportFailure("Listing the start folder", error);
  }
  if (Seekpane != nullptr) GiveFocus(dlgFileName);
}

}  // namespace

bool OpenSeekpane(int32_t kind) {
  const OpenDialogueMark mark;
  const NamesOfLook names(SeekpaneState.DesktopLook);
  ChoiceStored = false;
  RegisterSeekpaneForm();
  double width = 0, height = 0;
  // The desktop look first opens wider than the classic form, for its places
  // and its preview.
  if (SeekpaneState.DesktopLook && !KeptLookSize(width, height)) {
    width = PreviewOffered ? 900 : 760;
    height = 460;
  }
  LoadForm("Seekpane", width, height);
  if (SeekpaneState.DesktopLook) {
    PresentDesktopLook();
    ShowHiddenEntriesToggle();
    ShowPreviewToggle();
    ShowNewFolderButton();
    // The path row makes room for the buttons shown.
    Seekpane_ReSize();
  }
  SetFormDialogueKind(Seekpane, kind);
  ShowFileTypes(kind);
  if (SeekpaneState.DesktopLook) ShowChoices(kind);
  SetListMultiSelect(dlgListFiles, SeveralFilesAllowed());
  {
    const UserStep opening;
    if (SeekpaneState.DesktopLook) ShowPlaces();
    ShowKind(kind);
    if (Seekpane != nullptr) ListAndFocus();
    if (Seekpane != nullptr) PreviewSelection();
  }
  while (Seekpane != nullptr) WaitForEvent();
  DropContentTypes();
  KeepLookSize();
  Pause(100);
  Pause(100);
  return ChoiceStored;
}
