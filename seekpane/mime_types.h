#pragma once

#include <string>
#include <vector>

#include "platform/mime/mime_database.h"
#include "seekpane/content_types.h"

// The MIME types that filters name, told by the desktop's shared MIME
// database, or when it has none by a database made of the built-in table:
// its types by their patterns, their other MIME names as aliases.
const MimeDatabase& MimeTypesInForce();

// Whether a content filter's entry names a MIME type or family ("image/png",
// "image/*") rather than a content pattern, which holds no '/'.
bool IsMimeEntry(const std::string& entry);

// The entry as the database in force spells it ("Audio/WAV; x=1" gives
// "audio/x-wav", "IMAGE/*" gives "image/*"); empty text when it knows no
// such type, nor any type of such a family.
std::string KnownMimeEntry(const std::string& entry);

// The content filter entries of a MIME type or family: itself as the
// database in force names it, or the patterns of the table's type of that
// MIME type when the database does not know it; none when neither does.
std::vector<std::string> ContentEntriesOfMime(const std::string& entry);

// The content filter entries of a type of the table: its MIME type as the
// database in force names it, or the table's patterns when it knows none of
// the type's MIME names.
std::vector<std::string> ContentEntriesOf(const ContentType& type);
