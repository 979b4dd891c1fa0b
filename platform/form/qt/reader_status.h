#pragma once

#include "platform/form/qt/loaded_forms.h"

// Gives the form's window what only screen readers perceive: a status bar of
// no size that holds a progress bar, shown while a task is under way, and a
// status text, shown while there is one.
void AddReaderStatus(RuntimeForm& form, const FormDesign& design);
