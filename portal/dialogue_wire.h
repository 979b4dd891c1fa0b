#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "portal/request.h"

// What the serving process tells the process that shows the dialogue: the
// kind, the captions, the owner, the start path, whether several files may
// be chosen, the named filters and the one shown first, SaveFiles' names and
// the caller's app id, as pairs of
// NUL-terminated texts (no field can hold a NUL byte).
std::string EncodeDialogue(const ChooserRequest& request, const std::string& startPath);

// Besides: the name to start with, the program, and whether it saves. The
// start path is empty when the request names no folder of its own; the
// dialogue then starts where its program last was.
struct WiredDialogue {
  ChooserRequest request;
  std::string startPath;
};

std::optional<WiredDialogue> DecodeDialogue(const std::string& wire);

// What that process answers on its standard output when the user chose: the
// index of the filter shown then, and each chosen host path in the order
// chosen, each NUL-terminated (a path holds any byte but NUL).
struct DialogueAnswer {
  size_t filterIndex = 0;
  std::vector<std::string> paths;
  std::vector<PortalPair> choices;  // each choice's id and the value the user left
  bool readOnly = false;            // Open: "Open read-only" was ticked
};

std::string EncodeAnswer(const DialogueAnswer& answer);

// Nothing unless it holds the index and at least one path, none empty.
std::optional<DialogueAnswer> DecodeAnswer(const std::string& wire);
