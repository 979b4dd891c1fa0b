#pragma once

#include <QIcon>
#include <string_view>

#include "platform/mime/mime_database.h"

// The host shell's icon for files of the type, known without reading any
// file; a null icon where the shell gives none and the icon theme speaks.
QIcon ShellIconOfType(const MimeDatabase* database, std::string_view typeName);
