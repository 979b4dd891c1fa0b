#include "seekpane/details.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/entry_details.h"
#include "platform/form/form_runtime.h"
#include "platform/form/settings.h"
#include "platform/mime/mime_comment.h"
#include "platform/mime/mime_icons.h"
#include "platform/text/modified_text.h"
#include "platform/text/natural_order.h"
#include "platform/text/program_language.h"
#include "platform/text/size_text.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/mime_types.h"
#include "seekpane/preview.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"

bool SortAsked = false;
int32_t SortAskedColumn = ColumnName;
bool SortAskedDescending = false;

namespace {

constexpr const char* Group = "view";
constexpr int32_t Columns = 4;

int32_t sortColumn = ColumnName;
bool sortDescending = false;

// What the listing found of an entry beyond its name, by the number its
// details were asked under.
struct Figures {
  int64_t size = UnknownFigure;
  int64_t modified = UnknownFigure;
};

std::vector<Figures> listedFigures;

Figures FiguresOf(uint32_t tag) {
  return tag < listedFigures.size() ? listedFigures[tag] : Figures{};
}

void KeepFigures(int32_t number, const EntryDetails& details) {
  if (number < 0 || !details.known) return;
  const auto at = static_cast<size_t>(number);
  if (at >= listedFigures.size()) listedFigures.resize(at + 1);
  listedFigures[at] = {static_cast<int64_t>(details.size), details.modifiedNanoseconds};
}

// Keeps what has arrived, a few thousand at a time so that a million never
// stand in a second copy; whether anything had.
bool KeepArrivedFigures() {
  constexpr size_t AtATime = 4096;
  std::vector<ArrivedDetails> arrived;
  arrived.reserve(AtATime + 256);
  bool any = false;
  do {
    arrived.clear();
    TakeArrivedDetails(arrived, AtATime);
    for (const ArrivedDetails& each : arrived) KeepFigures(each.number, each.details);
    any = any || !arrived.empty();
  } while (arrived.size() >= AtATime);
  return any;
}

// A folder item's name without its brackets, a file's as it is.
std::string_view PlainName(std::string_view item) {
  if (!IsFolderItem(item) || item.size() < 3) return item;
  return item.substr(2, item.size() - 3);
}

// Folders first, then each by its name's natural key; the list tells names
// of equal keys apart by their bytes.
void MakeKey(std::string& key, std::string_view item) {
  key.push_back(IsFolderItem(item) ? '\x01' : '\x02');
  AppendNaturalCollationKey(key, PlainName(item));
}

// What the Type column says of a type: the database's words for it ("PNG
// image") in the program's language.
std::string TypeWords(uint32_t type) {
  return MimeComment(MimeTypesInForce(), type, ProgramLanguage());
}

// A sort by Type goes by the words' first seven letters, capitals as small
// ones; names decide between types that begin alike.
int64_t WordsRank(const std::string& words) {
  int64_t rank = 0;
  for (size_t index = 0; index < 7; ++index) {
    const auto byte = index < words.size() ? static_cast<unsigned char>(words[index]) : 0u;
    rank = rank << 8 | static_cast<int64_t>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
  }
  return rank;
}

uint32_t TypeOfName(std::string_view item) {
  const MimeDatabase& database = MimeTypesInForce();
  if (database.typeNames.empty()) return NoMimeType;
  return MimeTypeOfNameAlone(database, item);
}

ItemRank RankOf(std::string_view item, uint32_t tag, int32_t column) {
  const bool folder = IsFolderItem(item);
  ItemRank rank{folder ? 0 : 1, UnknownFigure};
  const Figures figures = FiguresOf(tag);
  if (column == ColumnModified) rank.figure = figures.modified;
  if (folder) return rank;
  if (column == ColumnSize) rank.figure = figures.size;
  if (column == ColumnType) {
    const uint32_t type = TypeOfName(item);
    rank.figure = type == NoMimeType ? UnknownFigure : WordsRank(TypeWords(type));
  }
  return rank;
}

int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string ColumnText(const std::string& item, uint32_t tag, int32_t column, bool full) {
  const bool folder = IsFolderItem(item);
  if (folder && column == ColumnType) return FormText("Seekpane", "Folder");
  const Figures figures = FiguresOf(tag);
  switch (column) {
    case ColumnSize:
      if (folder || figures.size == UnknownFigure) return "";
      return SizeText(static_cast<uint64_t>(figures.size));
    case ColumnModified:
      if (figures.modified == UnknownFigure) return "";
      return full ? FullModifiedText(figures.modified)
                  : ModifiedText(figures.modified, NowNanoseconds());
    case ColumnType: {
      const uint32_t type = TypeOfName(item);
      return type == NoMimeType ? "" : TypeWords(type);
    }
    default:
      return {};
  }
}

// Sizes and times start largest and newest first, names and types from A.
bool StartsDescending(int32_t column) { return column == ColumnSize || column == ColumnModified; }

void SortBy(int32_t column, bool descending) {
  sortColumn = column;
  sortDescending = descending;
  KeepSetting(Group, "sortColumn", std::to_string(column));
  KeepSetting(Group, "sortDescending", descending ? "1" : "0");
  SortListBy(dlgListFiles, column, descending);
}

void ColumnClickedOn(int32_t column) {
  if (column < 0 || column >= Columns) return;
  SortBy(column, column == sortColumn ? !sortDescending : StartsDescending(column));
}

void TakeKeptSort() {
  const std::string column = KeptSetting(Group, "sortColumn");
  sortColumn = column.size() == 1 && column[0] >= '0' && column[0] < '0' + Columns ? column[0] - '0'
                                                                                   : ColumnName;
  sortDescending = KeptSetting(Group, "sortDescending") == "1";
  if (SortAsked) {
    sortColumn = SortAskedColumn;
    sortDescending = SortAskedDescending;
  }
}

// "holiday.png, 1.2 MB, modified 3 January 2027 14:05"; a folder as the list
// says it ("Documents, folder").
std::string SpokenWithDetails(const std::string& item, uint32_t tag) {
  std::string spoken = MarkWords(item);
  if (spoken.empty()) spoken = SpokenItem(item);
  if (IsFolderItem(item)) return spoken;
  const Figures figures = FiguresOf(tag);
  if (figures.size != UnknownFigure) spoken += ", " + SizeText(static_cast<uint64_t>(figures.size));
  if (figures.modified != UnknownFigure)
    spoken += ", " +
              WithArgument(FormText("Seekpane", "modified %1"), FullModifiedText(figures.modified));
  return spoken;
}

// The columns' widths as "90,140,0" (0 for one hidden), kept as the user
// leaves them; the name's column takes the room left.
std::string WidthsText(const std::vector<int32_t>& widths) {
  std::string text;
  for (size_t column = 1; column < widths.size(); ++column)
    text += (column > 1 ? "," : "") + std::to_string(widths[column]);
  return text;
}

std::vector<int32_t> WidthsOfText(const std::string& text) {
  std::vector<int32_t> widths{0, 90, 140, 0};
  size_t column = 1;
  for (size_t at = 0; at <= text.size() && column < widths.size(); ++column) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, comma - at);
    if (part.empty() || part.size() > 4 ||
        part.find_first_not_of("0123456789") != std::string::npos)
      return {0, 90, 140, 0};
    widths[column] = std::stoi(part);
    at = comma + 1;
  }
  return widths;
}

