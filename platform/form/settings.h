#pragma once

#include <string>

// Values kept from one run to the next in the program's own settings, under
// its organisation and application names, in the dialogue's group "Seekpane"
// and a group of its own within it ("rememberAs"). Any text serves as a key;
// values are bytes, kept exactly. Several processes may keep values in one
// file at once: each writes only what it changed.

// The value kept under key in group; empty text when none is.
std::string KeptSetting(const std::string& group, const std::string& key);
void KeepSetting(const std::string& group, const std::string& key, const std::string& value);

// From now on the values are kept in the file of that path (such as
// "seekpane/portal.conf") under the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), in place of the program's own settings.
void KeepSettingsIn(const std::string& pathInConfigFolder);
