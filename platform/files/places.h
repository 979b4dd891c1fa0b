#pragma once

#include <string>
#include <vector>

// The user's places: the home and its usual folders, the file system's root
// and the mounted volumes (on Windows the drives), each found with bounded
// calls, so that a dead mount is listed as one that does not answer instead
// of freezing anything.

enum class PlaceKind {
  Home,
  Desktop,
  Documents,
  Downloads,
  Music,
  Pictures,
  Videos,
  FileSystem,  // the root of a POSIX host
  Volume,      // a mount a user would expect on a POSIX host
  Drive,       // a drive letter on Windows
};

// What a volume or drive is on, when that is cheaply known, for its icon.
enum class PlaceMedium { Local, Removable, Network };

struct Place {
  PlaceKind kind = PlaceKind::Home;
  PlaceMedium medium = PlaceMedium::Local;
  // The name to show, in dialogue text (UTF-8; on POSIX a byte that is no
  // UTF-8 is carried as U+DC80..U+DCFF, as in listed names). Empty for Home
  // and FileSystem, whose names ("Home", "File system") the dialogue
  // translates.
  std::string label;
  // The place as a dialogue path, ending with a backslash ('C:\home\ann\').
  std::string path;
  // False when the host did not answer within the bound on it (a dead mount):
  // the place is listed by its path and the last name of it.
  bool answers = true;
};

// The places in the order they are shown: Home, Desktop, Documents,
// Downloads, Music, Pictures, Videos (each that exists, or that the user's
// settings name and does not answer, and is not the home itself nor one
// shown already), then on POSIX the file system and its volumes, on Windows
// the drives. Waits one bound in all on what does not answer, as one user
// step (see user_step.h), and nothing on places already known not to answer.
std::vector<Place> FindPlaces();
