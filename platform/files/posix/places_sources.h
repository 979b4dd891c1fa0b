#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/files/places.h"

// What the places of a POSIX host are found from. FindPlaces reads them from
// the host; a test hands in its own and gets the places they give, each
// looked at on the real file system with bounded calls.
struct PlaceSources {
  std::string home;       // host path of the user's home
  std::string userDirs;   // user-dirs.dirs; empty when there is none to read
  std::string mountInfo;  // as /proc/self/mountinfo has it
  // File-system labels by the mount source that mountInfo names ('/dev/sdb1').
  std::map<std::string, std::string> labels;
};

std::vector<Place> PlacesFrom(const PlaceSources& sources);

// The folders user-dirs.dirs names, by their key without XDG_ and _DIR
// ('MUSIC'), as host paths: '$HOME' expanded, shell quoting undone. An entry
// that is neither absolute nor under $HOME is left out.
std::map<std::string, std::string> UserDirsOf(const std::string& text, const std::string& home);

// One line of mountinfo, its octal escapes ('\040') decoded.
struct MountEntry {
  std::string device;  // major:minor
  std::string root;    // the folder of the file system mounted here
  std::string mountPoint;
  std::string type;
  std::string source;
};
std::vector<MountEntry> MountsOf(const std::string& mountInfo);

// The mounts a user expects among the places, in mountinfo's order: not the
// root, nor pseudo or internal file systems, system folders, snaps, binds of
// what is mounted already, nor what lies in a hidden folder.
std::vector<MountEntry> VolumesOf(const std::vector<MountEntry>& mounts);

// Network by the file system's type, removable by where removable media are
// mounted (or an optical disc's type), else local.
PlaceMedium MediumOf(const MountEntry& mount);

// The labels /dev/disk/by-label gives the devices among sources.
std::map<std::string, std::string> DiskLabelsOf(const std::vector<std::string>& sources);
