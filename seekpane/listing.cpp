#include "seekpane/listing.h"

#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"
#include "platform/form/form_runtime.h"
#include "platform/process/freed_memory.h"
#include "seekpane/content_pattern.h"
#include "seekpane/details.h"
#include "seekpane/form.h"
#include "seekpane/hidden_entries.h"
#include "seekpane/marks.h"
#include "seekpane/mime_filter.h"
#include "seekpane/mime_types.h"
#include "seekpane/not_answering.h"
#include "seekpane/places_list.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"

namespace {

// Every entry; in the desktop look hidden ones only when the user asks.
int32_t ListingMask() {
  return HiddenEntriesOutOfSight() ? AttributeFolder
                                   : AttributeFolder | AttributeSystem | AttributeHidden;
}

enum FilterKinds : int32_t { AllFiles = 0, ByExtension = 1, ByContent = 2 };

// The bytes of the file under test; kept between tests so that no read allocates.
std::vector<unsigned char> headBytes;
// Whether the listing's content filter names MIME types, decided as it starts.
bool byMimeType = false;
// What the list holds the whole of: the folder and the filter and hidden
// entries it was listed with; empty while a listing runs, after one that did
// not end, and when the list holds other entries.
std::string wholeListing;
// The entries the last listing counted, and how many make freed memory
// worth handing back once it is done.
int32_t entriesCounted = 0;
constexpr int32_t ManyEntries = 200000;

std::string ListingStamp(const std::string& path) {
  std::string stamp = path;
  stamp.append("\n").append(std::to_string(SeekpaneState.FilterKind));
  stamp.append("\n").append(std::to_string(ListingMask()));
  for (const std::string& item : SeekpaneState.FilterList) stamp.append("\n").append(item);
  return stamp;
}

int32_t LongestFilterEntry() {
  int32_t longest = 0;
  for (const std::string& entry : SeekpaneState.FilterList) {
    if (IsMimeEntry(entry)) continue;
    const int32_t length = Len(entry);
    if (length > longest) longest = length;
  }
  return longest;
}

int32_t CountEntries(const std::string& pattern) {
  int32_t total = 0;
  std::string name;
  for (ListFirstInto(pattern, ListingMask(), name); !name.empty(); ListNextInto(name)) ++total;
  return total;
}

// Processed of total as a whole percentage, an exact half rounded up; a zero
// total (the folder grew between the passes) shows as complete.
int64_t ProgressPercent(int32_t processed, int32_t total) {
  return total == 0 ? 100 : (int64_t{processed} * 200 + total) / (int64_t{total} * 2);
}

std::string ProgressCaption(int64_t percent) {
  return WithArgument(FormText("Seekpane", "Listing Files: %1%"), std::to_string(percent));
}

// Shown to the eye in the caption, and to screen readers as the form's progress.
void ShowProgress(int64_t percent) {
  SetFormCaption(Seekpane, ProgressCaption(percent));
  SetFormProgress(Seekpane, static_cast<int32_t>(percent));
}

// A drive item stands in the list of drives, which an empty path box shows.
bool IsDriveItem(const std::string& item) {
  return Len(item) == 5 && Mid(item, 4, 1) == ":" && dlgPathName != nullptr &&
         BoxText(dlgPathName).empty();
}

bool IsDotEntry(const std::string& name) {
  return name.size() <= 2 && name[0] == '.' && (name.size() == 1 || name[1] == '.');
}

bool FileIsShown(const std::string& file, const std::string& name, int32_t byteCount) {
  // A file whose name reads like a folder item could not be told from one.
  if (IsFolderItem(name)) return false;
  switch (SeekpaneState.FilterKind) {
    case AllFiles:
      return true;
    case ByExtension:
      return PassesExtensionFilter(name);
    case ByContent:
      return PassesContentFilter(file, byteCount);
    default:
      return false;
  }
}

// The folder item of name, built in the storage of item.
const std::string& FolderItemIn(std::string& item, const std::string& name) {
  return item.assign(" <").append(name).append(">");
}

// The desktop look asks each entry's figures for its columns as it lists it.
void AddItem(const std::string& item, const std::string& entry) {
  if (SeekpaneState.DesktopLook)
    AddItemWithDetails(item, entry);
  else
    ListAddItem(dlgListFiles, item);
}

// Lists the entries of path after the counting pass, the caption counting;
// false when the form closed meanwhile.
bool ListEntries(const std::string& path, int32_t byteCount) {
  const std::string pattern = path + "*.*";
  const int32_t total = CountEntries(pattern);
  entriesCounted = total;
  ListReserve(dlgListFiles, total);
  int32_t processed = 0;
  // No event runs during the pass, so the caption changes only with the
  // percentage, and a step that leaves it alone need not set it again.
  int64_t shownPercent = -1;
  std::string name;
  std::string entry;
  std::string item;
  if (SeekpaneState.DesktopLook) {
    ForgetListedFigures(total);
    ForgetContentTypes(path);
  }
  for (ListFirstInto(pattern, ListingMask(), name); !name.empty(); ListNextInto(name)) {
    entry.assign(path).append(name);
    if (dlgListFiles == nullptr) return false;
    if (NamesFolder(entry)) {
      if (!IsDotEntry(name)) AddItem(FolderItemIn(item, name), entry);
    } else if (!IsDotEntry(name) && !DoesNotAnswer(entry) && FileIsShown(entry, name, byteCount)) {
      AddItem(name, entry);
    }
    ++processed;
    if (dlgListFiles == nullptr) return false;
    const int64_t percent = ProgressPercent(processed, total);
    if (percent != shownPercent) ShowProgress(percent);
    shownPercent = percent;
  }
  return true;
}

void EndProgress(const std::string& keptCaption) {
  SetFormCaption(Seekpane, keptCaption);
  SetFormProgress(Seekpane, -1);
}

// A listing that the file-type drop-down asked for leaves the focus there.
void GiveListingFocus() {
  if (!ControlHasFocus(dlgFileType))
    GiveFocus(SeekpaneState.FocusTarget == 1 ? dlgListFiles : dlgFileName);
}

}  // namespace

