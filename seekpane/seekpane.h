#pragma once

// Seekpane: a file-chooser dialogue for Open, Save and Choose Folder.
//
//   SeekpaneState.FilterKind = 2;
//   SeekpaneState.FilterList = {"52494646????????57415645666D74", "424D"};
//   if (OpenSeekpane(0)) Load(HostPathOf(SeekpaneState.OpenPath));

#include <cstdint>
#include <string>
#include <vector>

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
};

extern SeekpaneRecord SeekpaneState;

// Shows the dialogue: 0 Open, 1 Save, 2 Choose Folder. Needs a QApplication.
// Blocks, dispatching events, until the window has closed. Returns true when
// the user accepted a choice, which is then in OpenPath, SavePath or
// FolderPath; false for Cancel, Escape, the window's frame or another kind,
// which leave those fields as they were (a pre-filled start path included).
bool OpenSeekpane(int32_t kind);

// Dialogue paths use backslashes and one drive C: that is the host's root.
// HostPathOf("C:\\home\\ann\\song.wav") is "/home/ann/song.wav"; a name that
// was not valid UTF-8 on the host comes back byte for byte. Returns empty text
// for a text that names no host path (another drive, a NUL).
std::string HostPathOf(const std::string& dialoguePath);
// DialoguePathOf("/home/ann/") is "C:\\home\\ann\\". Returns empty text when a
// name holds a backslash, which a dialogue path cannot carry, and for a
// relative path that would read as a drive ("c:x").
std::string DialoguePathOf(const std::string& hostPath);
