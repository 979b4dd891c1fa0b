#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The size and the last modification of the entries a listing hands on, for
// the columns of the desktop look. The listing's names never wait for them:
// the caller asks for an entry's details as the listing hands it on, and
// they arrive later, looked up on the reader's threads within HeadReadBound,
// or at once where the listing already knows them (Windows' find data, a
// file whose first bytes it read, a link it looked up). Each arrives once
// and never changes afterwards: an entry that changes meanwhile keeps what
// it had when it was looked up. Called on the dialogue's thread only.

struct EntryDetails {
  // False when the host could not tell: a look-up that did not answer within
  // the bound, an entry gone since it was listed, any other error.
  bool known = false;
  uint64_t size = 0;                // in bytes; 0 for a folder
  int64_t modifiedNanoseconds = 0;  // since the epoch of the system clock
};

// Details that have arrived, with the number AskDetails gave their entry.
struct ArrivedDetails {
  int32_t number = 0;
  EntryDetails details;
};

// Asks for the details of the entry at path, a dialogue path: best the entry
// the listing handed on last, whose look-up the listing may spare; any other
// path is looked up as it stands. The listing's own entries are looked up
// from the next TakeArrivedDetails on, so that the reader's threads serve the
// listing, and the cores the list's sort, first. Returns the entry's number, counted from 0
// for each listing in the order asked; the details arrive under it. Each
// listing (ListFirstInto) starts afresh and forgets what the one before was
// asked, delivered or not. Never waits on the host, never raises.
// With now, details known at once are written there (now->arrived) in place
// of being handed over later, so that a listing of a million entries keeps
// no second copy of them.
struct DetailsNow {
  bool arrived = false;
  EntryDetails details;
};
int32_t AskDetails(const std::string& path, DetailsNow* now = nullptr);

// Appends to arrived the details that have arrived since the last call, each
// handed over once; what is handed over is kept no longer, so a caller that
// asks for many entries while it lists takes them now and then meanwhile.
// Gives up on look-ups overdue, which then arrive as not known. Hands over
// about most at a time (whole runs of look-ups), the rest at the next call.
void TakeArrivedDetails(std::vector<ArrivedDetails>& arrived, size_t most = SIZE_MAX);

// How many entries of this listing have been asked for and not yet handed over.
int32_t DetailsOutstanding();
