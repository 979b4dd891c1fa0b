#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/text.h"

void Seekpane_GoUpKey() { dlgUpDir_Click(); }

// The whole path is selected, so that a path typed or pasted replaces it.
void Seekpane_PathKey() {
  GiveFocus(dlgPathName);
  SetBoxSelectionStart(dlgPathName, 0);
  SetBoxSelectionLength(dlgPathName, Len(BoxText(dlgPathName)));
}
