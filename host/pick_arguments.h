#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <seekpane/seekpane.h>

// What the command line asks of seekpane-pick.
enum class PickAction { Choose, Help, Version, Refuse };

// One question for the dialogue, in the terms of SeekpaneState.
struct PickRequest {
  int32_t kind = 0;  // as OpenSeekpane takes it: 0 open, 1 save, 2 folder
  bool hasStart = false;
  std::string start;  // a host path, as given
  // The one unnamed filter of --ext, --pattern and --type.
  int32_t filterKind = 0;
  std::vector<std::string> filterList;
  // The named filters of --filter, in the order given; empty without one.
  std::vector<SeekpaneFilter> filterChoices;
  std::string defaultExtension;
  // Open: several files, each printed as a path of its own.
  bool multiple = false;
  // The caption in place of "Open..." and the others; empty: those.
  std::string title;
  bool endWithNull = false;
  // The small classic form in place of the desktop look.
  bool classic = false;
  // --sort: the list's first sort, 0 name, 1 size, 2 date; -1 as the user
  // left it. --reverse turns that column's starting order around.
  int32_t sortColumn = -1;
  bool reverse = false;
  // The desktop look's preview pane (--preview, the default, or --no-preview;
  // the last one given counts).
  bool preview = true;
  // The desktop look's marks of files whose content belies their name
  // (--marks, the default, or --no-marks; the last one given counts).
  bool marks = true;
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

// The same for the unnamed filter and every named one of the request; the
// problem names the --filter it is in.
std::string ResolveMimeEntries(PickRequest& request);

// A content pattern in the dialogue's form (upper-case digits, "??" kept), or
// empty text when text is not whole pairs of hexadecimal digits and "??".
std::string NormalisedPattern(const std::string& text);
