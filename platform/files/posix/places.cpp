#include "platform/files/places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "platform/files/bounded_calls.h"
#include "platform/files/path_mapping.h"
#include "platform/files/posix/places_sources.h"
#include "platform/files/user_step.h"
#include "platform/files/whole_file.h"

namespace {

// What a look at a place found; the caller's to read once it answered.
struct Look {
  bool isFolder = false;
  std::pair<dev_t, ino_t> identity;
};

struct StartedLook {
  std::string path;
  std::shared_ptr<Look> look;
  std::shared_ptr<BoundedCall> call;
  bool named = false;  // a user folder that user-dirs.dirs names
};

// Every look is started before the first is awaited, so that the places that
// do not answer take one bound together.
StartedLook StartLook(const std::string& path) {
  StartedLook started{path, std::make_shared<Look>(), nullptr, false};
  started.call = StartBoundedCall(path, [path, look = started.look] {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    look->isFolder = S_ISDIR(info.st_mode);
    look->identity = {info.st_dev, info.st_ino};
  });
  return started;
}

// One '/' between names, none at the end, no '.' names.
std::string Tidied(const std::string& path) {
  std::string tidied;
  for (size_t at = 0; at < path.size(); ++at) {
    if (path[at] != '/') {
      tidied.push_back(path[at]);
      continue;
    }
    if (!tidied.empty() && tidied.back() == '/') continue;
    if (path.compare(at, 2, "/.") == 0 && (at + 2 == path.size() || path[at + 2] == '/')) {
      ++at;
      if (tidied.empty()) tidied.push_back('/');
      continue;
    }
    tidied.push_back('/');
  }
  while (tidied.size() > 1 && tidied.back() == '/') tidied.pop_back();
  return tidied;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return Tidied(folder + "/" + name);
}

// The root's name is itself.
std::string LastName(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  return name.empty() ? path : name;
}

// A place whose path the dialogue cannot carry (a name holding a backslash)
// is left out.
void AddPlace(std::vector<Place>& places, Place place, const std::string& host) {
  place.path = MapToDialoguePath(host == "/" ? host : host + "/");
  if (!place.path.empty()) places.push_back(std::move(place));
}

struct UserFolder {
  PlaceKind kind;
  const char* key;   // in user-dirs.dirs
  const char* name;  // the usual one, beneath the home
};
constexpr UserFolder UserFolders[] = {{PlaceKind::Desktop, "DESKTOP", "Desktop"},
                                      {PlaceKind::Documents, "DOCUMENTS", "Documents"},
                                      {PlaceKind::Downloads, "DOWNLOAD", "Downloads"},
                                      {PlaceKind::Music, "MUSIC", "Music"},
                                      {PlaceKind::Pictures, "PICTURES", "Pictures"},
                                      {PlaceKind::Videos, "VIDEOS", "Videos"}};

std::vector<StartedLook> StartUserFolderLooks(const std::string& home,
                                              const std::string& userDirs) {
  const std::map<std::string, std::string> named = UserDirsOf(userDirs, home);
  std::vector<StartedLook> looks;
  for (const UserFolder& folder : UserFolders) {
    const auto found = named.find(folder.key);
    looks.push_back(
        StartLook(found == named.end() ? Joined(home, folder.name) : Tidied(found->second)));
    looks.back().named = found != named.end();
  }
  return looks;
}

// Each folder that exists, or that user-dirs.dirs names and does not answer,
// once, and never the home itself (the way user-dirs.dirs turns a folder off).
void AddUserFolders(std::vector<Place>& places, const std::vector<StartedLook>& looks,
                    const StartedLook& home, bool homeAnswers) {
  std::set<std::string> shownPaths = {home.path};
  std::set<std::pair<dev_t, ino_t>> shown;
  if (homeAnswers && home.look->isFolder) shown.insert(home.look->identity);
  for (size_t index = 0; index < looks.size(); ++index) {
    const StartedLook& folder = looks[index];
    const bool answers = AwaitBoundedCall(folder.call);
    if (shownPaths.count(folder.path) != 0) continue;
    if (answers ? !folder.look->isFolder || !shown.insert(folder.look->identity).second
                : !folder.named)
      continue;
    shownPaths.insert(folder.path);
    AddPlace(places,
             {UserFolders[index].kind, PlaceMedium::Local,
              DialogueTextOfHostName(LastName(folder.path)), std::string(), answers},
             folder.path);
  }
}

// A mount point that answers as no folder has gone since mountinfo was read.
void AddVolumes(std::vector<Place>& places, const std::vector<MountEntry>& volumes,
                const std::vector<StartedLook>& looks,
                const std::map<std::string, std::string>& labels) {
  for (size_t index = 0; index < volumes.size(); ++index) {
    const bool answers = AwaitBoundedCall(looks[index].call);
    if (answers && !looks[index].look->isFolder) continue;
    const MountEntry& volume = volumes[index];
    const auto label = labels.find(volume.source);
    const std::string name = label != labels.end() && !label->second.empty()
                                 ? label->second
                                 : LastName(volume.mountPoint);
    AddPlace(
        places,
        {PlaceKind::Volume, MediumOf(volume), DialogueTextOfHostName(name), std::string(), answers},
        volume.mountPoint);
  }
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  // The user database may be a server's: asked within the bound too.
  auto found = std::make_shared<std::string>();
  CallWithinBound(std::string(), [found] {
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr && result->pw_dir != nullptr)
      *found = result->pw_dir;
  });
  return !found->empty() && (*found)[0] == '/' ? *found : "/";
}

