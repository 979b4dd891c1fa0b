#pragma once

#include <string>
#include <vector>

// Several files in one choice on Open, when the caller allows it
// (SeekpaneState.MultipleFiles). The name box then shows the selected files'
// names each in double quotes, '"a.wav" "b.wav"'; a double quote inside a
// name is written '\"', which no name can be confused with, since no name in
// the dialogue holds a backslash.

// Whether this opening lets the list select several files.
bool SeveralFilesAllowed();
// The list's one selected item: its current item, or, where several files
// are allowed, the one item selected; -1 when none is, or several are.
int32_t SelectedIndex();
// Whether the list selects more than one item now.
bool SeveralSelected();
// Puts the names of the selected files into the name box, in list order;
// folders are left out, and a selection of folders alone accepts nothing.
void ShowSelectedFileNames();
// The type-ahead's part where several files are allowed: a text that names
// several files selects nothing, and the names the selection put into the
// name box leave it as it is. Returns whether that settled the change.
bool NameBoxNamesSeveral();
// Whether the name box asks for several files, or for the one the selection
// put there, which AcceptSeveralFiles then takes.
bool AcceptsSeveralFiles();
// Closes with every named file, in the order named, when each is a file that
// the list shows; otherwise the caption names the first that is not, and the
// dialogue stays open.
void AcceptSeveralFiles();
