#pragma once

#include <string>

// Paths as the user reads and types them. The handlers work in the
// dialogue's own form ('C:\home\ann\'); the desktop look shows and reads the
// host's own ('/home/ann/'), and messages about a place name it the host's
// way in both looks.

// The host's form of a dialogue path, where the host has one; an empty path
// stands for the current working folder.
std::string HostFormOf(const std::string& path);

// A path as the dialogue shows it: the host's form in the desktop look, its
// own in the classic one.
std::string ShownPathOf(const std::string& path);

// The dialogue path that a path typed in the desktop look names, from the
// folder shown (empty: the current working folder): absolute, from the home
// ('~', '~/Music') or relative; '.' and '..' resolved. Empty text when it
// names none.
std::string PathOfTyped(const std::string& typed, const std::string& from);

// Whether a name typed in the name box of the desktop look is a path to go
// to or to choose, rather than the start of a name: it holds a separator,
// or is '~', '.' or '..'.
bool IsTypedPath(const std::string& name);

// Gives the form the desktop look's ways with paths and items: the path box
// in the host's form, read when Enter is pressed; folders by their plain
// names; the root button named by the root.
void PresentDesktopLook();

// For one dialogue: the desktop look carries names that hold a backslash (a
// POSIX host's legal names), the classic look leaves them out; as before
// afterwards.
class NamesOfLook {
 public:
  explicit NamesOfLook(bool desktopLook);
  ~NamesOfLook();
  NamesOfLook(const NamesOfLook&) = delete;
  NamesOfLook& operator=(const NamesOfLook&) = delete;

 private:
  bool before_;
};
