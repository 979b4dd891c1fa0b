#pragma once

#include <cstdint>
#include <string>

// The event handlers of the form Seekpane, named after control and event.

void dlgPathName_Change();
void dlgUpDir_Click();
void dlgRootDir_Click();
void dlgShowHidden_Click();
void dlgShowPreview_Click();
void dlgNewFolder_Click();
void dlgPlaces_Click();
void dlgPlaces_KeyUp(int16_t keyCode, int16_t shift, const std::string& typed);

void dlgOK_Click();
void dlgCANCEL_Click();

void dlgListFiles_GotFocus();
void dlgFileName_GotFocus();
void dlgListFiles_Click();
void dlgListFiles_DblClick();
void dlgListFiles_KeyUp(int16_t keyCode, int16_t shift, const std::string& typed);
void dlgFileName_Change();

void dlgFileType_Click();

void dlgPathOptions_GotFocus();
void dlgPathOptions_Click();
void dlgPathOptions_LostFocus();

void Seekpane_ReSize();

// Keys that work anywhere in the form: Alt+Up goes one folder up, Ctrl+L
// takes the focus to the path box and Alt+N to the name box, each with its
// whole text selected.
void Seekpane_GoUpKey();
void Seekpane_PathKey();
void Seekpane_NameKey();
// Ctrl+A in a list that selects several files selects every file, no folder.
void Seekpane_SelectFilesKey();
// Ctrl+H in the desktop look shows hidden entries, or puts them out of sight.
void Seekpane_HiddenKey();
// Ctrl+Shift+N in the desktop look asks for a new folder's name.
void Seekpane_NewFolderKey();
// Ctrl+1 to Ctrl+4: sort by Name, Size, Modified or Type, a second press the
// other way round.
void Seekpane_SortByNameKey();
void Seekpane_SortBySizeKey();
void Seekpane_SortByModifiedKey();
void Seekpane_SortByTypeKey();
// F9 in the desktop look shows the preview, or puts it away.
void Seekpane_PreviewKey();
