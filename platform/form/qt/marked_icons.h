#pragma once

#include <QIcon>
#include <string>
#include <string_view>

// The icon of a key with a mark over it (see ListAddIconItem): the sign of a
// warning for "mark:strong:<key>", a milder one for "mark:mild:<key>",
// painted over the lower right of the key's own icon at each size a list
// shows. An icon of no mark for any other key.
bool IsMarkedIconKey(std::string_view key);
QIcon MarkedIcon(std::string_view key, QIcon (*iconOf)(const std::string& key));
