#pragma once

// The desktop look's preview of the selected file, a pane on the right of the
// list: offered unless the caller turns it off, shown while the window is
// wide enough and the user has not put it away (the toggle in the path row,
// or F9; the choice is kept at once, for the next dialogue).

// Whether the caller offers the preview: true unless a facade call says
// otherwise for its dialogue.
extern bool PreviewOffered;

// Whether the pane has its place in the desktop look now, at any width.
bool PreviewWanted();
// At the opening of the desktop look: the toggle shows the kept choice and the
// pane its words.
void ShowPreviewToggle();
// The pane follows the list's selection: the file selected alone, the count
// of several, nothing for a folder or no selection. Reads nothing itself.
void PreviewSelection();
