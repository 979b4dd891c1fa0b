#include "platform/files/file_system.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/choices.h"
#include "seekpane/file_types.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/not_answering.h"
#include "seekpane/not_found.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"
#include "seekpane/type_ahead.h"
#include "seekpane/typed_path.h"
#include "seekpane/users_paths.h"

namespace {

// Longer paths are shown in the question by their end, where the name is.
constexpr int32_t LongestShownPath = 40;

bool IsFileItem(const std::string& item) { return Len(item) > 0 && !IsFolderItem(item); }

// What the choice rests on: the selected item, or the name box when none is.
std::string ChosenText() {
  const std::string item = SelectedItem();
  return Len(item) > 0 ? item : BoxText(dlgFileName);
}

// The folder the name box's path is typed from: the one shown, or the current
// working folder while the drives are.
std::string TypedFrom() {
  const std::string shown = BoxText(dlgPathName);
  return shown.empty() ? CurrentFolder() + "\\" : shown;
}

// What a name typed in the name box names: in the desktop look as the host's
// paths are typed ('~/Music'), else as a path from the folder shown.
std::string PathOfName(const std::string& typed) {
  return SeekpaneState.DesktopLook ? PathOfTyped(typed, BoxText(dlgPathName))
                                   : ResolvedPath(TypedFrom(), typed);
}

// The path the name box names: the folder shown and the name, or in the
// desktop look the path typed there.
std::string TypedPath() {
  const std::string typed = BoxText(dlgFileName);
  return IsTypedPath(typed) ? PathOfName(typed) : BoxText(dlgPathName) + typed;
}

std::string WithDefaultExtension(const std::string& path) {
  const std::string extension = DefaultExtensionShown();
  if (Len(extension) == 0 || EndsWith(path, "." + extension, LetterCase::Ignored)) return path;
  return path + "." + extension;
}

std::string ShortenedPath(const std::string& path) {
  const int32_t length = Len(path);
  if (length <= LongestShownPath) return path;
  return "..." + Rest(path, length - 37);
}

void CloseWithResult(std::string& result, const std::string& path) {
  result = path;
  ChoiceStored = true;
  KeepChosenChoices();
  CloseForm(Seekpane);
  WaitForEvent();
}

// A typed start of a name that names nothing gives way to the file item that
// the type-ahead selected, so the result always names an existing entry the
// user saw selected.
void AcceptOpen() {
  if (AcceptsSeveralFiles()) {
    AcceptSeveralFiles();
    return;
  }
  SeekpaneState.Selection = TypedPath();
  if (IsTypedPath(BoxText(dlgFileName)) && !Exists(SeekpaneState.Selection)) {
    SayNotFound(HostFormOf(SeekpaneState.Selection));
    return;
  }
  const std::string item = SelectedItem();
  if (!Exists(SeekpaneState.Selection) && IsFileItem(item)) {
    SetBoxText(dlgFileName, item);
    if (Seekpane == nullptr) return;
    SeekpaneState.Selection = BoxText(dlgPathName) + item;
  }
  if (!AcceptsMarkedFiles({SeekpaneState.Selection}) || Seekpane == nullptr) return;
  SeekpaneState.OpenPaths = {SeekpaneState.Selection};
  CloseWithResult(SeekpaneState.OpenPath, SeekpaneState.Selection);
}

// The name box is emptied first, so that its type-ahead leaves the folder's
// listing to select the folder just left.
void EnterTypedFolder(const std::string& folder) {
  SetBoxText(dlgFileName, "");
  if (Seekpane == nullptr) return;
  SetBoxText(dlgPathName, folder);
}

// Whether the list's selection is what the type-ahead made of the name box,
// or none: a folder item that the user selected in the list is entered
// instead.
bool SelectionFollowsNameBox() {
  const int32_t selected = SelectedIndex();
  return selected == -1 || selected == FirstItemStartingWith(BoxText(dlgFileName));
}

// On Save a name box whose path names a folder goes into it: 'music',
// 'music/', '..', '/'.
bool EntersTypedFolder() {
  const std::string typed = BoxText(dlgFileName);
  if (IsBlank(typed) || !SelectionFollowsNameBox()) return false;
  const std::string path = PathOfName(typed);
  if (path.empty() || !NamesFolder(path)) return false;
  EnterTypedFolder(path);
  return true;
}

// The folder a path to save at is in must be there; one that does not answer
// says so as a listing does.
bool SayWhyFolderIsMissing(const std::string& folder) {
  if (NamesFolder(folder)) return false;
  if (DoesNotAnswer(folder)) {
    SayNotAnswering(folder, BoxText(dlgPathName));
  } else {
    SayNotFound(HostFormOf(folder));
  }
  return true;
}

// The path that the name box names a file at, or empty text after telling
// why it names none: a path that ends as a folder's does (a folder would
// have been entered), or one whose folder is missing.
std::string PathToSave(const std::string& typed) {
  const std::string path = PathOfName(typed);
  if (path.empty()) {
    SayNotFound(typed);
    return {};
  }
  if (EndsAsFolder(typed) || path.back() == '\\') {
    SayNotFound(HostFormOf(path.back() == '\\' ? path : path + "\\"));
    return {};
  }
  if (SayWhyFolderIsMissing(FolderOfPath(path))) return {};
  if (HostPathOf(path).empty()) {
    SayNotFound(typed);
    return {};
  }
  return path;
}

// The default extension is added before the existence test, so the question
// is asked about the very file that the caller would replace. A name box
// without a name saves nothing: the folder's own path, or one with only the
// extension ('.wav'), is no file the user named. The answer is a normal path
// that names a file or nothing: a folder named with the extension is entered.
void AcceptSave() {
  const std::string typed = BoxText(dlgFileName);
  if (IsBlank(typed)) {
    GiveFocus(dlgFileName);
    return;
  }
  const std::string path = PathToSave(typed);
  if (path.empty()) return;
  const std::string target = WithDefaultExtension(path);
  if (NamesFolder(target)) {
    EnterTypedFolder(target);
    return;
  }
  SeekpaneState.Selection = target;
  if (Exists(target)) {
    SeekpaneState.Selection = ShortenedPath(ShownPathOf(target));
    const std::string question =
        SeekpaneState.Selection + "\r" + FormText("Seekpane", "Already exists. Overwrite?");
    if (AskYesNo(question, FormText("Seekpane", "Overwrite?")) == Answer::No || Seekpane == nullptr)
      return;
    SeekpaneState.Selection = target;
  }
  CloseWithResult(SeekpaneState.SavePath, target);
}

void AcceptFolder() { CloseWithResult(SeekpaneState.FolderPath, BoxText(dlgPathName)); }

}  // namespace

void dlgOK_Click() {
  const UserStep step;
  if (!ButtonEnabled(dlgOK)) return;
  const bool entersTyped =
      FormDialogueKind(Seekpane) == KindSave || IsTypedPath(BoxText(dlgFileName));
  if (entersTyped && EntersTypedFolder()) return;
  const std::string chosen = ChosenText();
  const std::string folder = FolderOfItem(chosen);
  if (IsFolderItem(chosen) && NamesFolder(folder)) {
    SetBoxText(dlgPathName, folder);
    return;
  }
  switch (FormDialogueKind(Seekpane)) {
    case KindOpen:
      AcceptOpen();
      break;
    case KindSave:
      AcceptSave();
      break;
    case KindChooseFolder:
      AcceptFolder();
      break;
    default:
      SeekpaneState.Selection = TypedPath();
      break;
  }
}

void dlgCANCEL_Click() { CloseForm(Seekpane); }
