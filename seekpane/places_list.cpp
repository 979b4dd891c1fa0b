/*
 * Fills the places list from FindPlaces and answers what each item shows, says and leads to.
 * ShowPlaces has to run first: it stores the places in placesShown, where the side list's items
 * and the file list's entries above the root both look up their place. Side list items are found
 * by the number in front of their path, entries above the root by the path itself. Going to a
 * place only sets the path box, and the listing follows from that box's change.
 */
#include "seekpane/places_list.h"

#include <cstdio>
#include <vector>

#include "platform/files/path_mapping.h"
#include "platform/files/places.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"
#include "seekpane/users_paths.h"

namespace {

constexpr int16_t KeyEnter = 13;
// The places list keeps its order by a number before each item's path,
// which it does not show.
constexpr size_t OrderDigits = 3;

// PlaceOfItem and PlaceOfEntry return pointers into this vector, which hold only until ShowPlaces
// assigns it again.
std::vector<Place> placesShown;

std::string OrderOf(size_t index) {
  char digits[OrderDigits + 1];
  // The zeros in front make the order of the text that of the numbers: 2 gives "002", which sorts
  // before "010". The remainder keeps the number within the three digits the buffer has room for.
  std::snprintf(digits, sizeof digits, "%03zu", index % 1000);
  return digits;
}

// "002C:\home\" gives index 2. Text shorter than the number, or an index past the last place,
// gives null, and callers must test for it.
const Place* PlaceOfItem(const std::string& item) {
  if (item.size() < OrderDigits) return nullptr;
  const size_t index = std::strtoul(item.substr(0, OrderDigits).c_str(), nullptr, 10);
  return index < placesShown.size() ? &placesShown[index] : nullptr;
}

std::string LabelOf(const Place& place) {
  if (place.kind == PlaceKind::Home) return FormText("Seekpane", "Home");
  if (place.kind == PlaceKind::FileSystem) return FormText("Seekpane", "File system");
  return ShownNameText(place.label);
}

std::string IconKeyOf(const Place& place) {
  switch (place.kind) {
    case PlaceKind::Home:
      return "place:home";
    case PlaceKind::Desktop:
      return "place:desktop";
    case PlaceKind::Documents:
      return "place:documents";
    case PlaceKind::Downloads:
      return "place:downloads";
    case PlaceKind::Music:
      return "place:music";
    case PlaceKind::Pictures:
      return "place:pictures";
    case PlaceKind::Videos:
      return "place:videos";
    case PlaceKind::FileSystem:
      return "place:filesystem";
    default:
      break;
  }
  // Kinds without an icon of their own are told apart by their medium, with the drive icon for
  // whatever is left.
  if (place.medium == PlaceMedium::Removable) return "place:removable";
  if (place.medium == PlaceMedium::Network) return "place:network";
  return "place:drive";
}

std::string SpeechOf(const Place& place) {
  if (!place.answers)
    return WithArgument(FormText("Seekpane", "%1, not answering"), LabelOf(place));
  return WithArgument(FormText("Seekpane", "%1, place"), LabelOf(place));
}

std::string ListedLabel(const std::string& item) {
  const Place* place = PlaceOfItem(item);
  return place == nullptr ? item : LabelOf(*place);
}
std::string ListedIconKey(const std::string& item) {
  const Place* place = PlaceOfItem(item);
  return place == nullptr ? std::string() : IconKeyOf(*place);
}
std::string ListedSpeech(const std::string& item) {
  const Place* place = PlaceOfItem(item);
  return place == nullptr ? item : SpeechOf(*place);
}

// The place of an entry above the root, by the path the entry goes to.
const Place* PlaceOfEntry(const std::string& item) {
  if (!IsPlaceEntry(item)) return nullptr;
  const std::string path = InnerName(item) + "\\";
  for (const Place& place : placesShown) {
    if (place.path == path) return &place;
  }
  return nullptr;
}

void GoToSelectedPlace() {
  const Place* place = PlaceOfItem(ListItemText(dlgPlaces, ListSelectedIndex(dlgPlaces)));
  if (place == nullptr) return;
  const UserStep step;
  // The change event this raises may close the form, so nothing that uses its controls may follow.
  SetBoxText(dlgPathName, place->path);
}

}  // namespace

void ShowPlaces() {
  placesShown = FindPlaces();
  ListClear(dlgPlaces);
  for (size_t index = 0; index < placesShown.size(); ++index)
    ListAddItem(dlgPlaces, OrderOf(index) + placesShown[index].path);
  PresentItems(dlgPlaces, ListedLabel, ListedIconKey);
  SetListTakesEnter(dlgPlaces, true);
  SetControlVisible(dlgPlaces, true);
}

void ListPlacesAsEntries() {
  ClearFileList();
  for (const Place& place : placesShown) {
    // Relies on each place's path ending with a backslash, the one character that is cut off here.
    // Places that do not answer get no entry, though the side list still shows them.
    if (place.answers) ListAddItem(dlgListFiles, FolderItem(Left(place.path, Len(place.path) - 1)));
  }
}

// Above the root the path box is empty, and each entry names a place's path.
bool IsPlaceEntry(const std::string& item) {
  return SeekpaneState.DesktopLook && IsFolderItem(item) && dlgPathName != nullptr &&
         BoxText(dlgPathName).empty();
}

std::string PlaceEntryLabel(const std::string& item) {
  const Place* place = PlaceOfEntry(item);
  // An entry that matches no known place is still shown, by its path as the host writes it.
  return place == nullptr ? HostFormOf(InnerName(item) + "\\") : LabelOf(*place);
}

std::string PlaceEntryIconKey(const std::string& item) {
  const Place* place = PlaceOfEntry(item);
  return place == nullptr ? std::string("place:drive") : IconKeyOf(*place);
}

std::string PlaceEntrySpeech(const std::string& item) {
  const Place* place = PlaceOfEntry(item);
  return place == nullptr ? PlaceEntryLabel(item) : SpeechOf(*place);
}

void dlgPlaces_Click() {
  // A click that the keys raised goes nowhere; Enter does its work in dlgPlaces_KeyUp.
  if (ClickCameFromKeys(dlgPlaces)) return;
  GoToSelectedPlace();
}

void dlgPlaces_KeyUp(int16_t keyCode, int16_t /*shift*/, const std::string& /*typed*/) {
  if (keyCode == KeyEnter) GoToSelectedPlace();
}

std::string SpokenPlace(const std::string& item) { return ListedSpeech(item); }
