#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the command line asks of seekpane-pick.
enum class PickAction { Choose, Help, Version, Refuse };

// One question for the dialogue, in the terms of SeekpaneState.
struct PickRequest {
  int32_t kind = 0;  // as OpenSeekpane takes it: 0 open, 1 save, 2 folder
  bool hasStart = false;
  std::string start;  // a host path, as given
  int32_t filterKind = 0;
  std::vector<std::string> filterList;
  std::string defaultExtension;
  bool endWithNull = false;
};

struct PickArguments {
  PickAction action = PickAction::Refuse;
  PickRequest request;
  std::string problem;  // for Refuse: why, in one line
};

// Reads the arguments that follow the program's name. Touches nothing else, so
// bad arguments are refused before any window could open.
PickArguments ParsePickArguments(const std::vector<std::string>& arguments);

// Puts the MIME types and families of a content filter list as the shared
// MIME database names them (or the built-in table's patterns for a type of
// the table that the database lacks); a problem naming the first type it
// does not know, else empty text. Reads the database, on threads that only
// the process showing the window may start.
std::string ResolveMimeEntries(std::vector<std::string>& filterList);

// A content pattern in the dialogue's form (upper-case digits, "??" kept), or
// empty text when text is not whole pairs of hexadecimal digits and "??".
std::string NormalisedPattern(const std::string& text);
