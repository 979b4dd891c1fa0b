#include "seekpane/item_icons.h"

#include "platform/mime/mime_icons.h"
#include "seekpane/listing.h"
#include "seekpane/mime_types.h"
#include "seekpane/places_list.h"
#include "seekpane/users_paths.h"

std::string IconKeyOfItem(const std::string& item) {
  if (IsPlaceEntry(item)) return PlaceEntryIconKey(item);
  if (IsFolderItem(item)) {
    const std::string name = InnerName(item);
    if (name.size() != 2 || name[1] != ':') return "folder";
    return HostFormOf(name + "\\") == "/" ? "place:filesystem" : "place:drive";
  }
  const MimeDatabase& database = MimeTypesInForce();
  if (database.typeNames.empty()) return "file";
  return "mime:" + database.typeNames[MimeTypeOfNameAlone(database, item)];
}
