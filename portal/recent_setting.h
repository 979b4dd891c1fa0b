#pragma once

#include <string>

// Whether the backend adds the files chosen through it to the desktop's
// recent files: yes unless its settings file, seekpane/portal.conf under the
// user's XDG config folder, says RememberRecent=false in [General].
bool PortalRemembersRecent();

// The same read from the text of such a file.
bool RemembersRecentIn(const std::string& settings);
