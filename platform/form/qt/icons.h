#pragma once

#include <QIcon>
#include <QStyle>
#include <cstdint>
#include <string>
#include <vector>

// The icons that the keys of the form runtime's lists name (see
// ListAddIconItem): each key is resolved once, on the forms' thread, and its
// icon kept for the process, so a list asks the theme once for each key, not
// for each item.

// The first of names that the icon theme holds, else the style's standard icon.
QIcon ThemedIcon(const std::vector<std::string>& names, QStyle::StandardPixmap standard);

// The icon of a key; a null icon for the empty key or one the runtime does
// not know.
QIcon IconOfKey(const std::string& key);

// A key's number, which a list keeps with each item in place of the key: the
// same for the same key, 0 for the empty one.
uint32_t IconKeyNumber(const std::string& key);
const std::string& IconKeyOfNumber(uint32_t number);
QIcon IconOfKeyNumber(uint32_t number);

// Without a desktop (the offscreen platform, a bare X server) the platform
// names no icon theme, or only the base one: then Adwaita, looked for under
// the icons/ folders of the data folders, is the theme. A theme already
// named stays.
void ChooseIconTheme();
