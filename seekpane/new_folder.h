#pragma once

// The desktop look's New folder: the button in the path row and Ctrl+Shift+N
// ask for a name in a small box, make the folder in the folder shown and go
// into it.

// At the opening of the desktop look: the button is shown.
void ShowNewFolderButton();
