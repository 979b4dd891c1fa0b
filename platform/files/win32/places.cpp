#include "platform/files/places.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <atomic>
#include <memory>
#include <utility>

#include "platform/files/bounded_calls.h"
#include "platform/files/win32/wide_paths.h"

namespace {

// A drive without media answers at once with an error instead of the system's
// box asking for a disk; the thread's previous mode comes back afterwards.
struct QuietDriveErrors {
  QuietDriveErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &kept); }
  ~QuietDriveErrors() { SetThreadErrorMode(kept, nullptr); }
  DWORD kept = 0;
};

struct KnownFolder {
  PlaceKind kind;
  const KNOWNFOLDERID* id;
};
const KnownFolder KnownFolders[] = {
    {PlaceKind::Home, &FOLDERID_Profile},        {PlaceKind::Desktop, &FOLDERID_Desktop},
    {PlaceKind::Documents, &FOLDERID_Documents}, {PlaceKind::Downloads, &FOLDERID_Downloads},
    {PlaceKind::Music, &FOLDERID_Music},         {PlaceKind::Pictures, &FOLDERID_Pictures},
    {PlaceKind::Videos, &FOLDERID_Videos}};

// The folder's path as the registry has it; the folder itself is not asked.
std::string KnownFolderPath(const KNOWNFOLDERID& id) {
  PWSTR wide = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &wide)))
    path = DialoguePathOfWideHost(wide);
  CoTaskMemFree(wide);
  if (!path.empty() && path.back() != '\\') path.push_back('\\');
  return path;
}

std::string LastName(const std::string& folder) {
  const std::string path = folder.substr(0, folder.size() - 1);
  return path.substr(path.rfind('\\') + 1);
}

// What a look at a folder or a drive found; the caller's to read once it
// answered, but for the drive's type, which is told before its volume is asked.
struct Look {
  bool isFolder = false;
  std::atomic<UINT> driveType{DRIVE_UNKNOWN};
  std::wstring volumeName;
};

struct StartedLook {
  std::string path;  // a dialogue path, which on Windows is the host's
  std::shared_ptr<Look> look;
  std::shared_ptr<BoundedCall> call;
};

// Every look is started before the first is awaited, so that the places that
// do not answer take one bound together.
StartedLook StartFolderLook(const std::string& path) {
  StartedLook started{path, std::make_shared<Look>(), nullptr};
  std::wstring host;
  if (!WideHostPathOf(path, host)) return started;
  started.call = StartBoundedCall(path, [host, look = started.look] {
    QuietDriveErrors quiet;
    const DWORD attributes = GetFileAttributesW(host.c_str());
    look->isFolder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  });
  return started;
}

StartedLook StartDriveLook(char letter) {
  StartedLook started{std::string(1, letter) + ":\\", std::make_shared<Look>(), nullptr};
  const std::wstring root = {static_cast<wchar_t>(letter), L':', L'\\'};
  started.call = StartBoundedCall(started.path, [root, look = started.look] {
    QuietDriveErrors quiet;
    look->driveType = GetDriveTypeW(root.c_str());
    wchar_t name[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                              0))
      look->volumeName = name;
  });
  return started;
}

bool Answers(const StartedLook& started) {
  return started.call != nullptr && AwaitBoundedCall(started.call);
}

// Windows names are the same in either case.
bool SameFolder(const std::string& one, const std::string& other) {
  std::wstring wideOne;
  std::wstring wideOther;
  return WideOfDialogueText(one, wideOne) && WideOfDialogueText(other, wideOther) &&
         CompareStringOrdinal(wideOne.c_str(), -1, wideOther.c_str(), -1, TRUE) == CSTR_EQUAL;
}

void AddKnownFolders(std::vector<Place>& places, const std::vector<StartedLook>& looks) {
  std::vector<std::string> shown;
  for (size_t index = 0; index < looks.size(); ++index) {
    const StartedLook& folder = looks[index];
    if (folder.call == nullptr) continue;
    const bool answers = Answers(folder);
    if (answers && !folder.look->isFolder) continue;
    bool again = false;
    for (const std::string& earlier : shown) again = again || SameFolder(earlier, folder.path);
    if (again) continue;
    shown.push_back(folder.path);
    const PlaceKind kind = KnownFolders[index].kind;
    places.push_back({kind, PlaceMedium::Local,
                      kind == PlaceKind::Home ? std::string() : LastName(folder.path), folder.path,
                      answers});
  }
}

PlaceMedium MediumOf(UINT driveType) {
  if (driveType == DRIVE_REMOTE) return PlaceMedium::Network;
  if (driveType == DRIVE_REMOVABLE || driveType == DRIVE_CDROM) return PlaceMedium::Removable;
  return PlaceMedium::Local;
}

// 'Data (D:)', or 'D:' for a drive without a label or that does not answer.
void AddDrives(std::vector<Place>& places, const std::vector<StartedLook>& looks) {
  for (const StartedLook& drive : looks) {
    const bool answers = Answers(drive);
    const UINT type = drive.look->driveType;
    if (answers && (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN)) continue;
    const std::string letter = drive.path.substr(0, 2);
    const std::string name =
        answers ? DialogueTextOfWide(drive.look->volumeName.data(), drive.look->volumeName.size())
                : std::string();
    places.push_back({PlaceKind::Drive, MediumOf(type),
                      name.empty() ? letter : name + " (" + letter + ")", drive.path, answers});
  }
}

}  // namespace

std::vector<Place> FindPlaces() {
  std::vector<StartedLook> folderLooks;
  for (const KnownFolder& folder : KnownFolders)
    folderLooks.push_back(StartFolderLook(KnownFolderPath(*folder.id)));
  std::vector<StartedLook> driveLooks;
  const DWORD drives = GetLogicalDrives();
  for (int index = 0; index < 26; ++index) {
    if ((drives & (1u << index)) != 0) driveLooks.push_back(StartDriveLook(char('A' + index)));
  }
  std::vector<Place> places;
  AddKnownFolders(places, folderLooks);
  AddDrives(places, driveLooks);
  return places;
}
