#pragma once

// Seekpane: a file-chooser dialogue for Open, Save and Choose Folder.
//
//   SeekpaneState.FilterKind = 2;
//   SeekpaneState.FilterList = {"52494646????????57415645666D74", "424D"};
//   if (OpenSeekpane(0)) Load(HostPathOf(SeekpaneState.OpenPath));

#include <cstdint>
#include <string>
#include <vector>

// One of the named filters the user chooses among in the file-type drop-down.
struct SeekpaneFilter {
  // Shown in the drop-down exactly as given.
  std::string Name;
  // As SeekpaneRecord's FilterKind and FilterList below.
  int32_t FilterKind = 0;
  std::vector<std::string> FilterList;
  // Save: added while this filter is shown; empty: SeekpaneState's own.
  std::string DefaultExtension;
};

// What a caller and the dialogue exchange. It lives for the whole run and keeps
// its values from one opening to the next. Text is UTF-8.
struct SeekpaneRecord {
  // 0 all files, 1 extensions in FilterList, 2 content patterns in FilterList,
  // 3 folders only. Choose Folder sets it to 3 and leaves it so.
  int32_t FilterKind = 0;
  // Extensions without the dot ("wav"), or content patterns: hexadecimal byte
  // pairs from the start of the file, "??" for any byte ("424D" for "BM").
  std::vector<std::string> FilterList;
  // In: the start path of that kind. Out: the choice; left as it was on Cancel.
  std::string OpenPath;
  std::string SavePath;
  std::string FolderPath;  // out: ends with a backslash
  // Extension without the dot, added on Save when the name lacks it.
  std::string DefaultExtension;
  // Which control gets the focus after a listing: 1 the list, else the name box.
  int32_t FocusTarget = 0;
  // The folder most recently left by going up; re-selected after each listing.
  std::string LastFolderName;
  // Working copy of the path being accepted.
  std::string Selection;
  // Named filters for Open and Save. Not empty: the shown one's FilterKind and
  // FilterList are copied into the fields above, at the opening and whenever
  // the user chooses another; with two or more, the file-type drop-down under
  // the name box lists their names. Empty: FilterKind and FilterList as set.
  std::vector<SeekpaneFilter> FilterChoices;
  // In: the index of the filter shown first (0 when out of range). Out: the
  // one shown when the user accepted.
  int32_t FilterIndex = 0;
  // Open: the list selects several files at once.
  bool MultipleFiles = false;
  // Out, on Open: every chosen file, in the order chosen, OpenPath the first;
  // one choice is a list of one.
  std::vector<std::string> OpenPaths;
  // The desktop look: the host's own paths, hidden entries out of sight,
  // icons, places and New folder. False: the small classic form.
  bool DesktopLook = false;
};

extern SeekpaneRecord SeekpaneState;

// Shows the dialogue: 0 Open, 1 Save, 2 Choose Folder. Needs a QApplication.
// Blocks, dispatching events, until the window has closed. Returns true when
// the user accepted a choice, which is then in OpenPath, SavePath or
// FolderPath; false for Cancel, Escape, the window's frame or another kind,
// which leave those fields as they were (a pre-filled start path included).
bool OpenSeekpane(int32_t kind);

// On a POSIX host dialogue paths use backslashes and one drive C: that is the
// host's root. HostPathOf("C:\\home\\ann\\song.wav") is "/home/ann/song.wav"; a
// name that was not valid UTF-8 on the host comes back byte for byte. Returns
// empty text for a text that names no host path (another drive, a NUL).
//
// On Windows the dialogue path is the host path, and both helpers keep the
// text: HostPathOf("C:\\Users\\ann\\song.wav") is "C:\\Users\\ann\\song.wav",
// UTF-8. A name holding an unpaired surrogate, which NTFS allows, is carried as
// the three-byte form of that code point, which ordinary UTF-8 converters
// reject; WidePathOf gives the UTF-16 path for Win32 calls, unit for unit, in
// the \\?\ form that reaches past MAX_PATH. Empty text for a text that names no
// file on a drive (a network or device path, 'C:data', a stream, a wildcard).
std::string HostPathOf(const std::string& dialoguePath);
// DialoguePathOf("/home/ann/") is "C:\\home\\ann\\". Returns empty text when a
// name holds a backslash, which a dialogue path cannot carry, and for a
// relative path that would read as a drive ("c:x"). On Windows it takes a
// Windows path (UTF-8, or UTF-16 in the overload below) and drops the long
// path prefix: DialoguePathOf(L"\\\\?\\C:\\data\\") is "C:\\data\\".
std::string DialoguePathOf(const std::string& hostPath);

#ifdef _WIN32
std::wstring WidePathOf(const std::string& dialoguePath);
std::string DialoguePathOf(const std::wstring& hostPath);
#endif
