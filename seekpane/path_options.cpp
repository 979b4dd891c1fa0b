#include "seekpane/handlers.h"

void dlgPathOptions_GotFocus() {}
void dlgPathOptions_Click() {}
void dlgPathOptions_LostFocus() {}
