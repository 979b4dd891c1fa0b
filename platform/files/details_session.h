#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/entry_details.h"
#include "platform/files/entry_reader.h"

// The host's side of AskDetails: the details asked for during one listing,
// those known at once and those looked up in runs on the reader's threads.
// Host-independent; the host says what it knows of an entry and by which
// reader the rest is looked up.

// Where an entry is looked up: in the listing's folder by its name there, or
// elsewhere by its whole host path.
enum class DetailsPlace { Listed, Elsewhere };

// A new listing: what the one before was asked is forgotten.
void StartDetails();

// The number of an entry whose details are known already: written to now
// when the caller gave it, else handed over with the rest.
int32_t DetailsKnownAtOnce(const EntryDetails& details, DetailsNow* now);

// Whether the place has its reader for this listing; SetDetailsReader gives
// it, with the folder's name for the reads kept between listings.
bool HasDetailsReader(DetailsPlace place);
void SetDetailsReader(DetailsPlace place, std::shared_ptr<const EntryReader> reader,
                      std::string folderKey);

// The number of an entry to look up by name at the place, whose reader is set.
int32_t LookUpDetails(DetailsPlace place, std::string_view name);

// Hands the look-ups asked for so far to the threads: the caller's first take
// of arrived details.
void SendDetailsAsked();

// The details of a regular file of this identity.
inline EntryDetails DetailsOfFile(const FileIdentity& identity) {
  return EntryDetails{true, identity.size, identity.modifiedNanoseconds};
}
