#include "platform/files/file_system.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/not_answering.h"
#include "seekpane/not_found.h"
#include "seekpane/preview.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"
#include "seekpane/type_ahead.h"
#include "seekpane/users_paths.h"

namespace {

constexpr int32_t TargetList = 1;
constexpr int32_t TargetNameBox = 2;

constexpr int16_t KeyBackspace = 8;
constexpr int16_t KeyTab = 9;
constexpr int16_t KeyEnter = 13;
constexpr int16_t KeyF5 = 116;

bool IsLetterKey(int16_t keyCode) { return keyCode >= 'A' && keyCode <= 'Z'; }
bool IsDigitKey(int16_t keyCode) { return keyCode >= '0' && keyCode <= '9'; }

bool IsPrintable(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// The text a key released in the list starts a name with, or empty text for a
// key that types nothing (arrows, modifiers, function keys, shortcuts), which
// leaves the list to move its selection as any list does. Letter and digit
// keys give the character of their key code, whatever the shift state.
std::string StartOfName(int16_t keyCode, int16_t shift, const std::string& typed) {
  if ((shift & (ShiftCtrl | ShiftAlt)) != 0 || !IsPrintable(typed)) return {};
  if (IsLetterKey(keyCode) || IsDigitKey(keyCode))
    return std::string(1, static_cast<char>(keyCode));
  return typed;
}

void StartNameWith(const std::string& text) {
  SetBoxText(dlgFileName, text);
  if (Seekpane == nullptr) return;
  GiveFocus(dlgFileName);
  SetBoxSelectionStart(dlgFileName, Len(text));
}

void SelectWholeName() {
  SetBoxSelectionStart(dlgFileName, 0);
  SetBoxSelectionLength(dlgFileName, Len(BoxText(dlgFileName)));
}

void EnableOkForFile(const std::string& item) {
  SetButtonEnabled(dlgOK, Exists(BoxText(dlgPathName) + item));
}

// The name box follows the clicked file. Its type-ahead may select an earlier
// item that begins with the same name (a folder, or a name that differs only
// in letter case); the clicked item stays selected, or the keyboard could not
// move past it and accepting would take the other item.
void TakeFileName(int32_t index, const std::string& item) {
  SetBoxText(dlgFileName, item);
  if (Seekpane == nullptr) return;
  SetListSelectedIndex(dlgListFiles, index);
  if (FormDialogueKind(Seekpane) == KindOpen) EnableOkForFile(item);
}

// An item matches when the typed text starts its name: a folder or drive
// item's name begins after " <".
bool ItemStartsWith(const std::string& item, const std::string& typed) {
  const int32_t namePosition = IsFolderItem(item) ? 3 : 1;
  return FirstFoundAt(item, typed, namePosition, LetterCase::Ignored);
}

void UpdateOkForTypeAhead() {
  const std::string item = SelectedItem();
  if (!IsFolderItem(item)) {
    EnableOkForFile(item);
  } else if (NamesFolder(FolderOfItem(item))) {
    SetButtonEnabled(dlgOK, true);
  }
}

}  // namespace

int32_t FirstItemStartingWith(const std::string& typed) {
  const int32_t count = ListCount(dlgListFiles);
  std::string item;
  for (int32_t index = 0; index < count; ++index) {
    ListItemTextInto(dlgListFiles, index, item);
    if (ItemStartsWith(item, typed)) return index;
  }
  return -1;
}

void dlgListFiles_GotFocus() { SeekpaneState.FocusTarget = TargetList; }

void dlgFileName_GotFocus() { SeekpaneState.FocusTarget = TargetNameBox; }

void dlgListFiles_Click() {
  const UserStep step;
  SeekpaneState.FocusTarget = TargetList;
  PreviewSelection();
  if (SeveralSelected()) {
    ShowSelectedFileNames();
    return;
  }
  const int32_t index = SelectedIndex();
  if (index == -1) return;
  const std::string item = ListItemText(dlgListFiles, index);
  if (Len(item) == 0) return;
  if (!IsFolderItem(item)) {
    TakeFileName(index, item);
  } else {
    const std::string folder = FolderOfItem(item);
    SetButtonEnabled(dlgOK, NamesFolder(folder));
    if (DoesNotAnswer(folder)) SayNotAnswering(folder + "\\", BoxText(dlgPathName));
  }
}

void dlgListFiles_DblClick() {
  const UserStep step;
  SeekpaneState.FocusTarget = TargetList;
  // The item double-clicked is chosen alone, wherever the platform left the
  // selection after the first click.
  if (SeveralSelected()) {
    SetListSelectedIndex(dlgListFiles, ListSelectedIndex(dlgListFiles));
    dlgListFiles_Click();
  }
  if (Seekpane != nullptr && SelectedIndex() != -1) dlgOK_Click();
}

void dlgListFiles_KeyUp(int16_t keyCode, int16_t shift, const std::string& typed) {
  const UserStep step;
  switch (keyCode) {
    case KeyBackspace:
      dlgUpDir_Click();
      return;
    case KeyTab:
      SelectWholeName();
      return;
    case KeyEnter:
      return;
    case KeyF5:
      dlgPathName_Change();
      return;
    default:
      break;
  }
  const std::string start = StartOfName(keyCode, shift, typed);
  if (!start.empty()) StartNameWith(start);
}

// In Choose Folder the name box is read-only and only shows the folder's name
// after each listing: that is no work of the user's there, and taking the
// focus to it would leave the arrows, Backspace and typing without effect.
void dlgFileName_Change() {
  if (FormDialogueKind(Seekpane) != KindChooseFolder) SeekpaneState.FocusTarget = TargetNameBox;
  LeaveNotFound();
  if (NameBoxNamesSeveral()) return;
  // A path typed in the desktop look is looked at when it is accepted.
  if (IsTypedPath(BoxText(dlgFileName))) {
    SetListSelectedIndex(dlgListFiles, -1);
    PreviewSelection();
    SetButtonEnabled(dlgOK, true);
    return;
  }
  SetListSelectedIndex(dlgListFiles, FirstItemStartingWith(BoxText(dlgFileName)));
  PreviewSelection();
  if (FormDialogueKind(Seekpane) == KindOpen) UpdateOkForTypeAhead();
}
