#pragma once

#include "platform/form/form_runtime.h"

// The form Seekpane and its controls. Each reference is empty while no
// form is loaded, and becomes empty again the moment the form closes.
extern FormRef Seekpane;
// The desktop look's places, on the left; hidden in the classic look.
extern ControlRef dlgPlaces;
extern ControlRef dlgPathName;
extern ControlRef dlgPathOptions;
extern ControlRef dlgUpDir;
extern ControlRef dlgRootDir;
// The desktop look's toggle of hidden entries in the path row; hidden in the
// classic look.
extern ControlRef dlgShowHidden;
// The desktop look's toggle of the preview, beside it.
extern ControlRef dlgShowPreview;
// The desktop look's New folder button in the path row.
extern ControlRef dlgNewFolder;
extern ControlRef dlgListFiles;
extern ControlRef dlgFileName;
// The file-type drop-down under the name box, shown with two or more filters.
extern ControlRef dlgFileType;
// The caller's choices under it, in the desktop look; hidden without any.
extern ControlRef dlgChoices;
// The desktop look's preview on the right of the list (see preview.h).
extern ControlRef dlgPreview;
extern ControlRef dlgOK;
extern ControlRef dlgCANCEL;

// Whether the opening under way ended by storing a choice in OpenPath,
// SavePath or FolderPath: what OpenSeekpane answers its caller.
extern bool ChoiceStored;

// Dialogue kinds stored with the form.
constexpr int32_t KindOpen = 0;
constexpr int32_t KindSave = 1;
constexpr int32_t KindChooseFolder = 2;

// Makes the form's design and its event table known to the form runtime.
void RegisterSeekpaneForm();