std::string FolderItem(const std::string& name) {
  std::string item;
  return FolderItemIn(item, name);
}

// " <" is two one-byte characters, so comparing bytes is comparing characters.
bool IsFolderItem(std::string_view item) {
  return item.size() >= 2 && item[0] == ' ' && item[1] == '<';
}

std::string InnerName(const std::string& item) { return Mid(item, 3, Len(item) - 3); }

std::string SpokenItem(const std::string& item) {
  if (!IsFolderItem(item)) return ShownNameText(item);
  if (IsPlaceEntry(item)) return PlaceEntrySpeech(item);
  if (IsDriveItem(item)) return WithArgument(FormText("Seekpane", "%1, drive"), InnerName(item));
  return WithArgument(FormText("Seekpane", "%1, folder"), ShownNameText(InnerName(item)));
}

std::string SelectedItem() { return ListItemText(dlgListFiles, SelectedIndex()); }

std::string FolderOfItem(const std::string& item) { return BoxText(dlgPathName) + InnerName(item); }

bool ListHoldsWholeFolder(const std::string& path) {
  return !wholeListing.empty() && wholeListing == ListingStamp(path);
}

void ClearFileList() {
  wholeListing.clear();
  ListClear(dlgListFiles);
}

void ListFolder(const std::string& path) {
  ClearFileList();
  WaitForEvent();
  if (dlgListFiles == nullptr) return;
  const int32_t byteCount = LongestFilterEntry();
  byMimeType = SeekpaneState.FilterKind == ByContent &&
               PrepareMimeFilter(SeekpaneState.FilterList, byteCount);
  const std::string keptCaption = FormCaption(Seekpane);
  // A folder the host refuses to list keeps what was listed of it, and the
  // caption says why; the dialogue stays there, as at any folder.
  try {
    if (!ListEntries(path, byteCount)) return;
    // The desktop look lists a folder once; what was kept of its entries
    // would only stand beside the list while it is sorted.
    if (SeekpaneState.DesktopLook) {
      ForgetListedEntries();
      if (entriesCounted >= ManyEntries) ReturnFreedMemory();
    }
    EndProgress(keptCaption);
    LeaveCannotList();
    wholeListing = ListingStamp(path);
  } catch (const ListingError& error) {
    if (Seekpane == nullptr) return;
    EndProgress(keptCaption);
    SayCannotList(error);
  }
  GiveListingFocus();
}

bool PassesExtensionFilter(const std::string& name) {
  for (const std::string& extension : SeekpaneState.FilterList) {
    if (EndsWith(name, "." + extension, LetterCase::Ignored)) return true;
  }
  return false;
}

bool PassesContentFilter(const std::string& file, int32_t byteCount) {
  if (byMimeType) return PassesMimeOrPatterns(file);
  try {
    ReadBytes(file, byteCount, headBytes);
    for (const std::string& pattern : SeekpaneState.FilterList) {
      if (!pattern.empty() && PatternAccepts(pattern, headBytes)) return true;
    }
  } catch (const std::exception&) {
    // A file that cannot be read, or ends early, is simply not listed.
  }
  return false;
}
