#pragma once

#include <string>

#include "portal/request.h"

// What the backend keeps for each program that asks, by its app_id, from one
// run to the next: the folder of its last Open or Choose Folder, the folder of
// its last Save, and the dialogue's size. Kept in the user's configuration
// folder, as seekpane/portal.conf, which every dialogue process shares.

// Keeps the values in that file from now on.
void UsePortalSettings();

// The facade's rememberAs key for the request's program, which keeps the
// dialogue's size.
std::string ProgramKeyOf(const ChooserRequest& request);

// The host folder the dialogue starts in when the request names none: the one
// its program last chose from in this kind of dialogue, or the nearest folder
// above it when that is gone; else the home folder.
std::string StartFolderOf(const ChooserRequest& request);

// Keeps the folder of the first chosen host path (a chosen folder itself) for
// the next dialogue of this kind of the request's program.
void RememberChoice(const ChooserRequest& request, const std::string& chosenPath);
