/*
 * Turns the text of mountinfo into entries, picks the volumes worth showing, and finds their
 * medium and label. Lines are parsed one by one and those that do not fit are dropped; the choice
 * of volumes then walks the entries in order, remembering which file-system folders it has met.
 * Labels come from the links udev keeps, read in a bounded call because device folders may be slow
 * to answer.
 */
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "platform/files/bounded_calls.h"
#include "platform/files/posix/places_sources.h"

namespace {

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// mountinfo writes a space, a tab, a newline and a backslash as '\ooo'.
std::string OctalDecoded(const std::string& field) {
  std::string text;
  text.reserve(field.size());
  for (size_t at = 0; at < field.size(); ++at) {
    // '\040' gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three octal digits after
    // it is kept as it is.
    if (field[at] == '\\' && at + 3 < field.size() && IsOctalDigit(field[at + 1]) &&
        IsOctalDigit(field[at + 2]) && IsOctalDigit(field[at + 3])) {
      text.push_back(static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 +
                                       (field[at + 3] - '0')));
      at += 3;
    } else {
      text.push_back(field[at]);
    }
  }
  return text;
}

std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream words(line);
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

// A line is: id, parent, major:minor, root, mount point, options, optional
// fields, '-', type, source, the file system's options.
bool ParseMountLine(const std::string& line, MountEntry& mount) {
  // Split before decoding: an escaped space in a mount point must not end its field.
  const std::vector<std::string> fields = FieldsOf(line);
  if (fields.size() < 6) return false;
  // The number of optional fields varies, from none up, so the type and source are found from the
  // lone '-' after them.
  size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  // Also true when no '-' was found.
  if (dash + 2 >= fields.size()) return false;
  mount.device = fields[2];
  mount.root = OctalDecoded(fields[3]);
  mount.mountPoint = OctalDecoded(fields[4]);
  mount.type = OctalDecoded(fields[dash + 1]);
  mount.source = OctalDecoded(fields[dash + 2]);
  return !mount.mountPoint.empty() && mount.mountPoint[0] == '/';
}

// Kernel interfaces, memory, images and layers, automounts not mounted yet
// (a look would mount them) and the desktop's own helpers.
const std::set<std::string> InternalTypes = {
    "proc",        "sysfs",         "devtmpfs",
    "devpts",      "tmpfs",         "ramfs",
    "cgroup",      "cgroup2",       "securityfs",
    "debugfs",     "tracefs",       "pstore",
    "bpf",         "mqueue",        "hugetlbfs",
    "configfs",    "fusectl",       "binfmt_misc",
    "autofs",      "efivarfs",      "rpc_pipefs",
    "nsfs",        "overlay",       "squashfs",
    "selinuxfs",   "nfsd",          "fuse.gvfsd-fuse",
    "fuse.portal", "fuse.snapfuse", "fuse.lxcfs",
    "aufs",        "zram",          "fuse.gvfs-fuse-daemon"};

// Compared with the whole type, so a fuse type counts as a network's only when it is listed here.
const std::set<std::string> NetworkTypes = {
    "nfs",           "nfs4",        "cifs",      "smb3",
    "smbfs",         "ncpfs",       "afs",       "ceph",
    "glusterfs",     "9p",          "davfs",     "fuse.sshfs",
    "fuse.rclone",   "fuse.davfs2", "fuse.s3fs", "fuse.glusterfs",
    "fuse.curlftpfs"};

// '/media/usb' lies beneath '/media', '/mediastore' does not. The folder must come without a '/'
// at its end, or the test for the next character fails.
bool LiesAtOrBeneath(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

// Folders of the system, which hold no user's volumes; /run/media does.
bool IsSystemFolder(const std::string& mountPoint) {
  // Tested before the list, whose '/run' would take it in.
  if (LiesAtOrBeneath(mountPoint, "/run/media")) return false;
  for (const char* folder :
       {"/proc", "/sys", "/dev", "/run", "/boot", "/efi", "/snap", "/var", "/usr", "/etc"}) {
    if (LiesAtOrBeneath(mountPoint, folder)) return true;
  }
  // Just these two themselves: a disk mounted at '/home/ann/disk' still counts as a volume.
  return mountPoint == "/home" || mountPoint == "/tmp";
}

// True for a hidden folder anywhere on the way, not only for the last name.
bool HasHiddenName(const std::string& path) { return path.find("/.") != std::string::npos; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// udev writes unsafe bytes of a label as '\xHH'.
std::string HexDecoded(const std::string& name) {
  std::string text;
  for (size_t at = 0; at < name.size(); ++at) {
    // 'My\x20Disk' gives 2 * 16 + 0 = 32 for the escape, and so 'My Disk'.
    if (name[at] == '\\' && at + 3 < name.size() && name[at + 1] == 'x' &&
        HexValue(name[at + 2]) >= 0 && HexValue(name[at + 3]) >= 0) {
      text.push_back(static_cast<char>(HexValue(name[at + 2]) * 16 + HexValue(name[at + 3])));
      at += 3;
    } else {
      text.push_back(name[at]);
    }
  }
  return text;
}

// Follows links, so that two names of one device compare equal; empty when the path leads nowhere.
std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) == nullptr ? std::string() : std::string(resolved);
}

