#include "platform/files/file_system.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/file_types.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"

namespace {

// Longer paths are shown in the question by their end, where the name is.
constexpr int32_t LongestShownPath = 40;

bool IsFileItem(const std::string& item) { return Len(item) > 0 && !IsFolderItem(item); }

// What the choice rests on: the selected item, or the name box when none is.
std::string ChosenText() {
  const std::string item = SelectedItem();
  return Len(item) > 0 ? item : BoxText(dlgFileName);
}

std::string TypedPath() { return BoxText(dlgPathName) + BoxText(dlgFileName); }

std::string WithDefaultExtension(const std::string& path) {
  const std::string extension = DefaultExtensionShown();
  if (Len(extension) == 0 || EndsWith(path, "." + extension, LetterCase::Ignored)) return path;
  return path + "." + extension;
}

std::string ShownPath(const std::string& path) {
  const int32_t length = Len(path);
  if (length <= LongestShownPath) return path;
  return "..." + Rest(path, length - 37);
}

void CloseWithResult(std::string& result, const std::string& path) {
  result = path;
  ChoiceStored = true;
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
  const std::string item = SelectedItem();
  if (!Exists(SeekpaneState.Selection) && IsFileItem(item)) {
    SetBoxText(dlgFileName, item);
    if (Seekpane == nullptr) return;
    SeekpaneState.Selection = BoxText(dlgPathName) + item;
  }
  SeekpaneState.OpenPaths = {SeekpaneState.Selection};
  CloseWithResult(SeekpaneState.OpenPath, SeekpaneState.Selection);
}

// The default extension is added before the existence test, so the question
// is asked about the very file that the caller would replace. A name box
// without a name saves nothing: the folder's own path, or one with only the
// extension ('.wav'), is no file the user named.
void AcceptSave() {
  if (IsBlank(BoxText(dlgFileName))) {
    GiveFocus(dlgFileName);
    return;
  }
  const std::string target = WithDefaultExtension(TypedPath());
  SeekpaneState.Selection = target;
  if (Exists(target)) {
    SeekpaneState.Selection = ShownPath(target);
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
