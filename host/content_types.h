#pragma once

#include <string>
#include <vector>

// A named kind of file, told by its first bytes: the picker's --type.
struct ContentType {
  const char* name;
  const char* description;
  // Content patterns as the dialogue takes them: hexadecimal byte pairs from
  // the start of the file, "??" for a byte that varies between files.
  std::vector<const char*> patterns;
};

// Every known type, in the order --help lists them.
const std::vector<ContentType>& ContentTypes();

// The type of that name (letter case ignored), or nullptr when none has it.
const ContentType* FindContentType(const std::string& name);