std::string UserDirsText(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder =
      config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config";
  std::string text;
  if (ReadWholeFile(folder + "/user-dirs.dirs", 64 * 1024, text) != WholeFileOutcome::Read)
    return std::string();
  return text;
}

// mountinfo tells no size; it is read to its end.
std::string MountInfoText() {
  const std::string path = "/proc/self/mountinfo";
  auto text = std::make_shared<std::string>();
  const bool answered = CallWithinBound(path, [path, text] {
    std::ifstream file(path, std::ios::binary);
    text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  });
  return answered ? *text : std::string();
}

std::vector<std::string> SourcesOf(const std::vector<MountEntry>& volumes) {
  std::vector<std::string> sources;
  for (const MountEntry& volume : volumes) sources.push_back(volume.source);
  return sources;
}

}  // namespace

std::vector<Place> PlacesFrom(const PlaceSources& sources) {
  const std::string home = Tidied(sources.home);
  const StartedLook homeLook = StartLook(home);
  const std::vector<StartedLook> folderLooks = StartUserFolderLooks(home, sources.userDirs);
  const std::vector<MountEntry> volumes = VolumesOf(MountsOf(sources.mountInfo));
  std::vector<StartedLook> volumeLooks;
  for (const MountEntry& volume : volumes) volumeLooks.push_back(StartLook(volume.mountPoint));

  std::vector<Place> places;
  const bool homeAnswers = AwaitBoundedCall(homeLook.call);
  if (!homeAnswers || homeLook.look->isFolder)
    AddPlace(places,
             {PlaceKind::Home, PlaceMedium::Local, std::string(), std::string(), homeAnswers},
             home);
  AddUserFolders(places, folderLooks, homeLook, homeAnswers);
  AddPlace(places, {PlaceKind::FileSystem, PlaceMedium::Local, std::string(), std::string(), true},
           "/");
  AddVolumes(places, volumes, volumeLooks, sources.labels);
  return places;
}

std::vector<Place> FindPlaces() {
  // Once a source has waited its bound, the looks after it wait only a moment.
  UserStep step;
  PlaceSources sources;
  sources.home = HomeFolder();
  sources.userDirs = UserDirsText(sources.home);
  sources.mountInfo = MountInfoText();
  sources.labels = DiskLabelsOf(SourcesOf(VolumesOf(MountsOf(sources.mountInfo))));
  return PlacesFrom(sources);
}
