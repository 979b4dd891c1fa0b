#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mime/mime_database.h"

// The icon names of a type in an icon theme, the most fitting first: its own
// icon (from the icons file, else its name with '/' made '-'), its generic
// icon (from generic-icons, else "<media>-x-generic"), then those of the
// types it is a sub-class of, each once, and last text-x-generic for a kind
// of text, else application-x-generic.
std::vector<std::string> MimeIconNames(const MimeDatabase& database, uint32_t type);

// The same for a type named by its name or an alias; a type the database
// does not know, or no database, gives the names its name alone makes.
std::vector<std::string> MimeIconNamesOfName(const MimeDatabase* database,
                                             std::string_view typeName);

// The type a file's icon shows when none of its bytes were read: its name's
// best glob, as a verdict would choose it, else application/octet-stream.
// The file itself is never looked at.
uint32_t MimeTypeOfNameAlone(const MimeDatabase& database, std::string_view name);

// The extension of the type's best "*.ext" glob (".png"), empty for none:
// what a shell that types files by extension knows the type by.
std::string MimeTypeExtension(const MimeDatabase& database, uint32_t type);