const std::string LabelFolder = "/dev/disk/by-label";

// The label of each device the label folder links to, by the device's path.
std::map<std::string, std::string> LabelsByDevice() {
  std::map<std::string, std::string> labels;
  DIR* folder = opendir(LabelFolder.c_str());
  if (folder == nullptr) return labels;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string device = Resolved(LabelFolder + "/" + name);
    // When several links lead to one device, the first one read keeps its place.
    if (!device.empty()) labels.emplace(device, HexDecoded(name));
  }
  closedir(folder);
  return labels;
}

}  // namespace

// Keeps the order of the lines, which VolumesOf needs to tell an earlier mount from one that
// covers it.
std::vector<MountEntry> MountsOf(const std::string& mountInfo) {
  std::vector<MountEntry> mounts;
  std::istringstream lines(mountInfo);
  for (std::string line; std::getline(lines, line);) {
    MountEntry mount;
    if (ParseMountLine(line, mount)) mounts.push_back(std::move(mount));
  }
  return mounts;
}

std::vector<MountEntry> VolumesOf(const std::vector<MountEntry>& mounts) {
  std::vector<MountEntry> volumes;
  // A file system's folder mounted a second time is a bind of it.
  std::set<std::pair<std::string, std::string>> seen;
  for (const MountEntry& mount : mounts) {
    const auto key = std::make_pair(mount.device, mount.root);
    // The root is not a volume, but its key is noted, so that the same folder mounted elsewhere is
    // taken for a bind of it.
    if (mount.mountPoint == "/") {
      seen.insert(key);
      continue;
    }
    // The insertion comes last on purpose: a mount refused by the other tests does not claim its
    // key, and a later mount of the same folder in a visible place is still listed.
    if (InternalTypes.count(mount.type) != 0 || IsSystemFolder(mount.mountPoint) ||
        HasHiddenName(mount.mountPoint) || !seen.insert(key).second)
      continue;
    // A mount over another one hides it.
    std::erase_if(volumes, [&mount](const MountEntry& earlier) {
      return earlier.mountPoint == mount.mountPoint;
    });
    volumes.push_back(mount);
  }
  return volumes;
}

// The type is asked first, so a network share mounted beneath '/media' is Network, not Removable.
PlaceMedium MediumOf(const MountEntry& mount) {
  if (NetworkTypes.count(mount.type) != 0) return PlaceMedium::Network;
  if (LiesAtOrBeneath(mount.mountPoint, "/media") ||
      LiesAtOrBeneath(mount.mountPoint, "/run/media") || mount.type == "iso9660" ||
      mount.type == "udf")
    return PlaceMedium::Removable;
  return PlaceMedium::Local;
}

// The result is keyed by the source as given, not by the resolved device, so a caller can look up
// a mount's source directly. Sources without a label are absent.
std::map<std::string, std::string> DiskLabelsOf(const std::vector<std::string>& sources) {
  auto found = std::make_shared<std::map<std::string, std::string>>();
  std::vector<std::string> devices;
  for (const std::string& source : sources) {
    // Sources such as 'tmpfs' or 'server:/share' are no device paths and cannot have a link in the
    // label folder.
    if (source.compare(0, 5, "/dev/") == 0) devices.push_back(source);
  }
  if (devices.empty()) return {};
  // The lambda shares found and copies devices, so it needs nothing from this function's frame if
  // it runs on past the bound.
  const bool answered = CallWithinBound(LabelFolder, [found, devices] {
    const std::map<std::string, std::string> labels = LabelsByDevice();
    for (const std::string& source : devices) {
      // Sources are resolved like the links were: a '/dev/mapper' name is often itself a link to
      // the device the label points to.
      const auto label = labels.find(Resolved(source));
      if (label != labels.end()) found->emplace(source, label->second);
    }
  });
  // Without an answer found is not read, as the call may still be writing to it.
  return answered ? *found : std::map<std::string, std::string>();
}
