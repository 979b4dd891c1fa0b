#pragma once

#include <string>

// The desktop look's places (Home and its usual folders, the file system,
// the volumes or drives): a list on the dialogue's left, where a click or
// Enter goes there, and the list's entries above the root.

// At the opening of the desktop look: finds the places and shows them.
void ShowPlaces();
// The list's entries above the root: each place that answers, as an entry
// that goes there.
void ListPlacesAsEntries();
// Whether an entry of the list stands for a place above the root; the
// label, icon and speech of such an entry.
bool IsPlaceEntry(const std::string& item);
std::string PlaceEntryLabel(const std::string& item);
std::string PlaceEntryIconKey(const std::string& item);
std::string PlaceEntrySpeech(const std::string& item);
// What a screen reader says for an item of the places list.
std::string SpokenPlace(const std::string& item);
