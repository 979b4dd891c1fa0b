#include "platform/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"

void dlgOK_Click() {}

void dlgCANCEL_Click() { CloseForm(Seekpane); }
