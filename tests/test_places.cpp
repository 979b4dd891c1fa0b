/*
 * Checks how the list of places is built from text: the user-dirs.dirs lines, the kernel's
 * mountinfo and a table of volume labels. The first tests feed fixed text to the parsers
 * UserDirsOf, MountsOf and VolumesOf; the next hand a PlaceSources to PlacesFrom, with folders
 * that exist in a temporary tree; others call FindPlaces, which collects its sources from the
 * environment and the host. Results are mostly compared as strings made by Shown, with the
 * expected ones built by ShownPlace from host paths. The last two tests put places on a stalled
 * mount and measure the time taken against CallBound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/bounded_calls.h"
#include "platform/files/path_mapping.h"
#include "platform/files/places.h"
#include "platform/files/posix/places_sources.h"
#include "tests/fixture.h"
#include "tests/stalled_mount.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A place as the tests compare it: kind, label, path, whether it answers.
std::string Shown(const Place& place) {
  // The medium is left out of the string, so tests that care about it check it separately.
  return std::to_string(static_cast<int>(place.kind)) + " '" + place.label + "' " + place.path +
         (place.answers ? "" : " (not answering)");
}

std::vector<std::string> Shown(const std::vector<Place>& places) {
  std::vector<std::string> shown;
  for (const Place& place : places) shown.push_back(Shown(place));
  return shown;
}

// Takes a host path and maps it as a dialogue path, so expectations can be written with "/" while
// the places hold paths such as "C:\". The Local medium is only a filler, since Shown does not
// print it.
std::string ShownPlace(PlaceKind kind, const std::string& label, const std::string& host,
                       bool answers = true) {
  return Shown(Place{kind, PlaceMedium::Local, label, MapToDialoguePath(host), answers});
}

// Each case is one line of the file with the single entry it should give. An escaped quote,
// backslash or dollar sign loses its backslash, while "$HOMEWARD/x" must not be taken for $HOME
// followed by more text.
TEST(UserDirs, ReadsTheShellLinesAsTheDesktopWritesThem) {
  const std::string home = "/home/ann";
  const struct {
    std::string line;
    std::string key;
    std::string folder;  // empty: no entry
  } cases[] = {
      {"XDG_MUSIC_DIR=\"$HOME/Sounds\"", "MUSIC", "/home/ann/Sounds"},
      {"  XDG_DESKTOP_DIR=\"$HOME/\"", "DESKTOP", "/home/ann/"},
      {"XDG_VIDEOS_DIR=\"$HOME\"", "VIDEOS", "/home/ann"},
      {"XDG_PICTURES_DIR=\"${HOME}/Bilder\"", "PICTURES", "/home/ann/Bilder"},
      {"XDG_DOWNLOAD_DIR=\"/srv/incoming\"", "DOWNLOAD", "/srv/incoming"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\" \\\\ and \\$more\"", "DOCUMENTS",
       "/home/ann/My \"Papers\" \\ and $more"},
      {"XDG_TEMPLATES_DIR=$HOME/Vorlagen # bare", "TEMPLATES", "/home/ann/Vorlagen"},
      {"# XDG_MUSIC_DIR=\"$HOME/Commented\"", "MUSIC", ""},
      {"XDG_MUSIC_DIR=\"Relative\"", "MUSIC", ""},
      {"XDG_MUSIC_DIR=\"$HOMEWARD/x\"", "MUSIC", ""},
      {"XDG_MUSIC_DIR=\"\"", "MUSIC", ""},
      {"MUSIC=\"$HOME/Sounds\"", "MUSIC", ""},
      {"XDG_MUSIC_DIR", "MUSIC", ""},
  };
  for (const auto& c : cases) {
    // The map is keyed by the middle of the variable's name: XDG_MUSIC_DIR is found under "MUSIC".
    const std::map<std::string, std::string> folders = UserDirsOf(c.line + "\n", home);
    const auto found = folders.find(c.key);
    // A key that is missing compares as an empty string, which is how the table marks a line that
    // gives no entry.
    EXPECT_EQ(found == folders.end() ? std::string() : found->second, c.folder) << c.line;
    // One line may give one entry at most, so a stray key beside the expected one fails here.
    EXPECT_LE(folders.size(), 1u) << c.line;
  }
  // The first line ends in a carriage return and newline, the second in nothing at all. Both name
  // the same key, and the later one wins.
  const auto both = UserDirsOf("XDG_MUSIC_DIR=\"$HOME/A\"\r\nXDG_MUSIC_DIR=\"$HOME/B\"", home);
  EXPECT_EQ(both.at("MUSIC"), "/home/ann/B");
}

// Pseudo file systems, the system's own folders, snaps, binds and the desktop's
// helpers among a USB stick with a label, a disc, network shares and a name
// with escaped spaces and a backslash.
const char* const Mounts =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "25 22 0:5 / /dev rw,nosuid shared:8 - devtmpfs udev rw,size=8000k\n"
    "26 25 0:23 / /dev/pts rw shared:9 - devpts devpts rw\n"
    "27 22 0:24 / /run rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "28 24 0:25 / /sys/fs/cgroup rw shared:4 - cgroup2 cgroup2 rw\n"
    "29 22 8:1 / /boot/efi rw,relatime shared:30 - vfat /dev/sda1 rw\n"
    "30 22 7:3 / /snap/core22/1033 ro,nodev shared:31 - squashfs /dev/loop3 ro\n"
    "31 27 0:50 / /run/user/1000 rw shared:300 - tmpfs tmpfs rw\n"
    "32 31 0:51 / /run/user/1000/gvfs rw shared:310 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "33 31 0:52 / /run/user/1000/doc rw shared:320 - fuse.portal portal rw\n"
    "34 22 8:17 / /media/ann/STICK rw,nosuid shared:400 master:7 - vfat /dev/sdb1 rw\n"
    "35 22 8:33 / /media/ann/My\\040Disk\\134x rw shared:410 - ext4 /dev/sdc1 rw\n"
    "36 22 8:49 / /run/media/ann/BACKUP rw shared:420 - btrfs /dev/sdd1 rw\n"
    "37 22 11:0 / /media/cdrom ro shared:430 - iso9660 /dev/sr0 ro\n"
    "38 22 0:60 / /mnt/nas rw shared:440 - nfs4 nas:/export rw\n"
    "39 22 0:61 / /mnt/auto rw shared:450 - autofs systemd-1 rw\n"
    "40 22 8:17 / /mnt/again rw shared:400 - vfat /dev/sdb1 rw\n"
    "41 22 8:2 /home/ann/shared /srv/shared rw shared:1 - ext4 /dev/sda2 rw\n"
    "42 22 8:2 / /mnt/root-again rw shared:1 - ext4 /dev/sda2 rw\n"
    "43 22 0:62 / /home/ann/remote rw shared:460 - fuse.sshfs ann@host: rw\n"
    "44 22 0:63 / /tmp/.mount_AppXYZ ro shared:470 - fuse.AppImage App.AppImage ro\n"
    "45 22 0:64 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw\n"
    "46 22 8:65 / /home rw,relatime shared:480 - ext4 /dev/sde1 rw\n"
    "47 22 8:81 / /data rw,relatime shared:490 - xfs /dev/sdf1 rw\n"
    "48 22 0:65 / /tmp rw shared:500 - tmpfs tmpfs rw\n"
    "49 22 8:97 / /mnt/over rw shared:510 - ext4 /dev/sdg1 rw\n"
    "50 49 8:113 / /mnt/over rw shared:520 - ext4 /dev/sdh1 rw\n"
    "a line that is no mount\n";

// A device mounted again with the same root counts once: 8:17 with root "/" is expected at
// /media/ann/STICK but not at /mnt/again. /srv/shared is on 8:2 like the root file system, yet
// stays because its root within the device is /home/ann/shared. The volumes keep the order of the
// mount lines.
TEST(Volumes, AreTheMountsAUserExpectsWithWhatTheyAreOn) {
  const struct {
    std::string mountPoint;
    PlaceMedium medium;
  } expected[] = {
      {"/media/ann/STICK", PlaceMedium::Removable},
      {"/media/ann/My Disk\\x", PlaceMedium::Removable},
      {"/run/media/ann/BACKUP", PlaceMedium::Removable},
      {"/media/cdrom", PlaceMedium::Removable},
      {"/mnt/nas", PlaceMedium::Network},
      {"/srv/shared", PlaceMedium::Local},
      {"/home/ann/remote", PlaceMedium::Network},
      {"/data", PlaceMedium::Local},
      {"/mnt/over", PlaceMedium::Local},
  };
  const std::vector<MountEntry> volumes = VolumesOf(MountsOf(Mounts));
  // This must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(volumes.size(), std::size(expected));
  for (size_t index = 0; index < volumes.size(); ++index) {
    EXPECT_EQ(volumes[index].mountPoint, expected[index].mountPoint);
    EXPECT_EQ(MediumOf(volumes[index]), expected[index].medium) << volumes[index].mountPoint;
  }
  EXPECT_EQ(volumes[0].source, "/dev/sdb1");
  EXPECT_EQ(volumes[0].type, "vfat");
  EXPECT_EQ(volumes[4].source, "nas:/export");
  EXPECT_EQ(volumes.back().source, "/dev/sdh1") << "the mount on top is the one seen";
}

// The number of optional fields varies, so the type and source can only be found after the lone
// "-". Here three optional fields come before it.
TEST(Volumes, MountinfoFieldsAreReadPastOptionalOnesAndDecoded) {
  const std::vector<MountEntry> mounts = MountsOf(
      "50 22 8:1 /sub\\011dir /mnt/a\\040b rw shared:1 master:2 propagate_from:3 - "
      "ext4 /dev/disk\\040x rw\n"
      "51 22 8:1 / /mnt/short rw -\n"
      "52 22 8:1 / relative rw - ext4 /dev/sda1 rw\n");
  // Only the first line is a usable mount: the second ends at the "-" without type or source, and
  // the third has a mount point that is not absolute.
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].device, "8:1");
  // Escapes are three octal digits: \011 is 9, a tab, and \040 is 32, a space.
  EXPECT_EQ(mounts[0].root, "/sub\tdir");
  EXPECT_EQ(mounts[0].mountPoint, "/mnt/a b");
  EXPECT_EQ(mounts[0].type, "ext4");
  EXPECT_EQ(mounts[0].source, "/dev/disk x");
}

// A home with Desktop, Documents, the usual Music folder beside the renamed
// one, Pictures turned off in user-dirs.dirs, and no Downloads nor Videos.
class PlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"home/Desktop", "home/Documents", "home/Music", "home/Sounds",
                             "home/Pictures", "volumes/USB stick", "volumes/plain"})
      root_.MakeFolder(name);
    home_ = root_.HostPath("home");
  }
  std::string Home(const std::string& name) const { return root_.HostPath("home/" + name); }
  std::string Volume(const std::string& name) const { return root_.HostPath("volumes/" + name); }
  // Builds one mountinfo line with root "/". The id also serves as the minor device number, so
  // lines with different ids are different devices and are not dropped as repeats of one another.
  static std::string MountLine(int id, const std::string& mountPoint, const std::string& type,
                               const std::string& source) {
    std::string escaped;
    // Only spaces are escaped, so a mount point given here must hold no tab, newline or backslash.
    for (const char c : mountPoint) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
    return std::to_string(id) + " 22 0:" + std::to_string(id) + " / " + escaped +
           " rw shared:1 - " + type + " " + source + " rw\n";
  }
  TempFolder root_;
  std::string home_;
};

// An entry naming the home itself (Pictures) or a folder that does not exist (Films) is left out,
// while Documents, which has no entry, falls back to its usual folder. The volume "gone" was never
// created, so it is missing from the result even though it has a mount line and a label.
TEST_F(PlacesTest, HomeFolderFileSystemAndVolumesInTheirOrder) {
  PlaceSources sources;
  // The slash at the end must not be doubled: the next test gives the home without one and expects
  // the same path.
  sources.home = home_ + "/";
  sources.userDirs =
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_MUSIC_DIR=\"$HOME/Sounds\"\n"
      "XDG_PICTURES_DIR=\"$HOME/\"\n"
      "XDG_VIDEOS_DIR=\"$HOME/Films\"\n";
  sources.mountInfo =
      "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
      "23 22 0:21 / /proc rw - proc proc rw\n" +
      MountLine(60, Volume("USB stick"), "vfat", "/dev/sdb1") +
      MountLine(61, Volume("plain"), "ext4", "/dev/sdc1") +
      MountLine(62, Volume("gone"), "ext4", "/dev/sdd1");
  // Labels are looked up by the mount's source. /dev/sdc1 has none, so that volume is named after
  // the last part of its mount point, "plain".
  sources.labels = {{"/dev/sdb1", "ANN'S STICK"}, {"/dev/sdd1", "GONE"}};
  const std::vector<std::string> expected = {
      ShownPlace(PlaceKind::Home, "", home_ + "/"),
      ShownPlace(PlaceKind::Desktop, "Desktop", Home("Desktop/")),
      ShownPlace(PlaceKind::Documents, "Documents", Home("Documents/")),
      ShownPlace(PlaceKind::Music, "Sounds", Home("Sounds/")),
      ShownPlace(PlaceKind::FileSystem, "", "/"),
      ShownPlace(PlaceKind::Volume, "ANN'S STICK", Volume("USB stick/")),
      ShownPlace(PlaceKind::Volume, "plain", Volume("plain/")),
  };
  const std::vector<Place> places = PlacesFrom(sources);
  EXPECT_EQ(Shown(places), expected);
  // Stops the test before the fixed indexes below could run past the end.
  ASSERT_EQ(places.size(), expected.size());
  EXPECT_EQ(places[4].path, "C:\\");
  // The same source and type are Removable at /media/ann/STICK in the Volumes test, so neither is
  // enough to make a volume removable.
  EXPECT_EQ(places[5].medium, PlaceMedium::Local);
}

TEST_F(PlacesTest, WithoutUserDirsTheUsualFoldersCountAndNoneIsShownTwice) {
  // Makes Videos one of the usual folders found. Downloads still does not exist and stays out of
  // the list.
  root_.MakeFolder("home/Videos");
  PlaceSources sources;
  sources.home = home_;
  // No mount text is given, and the file system is listed all the same.
  EXPECT_EQ(Shown(PlacesFrom(sources)),
            (std::vector<std::string>{
                ShownPlace(PlaceKind::Home, "", home_ + "/"),
                ShownPlace(PlaceKind::Desktop, "Desktop", Home("Desktop/")),
                ShownPlace(PlaceKind::Documents, "Documents", Home("Documents/")),
                ShownPlace(PlaceKind::Music, "Music", Home("Music/")),
                ShownPlace(PlaceKind::Pictures, "Pictures", Home("Pictures/")),
                ShownPlace(PlaceKind::Videos, "Videos", Home("Videos/")),
                ShownPlace(PlaceKind::FileSystem, "", "/"),
            }));
  // Two entries naming one folder, one of them by another path, show it once;
  // an absolute path outside the home counts; a file is no folder.
  root_.WriteFile("home/notes", "not a folder");
  sources.userDirs =
      "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/./Documents//\"\n"
      "XDG_MUSIC_DIR=\"" +
      Volume("plain") +
      "\"\n"
      "XDG_PICTURES_DIR=\"$HOME/notes\"\n"
      "XDG_VIDEOS_DIR=\"/\"\n";
  // An entry that leads to no folder does not fall back: home/Pictures exists, but Pictures names
  // a file and is left out. Videos set to "/" is listed under its own kind, and the file system
  // entry still follows, so those two do not count as one folder shown twice.
  EXPECT_EQ(Shown(PlacesFrom(sources)),
            (std::vector<std::string>{
                ShownPlace(PlaceKind::Home, "", home_ + "/"),
                ShownPlace(PlaceKind::Desktop, "Desktop", Home("Desktop/")),
                ShownPlace(PlaceKind::Documents, "Documents", Home("Documents/")),
                ShownPlace(PlaceKind::Music, "plain", Volume("plain/")),
                ShownPlace(PlaceKind::Videos, "/", "/"),
                ShownPlace(PlaceKind::FileSystem, "", "/"),
            }));
}

// Sets an environment variable for a test's time.
class ScopedVariable {
 public:
  // A value of nullopt removes the variable for the scope. The name is kept as a pointer, so it
  // must outlive the object, as a literal does.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    const char* kept = std::getenv(name);
    // The old value is copied before Set runs, because changing the environment may invalidate the
    // pointer getenv returned.
    if (kept != nullptr) kept_ = kept;
    Set(value);
  }
  // A variable that was not set before is removed again rather than left empty.
  ~ScopedVariable() { Set(kept_); }

 private:
  void Set(const std::optional<std::string>& value) {
    value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> kept_;
};

TEST_F(PlacesTest, FindPlacesReadsTheUsersFilesAndTheHostsMounts) {
  root_.MakeFolder("config");
  root_.WriteFile("config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Sounds\"\n");
  // Declared outside the block so that the result remains after both variables have been restored.
  std::vector<Place> places;
  {
    ScopedVariable home("HOME", home_);
    ScopedVariable config("XDG_CONFIG_HOME", root_.HostPath("config"));
    places = FindPlaces();
  }
  // Home, Desktop, Documents, Music, Pictures and the file system make six. What follows depends
  // on the mounts of the machine running the test, so the loop checks only general rules for
  // volumes.
  ASSERT_GE(places.size(), 6u);
  EXPECT_EQ(Shown(places[0]), ShownPlace(PlaceKind::Home, "", home_ + "/"));
  EXPECT_EQ(Shown(places[3]), ShownPlace(PlaceKind::Music, "Sounds", Home("Sounds/")));
  EXPECT_EQ(Shown(places[4]), ShownPlace(PlaceKind::Pictures, "Pictures", Home("Pictures/")));
  EXPECT_EQ(Shown(places[5]), ShownPlace(PlaceKind::FileSystem, "", "/"));
  for (size_t index = 6; index < places.size(); ++index) {
    const Place& place = places[index];
    EXPECT_EQ(place.kind, PlaceKind::Volume) << place.path;
    for (const char* system : {"C:\\proc\\", "C:\\sys\\", "C:\\dev\\", "C:\\snap\\"})
      EXPECT_NE(place.path.rfind(system, 0), 0u) << place.path;
    EXPECT_FALSE(place.label.empty()) << place.path;
    EXPECT_EQ(place.path.back(), '\\') << place.path;
  }
}

// A volume whose mount point is a dead mount, and a user folder beneath it,
// are listed within about one bound as places that do not answer; asked
// again, at once.
TEST(StalledPlaces, ADeadMountIsListedByItsMountPointAsNotAnswering) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(60));
  TempFolder home;
  home.MakeFolder("Desktop");
  // The dead mount lies beneath the root of the stalled mount, which itself answers. Both get a
  // mount line below, and only the deeper one is expected as not answering.
  const std::string dead = mount.Path() + "/shares/nas";
  PlaceSources sources;
  sources.home = home.Host();
  // The user folder is on the dead mount too, so two of the listed places must wait for an answer.
  sources.userDirs = "XDG_MUSIC_DIR=\"" + dead + "/music\"\n";
  sources.mountInfo =
      "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
      "60 22 0:90 / " +
      mount.Path() +
      " rw - fuse.seekpane-stall-fs seekpane-stall-fs rw\n"
      "61 22 0:91 / " +
      dead + " rw - nfs4 nas:/export rw\n";
  const std::vector<std::string> expected = {
      ShownPlace(PlaceKind::Home, "", home.Host() + "/"),
      ShownPlace(PlaceKind::Desktop, "Desktop", home.HostPath("Desktop/")),
      ShownPlace(PlaceKind::Music, "music", dead + "/music/", false),
      ShownPlace(PlaceKind::FileSystem, "", "/"),
      ShownPlace(PlaceKind::Volume, mount.Path().substr(mount.Path().rfind('/') + 1),
                 mount.Path() + "/"),
      ShownPlace(PlaceKind::Volume, "nas", dead + "/", false),
  };
  const double bound = std::chrono::duration<double>(CallBound).count();
  // The first round may take one and a half bounds: waiting for the two dead places one after the
  // other would take about two and fail. The second must finish within half a bound, which leaves
  // no room for waiting again.
  for (int again = 0; again < 2; ++again) {
    const auto start = Clock::now();
    const std::vector<Place> places = PlacesFrom(sources);
    const double seconds = SecondsSince(start);
    EXPECT_EQ(Shown(places), expected) << "asked " << again + 1 << " times";
    // Against hanging: each dead place waits within the same bound.
    EXPECT_LT(seconds, again == 0 ? bound * 1.5 : bound / 2) << "asked " << again + 1 << " times";
    // The size check above does not stop the test, so this keeps back() from being called on an
    // empty list.
    if (places.size() == expected.size()) {
      EXPECT_EQ(places.back().medium, PlaceMedium::Network);
    }
  }
  EXPECT_FALSE(watchdog.Fired()) << "finding the places hung on the stalled mount";
}

// A home on a dead mount: its settings cannot be read, and the usual folders
// beneath it are not listed, since nothing tells that they are there.
TEST(StalledPlaces, AHomeOnADeadMountIsListedAsNotAnsweringWithinOneBound) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(60));
  const std::string home = mount.Path() + "/shares/nas/ann";
  std::vector<Place> places;
  double seconds = 0;
  {
    ScopedVariable homeVariable("HOME", home);
    // With XDG_CONFIG_HOME unset, the XDG default is .config in the home, which puts the settings
    // on the dead mount as well.
    ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    const auto start = Clock::now();
    places = FindPlaces();
    seconds = SecondsSince(start);
  }
  // Only the home and the file system are certain; the volumes after them come from the host.
  ASSERT_GE(places.size(), 2u);
  EXPECT_EQ(Shown(places[0]), ShownPlace(PlaceKind::Home, "", home + "/", false));
  EXPECT_EQ(Shown(places[1]), ShownPlace(PlaceKind::FileSystem, "", "/"));
  // The slash is added before mapping because the places' paths end in a separator and are
  // compared whole.
  const std::string root = MapToDialoguePath(mount.Path() + "/");
  // Searches the whole list, since the mount's position among the host's other volumes is not
  // known.
  EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&root](const Place& place) {
    return place.kind == PlaceKind::Volume && place.path == root && place.answers;
  })) << "the mount's root answers";
  // Against hanging: the step waits one bound, then only moments.
  EXPECT_LT(seconds, std::chrono::duration<double>(CallBound).count() * 1.5);
  EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
