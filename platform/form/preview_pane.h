#pragma once

#include <cstdint>
#include <string>

#include "platform/form/form_runtime.h"

// A Preview control shows one file: its picture drawn small (a valid
// freedesktop thumbnail at once when the cache has one), else the first lines
// of a text, and beneath them its name, its type by content, its size and its
// date of change. Everything is read on threads of the pane's own through the
// bounded calls, so nothing the pane does ever waits on the file system; a
// file that does not answer within the bound, a picture too large, damaged or
// of no format Qt reads, shows the pane's words for no preview. Only the last
// file asked for is shown: what is read for an earlier one is dropped.

// What the pane says, in the program's language. Screen readers hear each
// fact and the first lines as their text, described by their label, and the
// whole of the file's preview as the pane's description.
struct PreviewWords {
  std::string noPreview;   // "No preview"
  std::string picture;     // the picture's name for screen readers
  std::string firstLines;  // the text's name for screen readers
  std::string type;        // the facts' labels
  std::string size;
  std::string modified;
};
void SetPreviewWords(ControlRef preview, const PreviewWords& words);

// Starts the preview of the file at hostPath (on Windows UTF-8), shown under
// name (dialogue text), unless it is the file shown or being read already.
// Returns at once.
void PreviewFile(ControlRef preview, const std::string& hostPath, const std::string& name);

// A line beneath the file's name that says more of it (why its name is
// marked), until another file is shown; empty: none.
void SetPreviewNote(ControlRef preview, const std::string& note);

// Shows text alone (empty: nothing), dropping what is still being read.
void PreviewMessage(ControlRef preview, const std::string& text);

// What the pane shows now, for tests and for the bench.
struct PreviewShown {
  bool reading = false;  // a file asked for is still being read
  std::string message;   // the pane's message, empty when none is shown
  int pictureWidth = 0;  // the picture drawn, 0 by 0 when none is
  int pictureHeight = 0;
  std::string lines;  // the text's first lines, empty when none
  std::string name, note, type, size, modified;
};
PreviewShown ShownPreview(ControlRef preview);
