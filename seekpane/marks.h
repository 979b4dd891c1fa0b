#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/type_verdicts.h"
#include "platform/mime/mime_database.h"

// The desktop look judges every file it lists by its first bytes, in the
// background (the rows in view first), and shows each file's icon by its
// content once judged. A file whose name claims one type while its content is
// another that matters is marked: strongly when the content is a program or
// a script behind a name of neither, else mildly. Opening a strongly marked
// file asks first.

// Whether the caller offers the marks: true unless a facade call or the
// picker says otherwise for its dialogue.
extern bool MarksOffered;

enum class Mark { None, Mild, Strong };

// The judge of the background verdicts: the database's verdict on a file's
// first bytes; an empty file has no content to tell, and its name stands.
std::shared_ptr<const TypeJudge> JudgeOf(const MimeDatabase& database);

// The mark of a file whose name's best glob gives byName and whose content
// gives byContent. A name of no glob (application/octet-stream) claims
// nothing, and content the database cannot tell is no claim against it; a
// type, its sub-classes, its parents and its aliases agree, and so does
// text/plain with any kind of text.
Mark MarkOf(const MimeDatabase& database, uint32_t byName, uint32_t byContent);

// Whether the type is a program or a script of either host, an installer or
// a launcher: within one of the database's types of such.
bool IsProgramType(const MimeDatabase& database, uint32_t type);

// A listing of folder (a dialogue path ending with a separator) starts: the
// types of the one before are forgotten, and those still queued dropped.
void ForgetContentTypes(const std::string& folder);

// The dialogue has closed: what is queued is dropped, and what was listed
// forgotten.
void DropContentTypes();

// Takes the types that have arrived and asks for more of the list's files;
// whether any arrived. The forms' timer calls it.
bool TakeArrivedContentTypes();

// The icon key of a file item by its content, with its mark; false while its
// type has not come, which is then asked for before the rest.
bool ContentIconKey(const std::string& item, std::string& key);

// What the mark says of a file item in words ("invoice.pdf: named as PDF
// document, but its content is DOS/Windows executable"); empty when it is
// not marked.
std::string MarkWords(const std::string& item);

// Whether the user accepts these files (dialogue paths): asks once, No the
// default, when one or more of them is strongly marked; a file whose type
// has not come is judged now, within the bound.
bool AcceptsMarkedFiles(const std::vector<std::string>& paths);

// The types of the file at a dialogue path by its name (its best glob) and by
// its content (the database's verdict, read within the bound); each empty
// when there is none.
struct TypesOfFile {
  std::string byName, byContent;
};
TypesOfFile TypesOfPath(const std::string& path);
