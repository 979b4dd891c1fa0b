#pragma once

#include <string>
#include <vector>

// The named kinds of file that the dialogue tells by their first bytes: one
// table for the facade's Filter::types, the picker's --type and --help, and
// the MIME types a file-chooser portal asks for.
struct ContentType {
  const char* name;
  const char* description;
  // Content patterns as the dialogue takes them: hexadecimal byte pairs from
  // the start of the file, "??" for a byte that varies between files.
  std::vector<const char*> patterns;
  // The MIME types of this kind, the registered one first.
  std::vector<const char*> mimeTypes;
};

// Every known type, in the order --help lists them.
const std::vector<ContentType>& ContentTypes();

// The type of that name (letter case ignored), or nullptr when none has it.
const ContentType* FindContentType(const std::string& name);

// The type that has this MIME type (letter case and parameters after ';'
// ignored: "Audio/WAV; codecs=1" is wav), or nullptr when none has it.
const ContentType* ContentTypeOfMime(const std::string& mimeType);

// The name of the type that has this MIME type ("audio/x-wav" gives "wav"), or
// empty text when none has it.
std::string TypeNameOfMime(const std::string& mimeType);

// What a MIME type names without its parameters and blanks: "image/png; x=y "
// is "image/png".
std::string EssenceOf(const std::string& mimeType);
