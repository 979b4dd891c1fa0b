/*
 * Builds the text that explains the command line, from fixed paragraphs with a list of the known
 * types between them. PickHelpText joins the parts in the order they are read: usage, types, how
 * paths are printed, closing notes. The list is made from ContentTypes() at each call, so it
 * follows the table, while the fixed text has to be kept true by hand.
 */
#include "host/pick_help.h"

#include "seekpane/content_types.h"

namespace {

// A raw string: spaces, line breaks and single backslashes are printed as they stand here, and a
// closing bracket right before a double quote would end it early. Nothing ties it to the option
// tables in pick_arguments.cpp, so an option changed there needs its lines changed here. The last
// line break lets the first type start on a line of its own.
constexpr const char* Usage = R"(Usage: seekpane-pick open|save|folder [OPTION]...
Asks in the Seekpane dialogue for a file to open, a name to save under, or a
folder, and prints the chosen path (with --multiple, each chosen path).

Options:
  --start PATH       start in this folder, or at this file, whose name goes into
                     the name box; relative to the current folder. A path that
                     names nothing starts in the nearest folder above it that
                     exists, with its last part in the name box.
  --ext EXT          list only files whose names end with .EXT (repeatable)
  --pattern HEX      list only files whose first bytes match HEX: pairs of
                     hexadecimal digits, ?? for any byte (repeatable)
  --type NAME        list only files of a type, told by their first bytes:
                     a name below, a MIME type (image/avif) or a family
                     (audio/*) of the shared MIME database, which lists a
                     file when its verdict is the type or a sub-class of it
                     (repeatable; combines with --pattern, not with --ext)
  --filter 'NAME | ITEM ...'
                     a named filter the user can choose in a drop-down under
                     the name box (repeatable; the first is shown first). An
                     ITEM is *.EXT (by name), a type NAME, a MIME type or a
                     family as --type takes them (by first bytes), or * (all
                     files); one filter takes names or first bytes, not
                     both. On save, a filter of names adds its first EXT.
                     Not with --ext, --pattern or --type, nor with folder.
  --default-ext EXT  on save, add .EXT to a name that lacks it (with --filter:
                     while a filter without an EXT is shown)
  --multiple         open: let the user choose several files (Ctrl+click,
                     Shift+click, Ctrl+A); each is printed as a path of its own
  --title TEXT       the window's caption in place of "Open..." and the like
  --null             end each printed path with a NUL byte instead of a newline
  --classic          the small classic form, with the dialogue's own paths
                     (C:\home\ann\), in place of the desktop look
  --sort name|size|date
                     list by this column first (sizes largest and dates
                     newest first), in place of the order the user left
  --reverse          with --sort: that column's other order (--sort date
                     --reverse is oldest first)
  --preview, --no-preview
                     the desktop look's preview of the selected file on the
                     right of the list (the default; F9 puts it away or back,
                     and that is kept), or none
  --marks, --no-marks
                     the desktop look's marks on files whose content is not
                     what their name says, and the question before opening
                     a program named as another kind (the default), or none
  --help             show this help and exit
  --version          show the version and exit

Types, each with its patterns and, below, its MIME types:
)";

#ifdef _WIN32
// Starts with a line break, which leaves an empty line after the list of types. The Windows text
// differs in naming UTF-8 and the backslash.
constexpr const char* Printing = R"(
Paths are read and printed as UTF-8. A chosen folder is printed without its
final backslash, except a drive's root (C:\).
)";
#else
constexpr const char* Printing = R"(
Paths are read and printed as the bytes of their names. A chosen folder is
printed without its final slash, except the root (/).
)";
#endif

// The leading line break sets this apart from the paragraph before it, as that one ends with its
// own.
constexpr const char* Closing = R"(
Files are tested on as many first bytes as the longest pattern has characters;
a shorter file is not listed. A MIME type reads what the database's rules
that could outrank it look at, at most 4096 bytes; the names below are names
of their MIME types (wav is audio/x-wav). An unknown MIME type is refused.

Example: one sound or several, told by content, or any files:
  seekpane-pick open --multiple --filter 'Sounds | wav flac' --filter 'All | *'
Pictures of every kind the desktop knows, AVIF and SVG among them:
  seekpane-pick open --filter 'Pictures | image/*'

Exit status: 0 a path (with --multiple one or more) was printed; 1 cancelled,
nothing printed; 2 bad arguments or no display to open the window on.
)";

// Leaves at least one space after the text when it fills or exceeds the width, so columns never
// run together: at width 6, "wav" gets three spaces and a name of six letters gets one. The width
// counts bytes, not characters.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string TypeLines() {
  std::string lines;
  for (const ContentType& type : ContentTypes()) {
    // Joined with single spaces and none in front, because the column before it already ends in a
    // space.
    std::string patterns;
    for (const char* pattern : type.patterns)
      patterns += (patterns.empty() ? "" : " ") + std::string(pattern);
    std::string mimeTypes;
    // Each MIME type brings its own space in front, which the indent of the second line counts on.
    for (const char* mimeType : type.mimeTypes) mimeTypes += " " + std::string(mimeType);
    // Patterns begin at column 46 (2 + 6 + 38), as long as the name is shorter than 6 bytes and
    // the description shorter than 38; a longer one pushes the rest of its line to the right.
    lines += "  " + Padded(type.name, 6) + Padded(type.description, 38) + patterns + "\n";
    // Seven spaces and the one in front of the first MIME type make 8, the column where the
    // description starts above (2 + 6).
    lines += "       " + mimeTypes + "\n";
  }
  return lines;
}

}  // namespace

// TypeLines() must be one of the first two parts: it is the std::string that makes the joining
// work, since two plain character pointers cannot be added.
std::string PickHelpText() { return Usage + TypeLines() + Printing + Closing; }
