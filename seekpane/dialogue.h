#pragma once

// Seekpane in one call: host paths in and out, Cancel as std::nullopt, a
// parent window, a title and a remembered folder. A layer over SeekpaneState
// and OpenSeekpane (seekpane/seekpane.h), which it leaves as it found them.
//
//   seekpane::Options options;
//   options.parent = mainWindow;
//   options.title = "Import a sound";
//   options.filter.types = {"wav"};
//   if (auto path = seekpane::OpenFile(options)) Import(*path);
//
// Each call needs a QApplication and blocks, dispatching events, until the
// window has closed. Bad options, and a call while another Seekpane dialogue
// is open, throw seekpane::Error before any window opens.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace seekpane {

// Which files the list shows; all empty: all files. Types, MIME types and
// patterns combine (a file matching any of them is listed); extensions with
// any of them is an Error.
struct Filter {
  // Names from the built-in table: wav bmp png gif jpeg pdf zip ogg flac webp
  // tiff gzip (see KnownTypes), each the name of its MIME type and listing as
  // mimeTypes do: a text file named fake.wav is not a WAVE sound.
  std::vector<std::string> types;
  // MIME types ("image/png", any letter case) or families ("audio/*") of the
  // desktop's shared MIME database: a file is listed when the database's
  // verdict on it (see MimeTypeOf) is one of them or a sub-class of one. The
  // verdict goes by content, the name refining it (report.docx under ZIP's
  // first bytes is a Word document) or deciding what the content leaves open
  // (a name's text type for text). A type the database does not know is an
  // Error.
  std::vector<std::string> mimeTypes;
  // Content patterns: hexadecimal byte pairs from the start of the file, either
  // letter case, "??" for any byte ("424D" for "BM").
  std::vector<std::string> patterns;
  // File name extensions, without the dot.
  std::vector<std::string> extensions;
};

// A filter the user can choose by its name in the dialogue's file-type
// drop-down ("Images", "All files").
struct NamedFilter {
  std::string name;
  Filter filter;
  // Save: added while this filter is shown, when the name lacks it (without
  // the dot); empty: Options::defaultExtension.
  std::string defaultExtension;
};

// A choice the desktop look shows under the file-type drop-down: a check
// box, or with options a drop-down beside its label.
struct Choice {
  std::string id;
  std::string label;  // '&' marks its access key
  // Each option's id and label; none: a check box, valued "true" or "false".
  std::vector<std::pair<std::string, std::string>> options;
  // The value shown first: a check box's "true" or "false" (empty: "false"),
  // an option's id (empty: the first option's).
  std::string initial;
};

// The whole request: values left in SeekpaneState never reach these calls.
// How the dialogue looks: the desktop's own ways (the host's paths, icons,
// places, hidden files out of sight, New folder), or the small classic form.
enum class Look { Desktop, Classic };

// The column the desktop look's list is sorted by first; Kept: as the user
// left it in the last dialogue.
enum class SortBy { Kept, Name, Size, Modified, Type };

struct Options {
  Look look = Look::Desktop;
  // Modal to it, transient for its window and centred over it.
  QWidget* parent = nullptr;
  // The caption while no listing is under way; empty: the usual caption.
  std::string title;
  // A folder, or a file whose name goes into the name box; relative to the
  // current folder. Empty: the current folder.
  std::filesystem::path start;
  // Save: added when the name lacks it (without the dot).
  std::string defaultExtension;
  Filter filter;
  // Not empty: the filters the user chooses among, in this order, in place of
  // filter (which must then be empty); with two or more, a drop-down under
  // the name box shows their names.
  std::vector<NamedFilter> filters;
  // The index in filters of the one shown first.
  std::size_t initialFilter = 0;
  // Set: receives the index of the filter shown when the user accepted (0
  // without filters), as QFileDialog's selectedFilter; untouched on Cancel.
  std::size_t* chosenFilter = nullptr;
  // Up to 64 choices of distinct ids, in the desktop look; with chosenChoices
  // set, it receives each one's id and value as the user left it when
  // accepting, in this order; untouched on Cancel.
  std::vector<Choice> choices;
  std::vector<std::pair<std::string, std::string>>* chosenChoices = nullptr;
  // Set: Open shows a check box "Open read-only", unticked, and this receives
  // whether the user ticked it; untouched on Cancel.
  bool* openReadOnly = nullptr;
  // The desktop look's first sort, in place of the one the user left; the
  // user's own changes are kept for the next dialogue.
  SortBy sortBy = SortBy::Kept;
  bool sortDescending = false;
  // The desktop look's preview of the selected file, on the right of the list
  // while the window is 800 pixels wide or more, unless the user put it away
  // (its toggle and F9; kept for the next dialogue). false: no preview.
  bool preview = true;
  // The desktop look judges each file it lists by its first bytes, in the
  // background, and shows its icon by its content. A file whose content is
  // another type than its name claims (not a sub-class, parent or alias of
  // it; see TypesOf) is marked: with a warning sign when the content is a
  // program or a script behind a name of neither, else a milder one, the
  // tooltip and screen readers saying it in words. Opening such a strongly
  // marked file asks first, No the default. false: no marks, no question.
  bool markMismatches = true;
  // Not empty: with an empty start, start where the last choice under this
  // key was (or the nearest folder above it that still exists), and remember
  // this one. Kept in QSettings under the program's organisation and
  // application names; one key serves all three calls. Cancel keeps nothing.
  // The desktop look's size is kept under it too (else one for the program).
  std::string rememberAs;
  // Each file chosen by Open or Save goes into the desktop's recent files
  // (recently-used.xbel in the user's XDG data folder) under the program's
  // application name, with its MIME type (see MimeTypeOf; on Save, its
  // name's). Where the library was built without GLib, and on Windows,
  // nothing is added.
  bool addToRecent = false;
};

// Bad options, no QApplication, or a call while a Seekpane dialogue is open;
// the message names the fault.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The chosen host path, byte for byte; std::nullopt for Cancel, Escape or the
// window's frame. ChooseFolder gives the folder without a final slash, the
// root as "/".
std::optional<std::filesystem::path> OpenFile(const Options& options = {});
std::optional<std::filesystem::path> SaveFile(const Options& options = {});
std::optional<std::filesystem::path> ChooseFolder(const Options& options = {});
// Open with several files at once: Ctrl+click, Shift+click, Shift with the
// arrows and Ctrl+A select them. The chosen host paths in the order chosen;
// empty for Cancel.
std::vector<std::filesystem::path> OpenFiles(const Options& options = {});

// The names of the built-in types, in the order the picker's --help lists them.
std::vector<std::string> KnownTypes();
// The content patterns of a built-in type (letter case of the name ignored).
std::vector<std::string> PatternsOf(const std::string& type);  // Error for an unknown name

// The shared MIME database's verdict on a file: the type of its matching
// magic rule of the highest priority, made more precise by a glob of its name
// whose type is a sub-class of it; without such a rule, its name's best glob
// of a kind of text for text (else text/plain) and of any type for other
// bytes (else application/octet-stream); "inode/directory" for a folder. Empty for a
// path that names nothing readable. Without a database on the machine, the
// built-in types' MIME types.
std::string MimeTypeOf(const std::filesystem::path& path);

// A file's two types, as the desktop look's marks compare them: by its name
// (the type of its best glob; empty for a name of none, such as one without
// an extension) and by its content (MimeTypeOf's verdict; empty for a path
// that names nothing readable and for an empty file, "inode/directory" for a
// folder).
std::pair<std::string, std::string> TypesOf(const std::filesystem::path& path);

}  // namespace seekpane
