#include "seekpane/handlers.h"

void dlgListFiles_GotFocus() {}
void dlgFileName_GotFocus() {}
void dlgListFiles_Click() {}
void dlgListFiles_DblClick() {}
void dlgListFiles_KeyUp(int16_t, int16_t, const std::string&) {}
void dlgFileName_Change() {}
