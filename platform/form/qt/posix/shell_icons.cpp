#include "platform/form/qt/shell_icons.h"

// The desktop's icon theme types files here.
QIcon ShellIconOfType(const MimeDatabase*, std::string_view) { return {}; }
