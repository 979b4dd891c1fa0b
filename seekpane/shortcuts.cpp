#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/text.h"

void Seekpane_GoUpKey() { dlgUpDir_Click(); }

namespace {

// The whole text is selected, so that what is typed or pasted replaces it.
void FocusWholeText(ControlRef box) {
  GiveFocus(box);
  SetBoxSelectionStart(box, 0);
  SetBoxSelectionLength(box, Len(BoxText(box)));
}

}  // namespace

void Seekpane_PathKey() { FocusWholeText(dlgPathName); }

void Seekpane_NameKey() { FocusWholeText(dlgFileName); }
