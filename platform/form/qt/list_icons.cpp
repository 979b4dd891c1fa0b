/*
 * Adds items with an icon or a tag to list boxes and drop-downs, and changes or reads back the
 * icon of an item by its index. Callers pass icons as key strings, while the lists keep the
 * numbers IconKeyNumber gives: a drop-down in its item data, a list box in its ItemListModel.
 * Items appended to a list box stay pending until a posted flush event, and the calls that take an
 * index merge them first.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

#include "platform/errors.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/form_widgets.h"
#include "platform/form/qt/icons.h"
#include "platform/form/qt/item_list_model.h"
#include "platform/form/qt/loaded_forms.h"
#include "platform/form/qt/qt_text.h"

namespace {

// Where a drop-down keeps its item's key number.
constexpr int IconKeyRole = Qt::UserRole + 1;

RuntimeControl& LoadedList(ControlRef list) {
  if (list == nullptr || list->form->closed) throw PlatformError("The control is not loaded");
  if (list->kind != ControlKind::ListBox && list->kind != ControlKind::DropDown)
    throw PlatformError("'" + list->name + "' has no list");
  return *list;
}

// The cast is unchecked, so the kind must have been tested as DropDown first.
QComboBox& DropDownOf(RuntimeControl& control) { return *static_cast<QComboBox*>(control.widget); }

// The item at index, after the list's waiting items are merged.
int CheckedRow(RuntimeControl& list, int32_t index) {
  FlushListItems(&list);
  // Counted after the merge, so that items just appended can be addressed: with three items, 2
  // passes while 3 and -1 throw.
  const int count =
      list.kind == ControlKind::DropDown ? DropDownOf(list).count() : list.items->Count();
  if (index < 0 || index >= count) throw PlatformError("Invalid list index");
  return index;
}

}  // namespace

void ListAddTaggedItem(ControlRef list, const std::string& text, uint32_t tag) {
  RuntimeControl& loaded = LoadedList(list);
  if (loaded.kind != ControlKind::ListBox) throw PlatformError("Only a list box tags its items");
  // Asked before Append, so that only the append that finds nothing pending posts the event.
  const bool firstPending = !loaded.items->HasPending();
  loaded.items->Append(text, 0, tag);
  if (firstPending)
    QCoreApplication::postEvent(loaded.widget, new QEvent(ItemListView::FlushEvent()));
}

void ListAddIconItem(ControlRef list, const std::string& text, const std::string& iconKey) {
  RuntimeControl& loaded = LoadedList(list);
  const uint32_t icon = IconKeyNumber(iconKey);
  if (loaded.kind == ControlKind::DropDown) {
    QComboBox& dropDown = DropDownOf(loaded);
    // QComboBox makes the first item added to an empty box current by itself. Putting back the
    // index read here, -1 for none, leaves the selection as it was.
    const int selected = dropDown.currentIndex();
    dropDown.addItem(IconOfKeyNumber(icon), ToQt(text));
    dropDown.setItemData(dropDown.count() - 1, icon, IconKeyRole);
    dropDown.setCurrentIndex(selected);
    return;
  }
  const bool firstPending = !loaded.items->HasPending();
  loaded.items->Append(text, icon);
  if (firstPending)
    QCoreApplication::postEvent(loaded.widget, new QEvent(ItemListView::FlushEvent()));
}

void SetListItemIcon(ControlRef list, int32_t index, const std::string& iconKey) {
  RuntimeControl& loaded = LoadedList(list);
  const int row = CheckedRow(loaded, index);
  const uint32_t icon = IconKeyNumber(iconKey);
  if (loaded.kind == ControlKind::DropDown) {
    DropDownOf(loaded).setItemIcon(row, IconOfKeyNumber(icon));
    // ListItemIconKey reads this number and not the icon, so the two must change together.
    DropDownOf(loaded).setItemData(row, icon, IconKeyRole);
    return;
  }
  loaded.items->SetIcon(row, icon);
}

std::string ListItemIconKey(ControlRef list, int32_t index) {
  RuntimeControl& loaded = LoadedList(list);
  const int row = CheckedRow(loaded, index);
  const uint32_t icon = loaded.kind == ControlKind::DropDown
                            ? DropDownOf(loaded).itemData(row, IconKeyRole).toUInt()
                            : loaded.items->Icon(row);
  return IconKeyOfNumber(icon);
}