std::string keptWidths;

void NoteColumnWidths() {
  const std::string widths = WidthsText(ListColumnWidths(dlgListFiles));
  if (widths == keptWidths) return;
  keptWidths = widths;
  KeepSetting(Group, "columnWidths", widths);
}

// Keeps the columns' widths as they change, and shows what has arrived in the
// order the list has.
void Seekpane_DetailsArrive() {
  if (dlgListFiles == nullptr) return;
  NoteColumnWidths();
  const bool typesArrived = TakeArrivedContentTypes();
  // The preview explains a mark that has just come.
  if (typesArrived) PreviewSelection();
  if (!KeepArrivedFigures()) {
    if (typesArrived) RefreshListDetails(dlgListFiles);
    return;
  }
  if (sortColumn == ColumnSize || sortColumn == ColumnModified)
    SortListBy(dlgListFiles, sortColumn, sortDescending);
  else
    RefreshListDetails(dlgListFiles);
}

}  // namespace

void ForgetListedFigures(int32_t expected) {
  std::vector<Figures>().swap(listedFigures);
  if (expected > 0) listedFigures.reserve(static_cast<size_t>(expected));
}

// The figures come once the listing is done: asked for now, they are looked up
// after it, so that the reader's threads serve the listing first.
void AddItemWithDetails(const std::string& item, const std::string& entry) {
  DetailsNow now;
  const int32_t number = AskDetails(entry, &now);
  if (now.arrived) KeepFigures(number, now.details);
  ListAddTaggedItem(dlgListFiles, item, static_cast<uint32_t>(number));
}

void PresentListDetails() {
  FixNaturalKeyLocale();
  PresentDetails(dlgListFiles,
                 {FormText("Seekpane", "Name"), FormText("Seekpane", "Size"),
                  FormText("Seekpane", "Modified"), FormText("Seekpane", "Type")},
                 MakeKey, ColumnText, RankOf, ColumnClickedOn, SpokenWithDetails);
  keptWidths = KeptSetting(Group, "columnWidths");
  SetListColumnWidths(dlgListFiles, WidthsOfText(keptWidths));
  TakeKeptSort();
  SortListBy(dlgListFiles, sortColumn, sortDescending);
  SetFormTimer(Seekpane, 100, Seekpane_DetailsArrive);
}

void Seekpane_SortByNameKey() {
  if (dlgListFiles != nullptr && SeekpaneState.DesktopLook) ColumnClickedOn(ColumnName);
}
void Seekpane_SortBySizeKey() {
  if (dlgListFiles != nullptr && SeekpaneState.DesktopLook) ColumnClickedOn(ColumnSize);
}
void Seekpane_SortByModifiedKey() {
  if (dlgListFiles != nullptr && SeekpaneState.DesktopLook) ColumnClickedOn(ColumnModified);
}
void Seekpane_SortByTypeKey() {
  if (dlgListFiles != nullptr && SeekpaneState.DesktopLook) ColumnClickedOn(ColumnType);
}
