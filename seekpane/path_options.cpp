#include <string>

#include "platform/files/file_system.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/seekpane.h"
#include "seekpane/users_paths.h"

namespace {

constexpr int32_t CopyItem = 0;
constexpr int32_t PasteItem = 1;

// The clipboard's path as the dialogue reads it: as typed in the desktop look.
std::string PastedPath() {
  const std::string text = ClipboardText();
  if (!SeekpaneState.DesktopLook || text.empty()) return text;
  return PathOfTyped(text, BoxText(dlgPathName));
}

// The focus goes back to the path box, unless Tab or Shift+Tab is taking it
// on to the next control.
void FoldPathOptions() {
  SetControlWidth(dlgPathOptions, 24);
  SetListSelectedIndex(dlgPathOptions, -1);
  ListClear(dlgPathOptions);
  if (!FocusLeavesByTab(Seekpane)) GiveFocus(dlgPathName);
}

// Shared by the drop-down's Click and LostFocus. The choice is taken and reset
// before it is applied: a paste lists the folder, the listing moves the focus,
// and the LostFocus raised inside it must find nothing left to apply.
void ApplyAndFoldPathOptions() {
  const UserStep step;
  const int32_t chosen = ListSelectedIndex(dlgPathOptions);
  SetListSelectedIndex(dlgPathOptions, -1);
  if (chosen == CopyItem) {
    SetClipboardText(ShownPathOf(BoxText(dlgPathName)));
  } else if (chosen == PasteItem) {
    // Another program may have changed the clipboard since "Paste" was offered.
    const std::string pasted = PastedPath();
    if (NamesFolder(pasted)) SetBoxText(dlgPathName, pasted);
    if (Seekpane == nullptr) return;
  }
  FoldPathOptions();
}

}  // namespace

void dlgPathOptions_GotFocus() {
  const UserStep step;
  ListAddItem(dlgPathOptions, FormText("Seekpane", "Copy"));
  if (NamesFolder(PastedPath())) ListAddItem(dlgPathOptions, FormText("Seekpane", "Paste"));
  SetControlWidth(dlgPathOptions, 48);
}

void dlgPathOptions_Click() { ApplyAndFoldPathOptions(); }

void dlgPathOptions_LostFocus() { ApplyAndFoldPathOptions(); }
