#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "seekpane/choices.h"
#include "seekpane/dialogue.h"
#include "seekpane/seekpane.h"

// One call of the facade in the terms of SeekpaneState.
struct DialogueRequest {
  int32_t filterKind = 0;
  std::vector<std::string> filterList;
  // A dialogue path: a folder ends with a backslash, a file's name goes into
  // the name box. Empty: the current folder.
  std::string startPath;
  std::string defaultExtension;
  // The named filters, as SeekpaneState.FilterChoices takes them, and the one
  // shown first.
  std::vector<SeekpaneFilter> filterChoices;
  int32_t filterIndex = 0;
  // The caller's choices, each starting at a value it can hold.
  std::vector<AskedChoice> choices;
};

// Reads the options of a call of this kind (KindOpen, KindSave or
// KindChooseFolder). Throws seekpane::Error naming the first fault found.
DialogueRequest RequestOf(int32_t kind, const seekpane::Options& options);

// A host path as the bytes (on Windows the UTF-8) that HostPathOf and
// DialoguePathOf take and give, and the way back.
std::string HostTextOf(const std::filesystem::path& path);
std::filesystem::path PathOfHostText(const std::string& text);

// A network or device path ("\\server\share", "\\?\C:\"), which the dialogue
// does not show; the standard library of mingw-w64 would tidy it into a path
// from the current drive's root, which names another file. Always false on POSIX.
bool IsNetworkOrDevicePath(const std::string& hostPath);

// Whether the dialogue path names a folder; one that does not answer within the
// file system's bound counts as none.
bool IsReadableFolder(const std::string& dialoguePath);
