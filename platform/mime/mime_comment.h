#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mime/mime_database.h"

// What a type is called in words ("PDF document"), as the shared MIME
// database's own file of the type says it: <folder>/<media>/<sub>.xml, its
// <comment xml:lang="..."> of the language (a region's first, "de_AT", then
// the language's, "de"), else its plain <comment>. A folder that carries no
// such files may carry a "comments" file instead, of lines
// "type<TAB>language<TAB>comment" (the language empty for the plain one), as
// the Windows package does. The folders are MimeDataFolders(), the most
// important first; each file is read on the bounded calls, once, and what it
// said kept for the process. The type's name when no folder says anything.
std::string MimeComment(const MimeDatabase& database, uint32_t type, const std::string& language);

// The same from these folders (for tests; MimeComment asks MimeDataFolders()).
std::string MimeCommentIn(const std::vector<std::string>& folders, const std::string& typeName,
                          const std::string& language);

// The comment of the language from the text of a type's XML file, empty for
// none: entities decoded, spaces at the ends gone.
std::string CommentOfTypeFile(const std::string& text, const std::string& language);
