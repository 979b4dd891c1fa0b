#pragma once

#include <optional>
#include <string>

#include "portal/request.h"

// What the serving process tells the process that shows the dialogue: the
// kind, the captions, the owner, the start path and the filter, as pairs of
// NUL-terminated texts (no field can hold a NUL byte).
std::string EncodeDialogue(const ChooserRequest& request, const std::string& startPath);

struct WiredDialogue {
  ChooserRequest request;
  std::string startPath;
};

std::optional<WiredDialogue> DecodeDialogue(const std::string& wire);
