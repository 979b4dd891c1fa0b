/*
 * Builds forms as Qt widgets from registered designs and offers plain functions to work them.
 * RegisterForm keeps a design and its handlers by name; LoadForm turns them into a window with
 * controls, whose Qt signals then come back as control events. The functions reach their form or
 * control through Loaded or As, which throw PlatformError when it is closed or of the wrong kind.
 * Items added to a list box are held back and flushed together, so functions that read the list
 * flush it first. Events, and the handlers they set off, run while WaitForEvent or a message box
 * is waiting.
 */
#include "platform/form/form_runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/errors.h"
#include "platform/files/file_system.h"
#include "platform/form/qt/accept_caption.h"
#include "platform/form/qt/choice_rows.h"
#include "platform/form/qt/form_widgets.h"
#include "platform/form/qt/item_list_model.h"
#include "platform/form/qt/key_codes.h"
#include "platform/form/qt/loaded_forms.h"
#include "platform/form/qt/owner_window.h"
#include "platform/form/qt/path_box.h"
#include "platform/form/qt/preview_pane.h"
#include "platform/form/qt/qt_text.h"
#include "platform/form/qt/reader_status.h"
#include "platform/form/qt/translation.h"

namespace {

struct RegisteredForm {
  FormDesign design;
  std::vector<EventBinding> events;
};

// The registry is made on first use, so a form can be registered from a static initializer without
// depending on the order in which files are initialized.
std::map<std::string, RegisteredForm>& Registry() {
  static std::map<std::string, RegisteredForm> registry;
  return registry;
}

// The closed flag is read through the pointer itself, so a closed form's object must still exist
// while a caller may hold its reference.
RuntimeForm& Loaded(FormRef form) {
  if (form == nullptr || form->closed) throw PlatformError("The form is not loaded");
  return *form;
}

RuntimeControl& Loaded(ControlRef control) {
  if (control == nullptr || control->form->closed) throw PlatformError("The control is not loaded");
  return *control;
}

// The cast is unchecked beyond the kind, so MakeWidget must create for each kind the widget type
// that callers name here: a QLineEdit for TextBox, a QPushButton for Button, an ItemListView for
// ListBox.
template <typename Widget>
Widget& As(ControlRef control, ControlKind kind) {
  RuntimeControl& loaded = Loaded(control);
  if (loaded.kind != kind) throw PlatformError("'" + loaded.name + "' has no such property");
  return *static_cast<Widget*>(loaded.widget);
}

QLineEdit& TextBoxOf(ControlRef control) { return As<QLineEdit>(control, ControlKind::TextBox); }
QPushButton& ButtonOf(ControlRef control) { return As<QPushButton>(control, ControlKind::Button); }

// The control keeps its exact numbers and only the widget gets whole pixels: a left of 10.5 is
// drawn at 11, yet ControlLeft still returns 10.5. Repeated small moves therefore do not gather
// rounding errors.
void ApplyGeometry(RuntimeControl& control) {
  control.widget->setGeometry(
      static_cast<int>(std::lround(control.left)), static_cast<int>(std::lround(control.top)),
      static_cast<int>(std::lround(control.width)), static_cast<int>(std::lround(control.height)));
}

// A text of the form's design in the program's language; empty for none.
QString DesignShown(const FormDesign& form, const char* text) {
  return text == nullptr ? QString() : ToQt(FormText(form.name, text));
}

// The signal handlers capture the control by reference, so its address must not change once the
// widget is made. LoadForm allocates the control on its own for that reason, and moving the
// unique_ptr into the form leaves it in place.
QWidget* MakeWidget(RuntimeControl& control, const ControlDesign& design, QWidget* parent) {
  switch (design.kind) {
    case ControlKind::TextBox: {
      auto* box = new QLineEdit(parent);
      // QLineEdit cuts text at 32767 characters unless told otherwise, which would shorten a long
      // list of names without notice.
      box->setMaxLength(std::numeric_limits<int>::max());
      // A box that presents paths raises Change for its handlers' text alone.
      QObject::connect(box, &QLineEdit::textChanged, [&control] {
        if (control.pathShown == nullptr) RaiseControlEvent(&control, ControlEvent::Change);
      });
      return box;
    }
    case ControlKind::DropDown: {
      auto* dropDown = new QComboBox(parent);
      // QComboBox sends activated only for a choice made by the user, so SetListSelectedIndex
      // raises no Click on a drop-down.
      QObject::connect(dropDown, &QComboBox::activated,
                       [&control] { RaiseControlEvent(&control, ControlEvent::Click); });
      return dropDown;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      // In a dialog, an auto-default button becomes the default one when it gets the focus, and
      // would take Enter away from the design's default button.
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::clicked,
                       [&control] { RaiseControlEvent(&control, ControlEvent::Click); });
      return button;
    }
    case ControlKind::ListBox: {
      auto* view = new ItemListView(&control, parent);
      // The model is a child of the view and is deleted with it. For the other kinds items stays
      // null, which is why the list functions check the kind before they use it.
      control.items = new ItemListModel(view);
      view->setModel(control.items);
      return view;
    }
    case ControlKind::Choices:
      return MakeChoicesPanel(parent);
    case ControlKind::Preview:
      return MakePreviewPane(parent);
  }
  return nullptr;
}

// Needs the widget, and for a list box its model, so it must run after MakeWidget. Texts the
// design leaves null are not set, except that a button without a caption gets an empty one.
void Describe(RuntimeControl& control, const FormDesign& form, const ControlDesign& design) {
  QWidget& widget = *control.widget;
  if (design.kind == ControlKind::Button)
    static_cast<QPushButton&>(widget).setText(DesignShown(form, design.caption));
  if (design.toolTip != nullptr) widget.setToolTip(DesignShown(form, design.toolTip));
  if (design.accessibleName != nullptr)
    widget.setAccessibleName(DesignShown(form, design.accessibleName));
  if (design.accessibleDescription != nullptr)
    widget.setAccessibleDescription(DesignShown(form, design.accessibleDescription));
  if (control.items != nullptr) control.items->SetSpeech(design.itemSpeech);
}

// Tells screen readers of a key through the control it works on: a button
// holds it as its shortcut (which the form's watcher keeps from pressing the
// button), any other control has a hidden label whose mnemonic it is.
void BindKey(RuntimeForm& form, const ShortcutDesign& key) {
  for (const auto& control : form.controls) {
    if (control->name != key.boundTo) continue;
    if (control->kind == ControlKind::Button) {
      static_cast<QPushButton*>(control->widget)
          ->setShortcut(KeySequenceOf(key.keyCode, key.shift));
    } else if (key.shift == ShiftAlt && key.keyCode >= 'A' && key.keyCode <= 'Z') {
      // The key code serves as the letter itself: 'N' gives the text "&N". Only Alt with A to Z
      // can be written as a mnemonic, so other keys get no label.
      auto* label = new QLabel(QStringLiteral("&") + QChar(key.keyCode), form.window);
      label->setBuddy(control->widget);
      label->hide();
    }
  }
}

// Splits each event at its last underscore, so a control's name may hold underscores itself:
// "Files_List_Click" gives the owner "Files_List" and the kind "Click". When two bindings name the
// same event, the later one wins.
void BindEvents(RuntimeForm& form, const std::vector<EventBinding>& events) {
  for (const EventBinding& binding : events) {
    const std::string event = binding.event;
    const size_t split = event.rfind('_');
    const std::string owner = event.substr(0, split);
    const std::string kind = split == std::string::npos ? "" : event.substr(split + 1);
    if (owner == form.name && kind == "ReSize") {
      form.resize = binding.handler;
      continue;
    }
    for (RuntimeShortcut& shortcut : form.shortcuts) {
      if (owner == form.name && kind == shortcut.key.name) shortcut.handler = binding.handler;
    }
    for (const auto& control : form.controls) {
      if (control->name != owner) continue;
      for (int index = 0; index < ControlEventCount; ++index) {
        // The index into ControlEventNames is also the index into the control's handlers, so both
        // must keep the same order.
        if (kind == ControlEventNames[index]) control->handlers[index] = binding.handler;
      }
      if (kind == "KeyUp") control->keyUp = binding.keyUpHandler;
    }
  }
}

// Runs before the registry is touched, so a design with an unknown event leaves any earlier
// registration as it was. An owner must be the form, with ReSize or one of its shortcuts as the
// kind, or one of the design's controls.
void ValidateEvents(const FormDesign& design, const std::vector<EventBinding>& events) {
  for (const EventBinding& binding : events) {
    const std::string event = binding.event;
    const size_t split = event.rfind('_');
    if (split == std::string::npos) throw PlatformError("Unknown event '" + event + "'");
    const std::string owner = event.substr(0, split);
    const std::string kind = event.substr(split + 1);
    bool known = owner == design.name && kind == "ReSize";
    for (const ShortcutDesign& shortcut : design.shortcuts)
      known = known || (owner == design.name && kind == shortcut.name);
    for (const ControlDesign& control : design.controls) known = known || owner == control.name;
    if (!known) throw PlatformError("Unknown event '" + event + "'");
  }
}

// Converts a count of characters into a count of UTF-16 units of text.
int UnitsForCharacters(const QString& text, int32_t characters) {
  int units = 0;
  for (int32_t counted = 0; counted < characters && units < text.size(); ++counted) {
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
  }
  return units;
}

// The reverse of UnitsForCharacters: a low surrogate that follows its high one is not counted
// again, so 3 units of "a", an emoji and "b" are 2 characters. A surrogate standing alone counts
// as one.
int32_t CharactersForUnits(const QString& text, int units) {
  int32_t characters = 0;
  for (int index = 0; index < units && index < text.size(); ++index) {
    if (!(text.at(index).isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate()))
      ++characters;
  }
  return characters;
}

// NaN is not below zero, so it takes the isfinite test to refuse it. Zero is a valid size.
void CheckSize(double value) {
  if (value < 0 || !std::isfinite(value)) throw PlatformError("Invalid property value");
}

}  // namespace

void RegisterForm(const FormDesign& design, const std::vector<EventBinding>& events) {
  ValidateEvents(design, events);
  // Registering a name again replaces the earlier design. The copy holds the design's text
  // pointers and not the characters, so those texts must live as long as the registry, as string
  // literals do.
  Registry()[design.name] = RegisteredForm{design, events};
}

bool FormIsRegistered(const std::string& name) { return Registry().count(name) != 0; }

// Builds the whole form while its window is still hidden: translation first, then the controls in
// design order, then shortcuts and handlers, which look controls up by name. Only a fully bound
// form is added to the loaded ones and shown.
void LoadForm(const std::string& name, double width, double height) {
  const auto found = Registry().find(name);
  if (found == Registry().end()) throw PlatformError("No form named '" + name + "'");
  const FormDesign& design = found->second.design;
  if (!design.controls.empty() && design.controls.front().accessibleName != nullptr)
    LoadFormTranslation(design.name, design.controls.front().accessibleName);
  auto owned = std::make_unique<RuntimeForm>();
  RuntimeForm* form = owned.get();
  form->name = design.name;
  form->reference = design.reference;
  form->caption = design.caption;
  // The window takes over the form here; the raw pointer is what the rest of the function works
  // with.
  auto* window = new SeekpaneWindow(std::move(owned));
  window->setObjectName(QString::fromUtf8(design.name));
  window->setWindowTitle(QString::fromUtf8(design.caption));
  window->setWindowModality(Qt::ApplicationModal);
  // Both sizes must be positive to count: 800 by 0 falls back to the design's width and height
  // together.
  const bool sized = width > 0 && height > 0;
  window->resize(static_cast<int>(sized ? width : design.width),
                 static_cast<int>(sized ? height : design.height));
  auto* watcher = new ControlWatcher(form, window);
  window->installEventFilter(watcher);
  for (const ShortcutDesign& shortcut : design.shortcuts) form->shortcuts.push_back({shortcut});
  QWidget* previous = nullptr;
  for (const ControlDesign& controlDesign : design.controls) {
    auto control = std::make_unique<RuntimeControl>();
    control->form = form;
    control->reference = controlDesign.reference;
    control->name = controlDesign.name;
    control->kind = controlDesign.kind;
    control->left = controlDesign.left;
    control->top = controlDesign.top;
    control->width = controlDesign.width;
    control->height = controlDesign.height;
    control->widget = MakeWidget(*control, controlDesign, window);
    control->widget->setObjectName(QString::fromUtf8(controlDesign.name));
    Describe(*control, design, controlDesign);
    control->widget->installEventFilter(watcher);
    if (!controlDesign.visible) control->widget->hide();
    ApplyGeometry(*control);
    // The tab order follows the order of the design. SetChoiceRows relies on this when it places
    // its rows after the control before the panel.
    if (previous != nullptr) QWidget::setTabOrder(previous, control->widget);
    previous = control->widget;
    if (design.defaultButton != nullptr && control->name == design.defaultButton)
      static_cast<QPushButton*>(control->widget)->setDefault(true);
    if (design.cancelButton != nullptr && control->name == design.cancelButton)
      form->cancelButton = control.get();
    form->controls.push_back(std::move(control));
  }
  // A drop-down that is widened covers its neighbours rather than hiding under them.
  for (const auto& control : form->controls) {
    if (control->kind == ControlKind::DropDown) control->widget->raise();
  }
  for (const ShortcutDesign& shortcut : design.shortcuts) {
    if (shortcut.boundTo != nullptr) BindKey(*form, shortcut);
  }
  AddReaderStatus(*form, design);
  // Comes after the loops above because handlers are stored in the controls and shortcuts they
  // belong to, which must exist by now.
  BindEvents(*form, found->second.events);
  AddLoadedForm(*form);
  ApplyFormOwner(*window);
  window->show();
  window->activateWindow();
}

void CloseForm(FormRef form) { CloseLoadedForm(Loaded(form)); }

std::string FormCaption(FormRef form) { return Loaded(form).caption; }

void SetFormCaption(FormRef form, const std::string& caption) {
  RuntimeForm& loaded = Loaded(form);
  if (loaded.caption == caption) return;
  loaded.caption = caption;
  loaded.window->setWindowTitle(ToQt(caption));
}

int32_t FormDialogueKind(FormRef form) { return Loaded(form).dialogueKind; }
void SetFormDialogueKind(FormRef form, int32_t kind) { Loaded(form).dialogueKind = kind; }
double FormWidth(FormRef form) { return Loaded(form).window->width(); }
double FormHeight(FormRef form) { return Loaded(form).window->height(); }
// One form unit is one pixel, so the sizes above need no conversion. The form is still checked, so
// a closed one throws here as elsewhere.
double FormUnitsPerPixel(FormRef form) {
  Loaded(form);
  return 1.0;
}

double ControlLeft(ControlRef control) { return Loaded(control).left; }
double ControlTop(ControlRef control) { return Loaded(control).top; }
double ControlWidth(ControlRef control) { return Loaded(control).width; }
double ControlHeight(ControlRef control) { return Loaded(control).height; }

void SetControlLeft(ControlRef control, double value) {
  Loaded(control).left = value;
  ApplyGeometry(*control);
}

void SetControlTop(ControlRef control, double value) {
  Loaded(control).top = value;
  ApplyGeometry(*control);
}

void SetControlWidth(ControlRef control, double value) {
  // Checks the reference before it is used below. As the size is checked before it is stored, a
  // refused value leaves the control as it was.
  Loaded(control);
  CheckSize(value);
  control->width = value;
  ApplyGeometry(*control);
}

void SetControlHeight(ControlRef control, double value) {
  Loaded(control);
  CheckSize(value);
  control->height = value;
  ApplyGeometry(*control);
}

void GiveFocus(ControlRef control) {
  RuntimeControl& loaded = Loaded(control);
  // Held-back items go into their lists before the focus moves, so whatever the change of focus
  // sets off meets complete lists.
  FlushFormLists(*loaded.form);
  loaded.widget->setFocus(Qt::OtherFocusReason);
}

bool ControlHasFocus(ControlRef control) {
  RuntimeControl& loaded = Loaded(control);
  // Answers from the form's own record of the focused control and does not ask Qt.
  return loaded.form->focused == &loaded;
}

void SetControlVisible(ControlRef control, bool visible) {
  Loaded(control).widget->setVisible(visible);
}

void SetControlAccessibleName(ControlRef control, const std::string& name) {
  Loaded(control).widget->setAccessibleName(ToQt(name));
}

void SetControlAccessibleDescription(ControlRef control, const std::string& description) {
  Loaded(control).widget->setAccessibleDescription(ToQt(description));
}

// Shown once the window is: the window itself may not be on screen yet.
bool ControlVisible(ControlRef control) { return !Loaded(control).widget->isHidden(); }

// Returns the text the program means, which may differ from the one on screen. A box that presents
// paths gives its held text; one that presents names reads the shown text back through nameRead;
// any other gives its text as it is.
std::string BoxText(ControlRef textBox) {
  QLineEdit& box = TextBoxOf(textBox);
  if (textBox->pathShown != nullptr) return textBox->heldText;
  return textBox->nameRead != nullptr ? textBox->nameRead(FromQt(box.text())) : FromQt(box.text());
}

void SetBoxText(ControlRef textBox, const std::string& text) {
  QLineEdit& box = TextBoxOf(textBox);
  if (textBox->pathShown != nullptr)
    SetHeldText(*textBox, text);
  else
    box.setText(ToQt(textBox->nameShown != nullptr ? textBox->nameShown(text) : text));
}

void PresentNames(ControlRef textBox, NameForm shown, NameForm read) {
  // The text must be read with the old pair of functions before they are replaced, then written
  // with the new pair. Read afterwards, the old shown form would go through a function that does
  // not match it.
  const std::string held = BoxText(textBox);
  textBox->nameShown = shown;
  textBox->nameRead = read;
  SetBoxText(textBox, held);
}

void SetFormTimer(FormRef form, int32_t milliseconds, EventHandler handler) {
  RuntimeForm& loaded = Loaded(form);
  // A form has one timer at most, so a new call replaces the old one. Zero or fewer milliseconds,
  // or a null handler, just stops it. The timer repeats until then, and as a child of the window
  // it goes when the window does.
  delete loaded.timer;
  loaded.timer = nullptr;
  if (milliseconds <= 0 || handler == nullptr) return;
  loaded.timer = new QTimer(loaded.window);
  QObject::connect(loaded.timer, &QTimer::timeout, loaded.window,
                   [&loaded, handler] { RaiseFormHandler(&loaded, handler); });
  loaded.timer->start(milliseconds);
}

void PresentPaths(ControlRef textBox, PathShown shown, PathRead read) {
  // Called only for its check, which throws unless this is a TextBox on a loaded form.
  TextBoxOf(textBox);
  PresentPathsIn(*textBox, shown, read);
}

int32_t BoxSelectionStart(ControlRef textBox) {
  QLineEdit& box = TextBoxOf(textBox);
  // Without a selection selectionStart is -1, so the cursor's place stands for an empty selection
  // there.
  const int units = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
  return CharactersForUnits(box.text(), units);
}

void SetBoxSelectionStart(ControlRef textBox, int32_t start) {
  QLineEdit& box = TextBoxOf(textBox);
  // Moving the cursor drops any selection, so the start must be set before the length.
  box.setCursorPosition(UnitsForCharacters(box.text(), std::max(start, 0)));
}

void SetBoxSelectionLength(ControlRef textBox, int32_t length) {
  QLineEdit& box = TextBoxOf(textBox);
  const int start = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
  // The length counts characters and Qt wants units, so the end is found in characters first. With
  // "a", an emoji and "b", a start at unit 1 and a length of 1 end at character 2, which is unit
  // 3: two units are selected.
  const int32_t startCharacters = CharactersForUnits(box.text(), start);
  const int end = UnitsForCharacters(box.text(), startCharacters + std::max(length, 0));
  box.setSelection(start, end - start);
}

void SetBoxReadOnly(ControlRef textBox, bool readOnly) { TextBoxOf(textBox).setReadOnly(readOnly); }

void ListAddItem(ControlRef list, const std::string& text) {
  RuntimeControl& loaded = Loaded(list);
  if (loaded.kind == ControlKind::DropDown) {
    auto& dropDown = *static_cast<QComboBox*>(loaded.widget);
    // QComboBox selects the first item added to an empty list by itself. Putting the old index
    // back keeps -1, no selection, until one is chosen.
    const int selected = dropDown.currentIndex();
    dropDown.addItem(ToQt(text));
    dropDown.setCurrentIndex(selected);
    return;
  }
  As<ItemListView>(list, ControlKind::ListBox);
  // Must be asked before Append, which makes the answer true. Only the first held-back item posts
  // a flush event, so adding a thousand items in a row costs one event and not a thousand.
  const bool firstPending = !loaded.items->HasPending();
  loaded.items->Append(text);
  if (firstPending) {
    QCoreApplication::postEvent(loaded.widget, new QEvent(ItemListView::FlushEvent()));
  }
}

namespace {

bool IsDropDown(const RuntimeControl& control) { return control.kind == ControlKind::DropDown; }

QComboBox& DropDownOf(RuntimeControl& control) { return *static_cast<QComboBox*>(control.widget); }

// Hands out the view only after held-back items are in the model, so counts, selections and
// scrolling cover items added just before.
ItemListView& ListViewOf(ControlRef control) {
  auto& view = As<ItemListView>(control, ControlKind::ListBox);
  FlushListItems(control);
  return view;
}

void CheckListControl(const RuntimeControl& control) {
  if (control.kind != ControlKind::ListBox && control.kind != ControlKind::DropDown)
    throw PlatformError("'" + control.name + "' has no list");
}

// An index of -1 means no item and is allowed: with 3 items, -1 to 2 pass. An empty list takes
// only -1.
void CheckIndex(int32_t index, int32_t count) {
  if (index < -1 || index >= count) throw PlatformError("Invalid list index");
}

}  // namespace

void ListClear(ControlRef list) {
  RuntimeControl& loaded = Loaded(list);
  CheckListControl(loaded);
  if (IsDropDown(loaded)) {
    DropDownOf(loaded).clear();
    return;
  }
  loaded.items->Clear();
  // Clearing asks for a repaint; make sure a waiter sees an event for it.
  WakeWaiter(loaded.widget);
}

void ListReserve(ControlRef list, int32_t count) {
  RuntimeControl& loaded = Loaded(list);
  CheckListControl(loaded);
  // Only makes room ahead of many additions to a list box; a drop-down ignores it, as does a count
  // of zero or less.
  if (!IsDropDown(loaded) && count > 0) loaded.items->Reserve(static_cast<size_t>(count));
}

int32_t ListCount(ControlRef list) {
  RuntimeControl& loaded = Loaded(list);
  CheckListControl(loaded);
  if (IsDropDown(loaded)) return DropDownOf(loaded).count();
  ListViewOf(list);
  return loaded.items->Count();
}

std::string ListItemText(ControlRef list, int32_t index) {
  std::string text;
  ListItemTextInto(list, index, text);
  return text;
}

void ListItemTextInto(ControlRef list, int32_t index, std::string& text) {
  RuntimeControl& loaded = Loaded(list);
  CheckListControl(loaded);
  if (IsDropDown(loaded)) {
    CheckIndex(index, DropDownOf(loaded).count());
    text = index == -1 ? std::string() : FromQt(DropDownOf(loaded).itemText(index));
    return;
  }
  // Read once per item by searches over the whole list: one check, no detour.
  if (loaded.items->HasPending()) FlushListItems(list);
  CheckIndex(index, loaded.items->Count());
  if (index == -1) {
    text.clear();
    return;
  }
  // Assigning into the caller's string lets it reuse its memory from item to item in a long
  // search.
  text.assign(loaded.items->Text(index));
}

int32_t ListSelectedIndex(ControlRef list) {
  RuntimeControl& loaded = Loaded(list);
  CheckListControl(loaded);
  if (IsDropDown(loaded)) return DropDownOf(loaded).currentIndex();
  // An invalid index has row -1, which is the answer for no item. This is the current item; where
  // several can be selected, it need not be one of them.
  return ListViewOf(list).currentIndex().row();
}

void SetListSelectedIndex(ControlRef list, int32_t index) {
  RuntimeControl& loaded = Loaded(list);
  CheckListControl(loaded);
  // ListCount flushes a list box, so an item added just before can be selected at once.
  CheckIndex(index, ListCount(list));
  if (IsDropDown(loaded)) {
    DropDownOf(loaded).setCurrentIndex(index);
    return;
  }
  ItemListView& view = ListViewOf(list);
  if (index == -1) {
    // Clears the current item along with the selection, so ListSelectedIndex then gives -1.
    view.selectionModel()->clear();
    return;
  }
  const QModelIndex item = loaded.items->index(index);
  view.selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
  view.scrollTo(item);
}

void SetListMultiSelect(ControlRef list, bool multiple) {
  ListViewOf(list).setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
}

void SetListTakesEnter(ControlRef list, bool takes) {
  // Checks the reference and its kind before the next line uses it.
  ListViewOf(list);
  list->takesEnter = takes;
}

bool ClickCameFromKeys(ControlRef list) {
  ListViewOf(list);
  return list->clickByKey;
}

void PresentItems(ControlRef list, ItemDisplay display, ItemIconKey iconKey) {
  ListViewOf(list);
  list->items->SetDisplay(display, iconKey);
}

void PresentItemToolTips(ControlRef list, ItemSpeech toolTip) {
  ListViewOf(list);
  list->items->SetToolTip(toolTip);
}

std::vector<int32_t> ListSelectedIndices(ControlRef list) {
  std::vector<int32_t> indices;
  for (const QItemSelectionRange& range : ListViewOf(list).selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) indices.push_back(row);
  }
  // The ranges come in the order they were selected, not by row: choosing 7 to 8 and then 2 to 3
  // must still give 2, 3, 7, 8. Callers get each row once, in ascending order.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

// Runs of neighbouring indices become one range each, so that selecting every
// file of a large folder costs a few ranges rather than one per item.
void SetListSelectedIndices(ControlRef list, const std::vector<int32_t>& indices) {
  ItemListView& view = ListViewOf(list);
  ItemListModel& items = *Loaded(list).items;
  // All indices are checked before the selection changes, so a bad one leaves the old selection
  // whole.
  for (const int32_t index : indices) CheckIndex(index, items.Count());
  QItemSelection selection;
  for (size_t first = 0; first < indices.size();) {
    // For 2, 3, 4, 9 the first pass runs on to 4 and selects 2 to 4, and the second selects 9
    // alone. Indices out of order select the same items, only in more ranges.
    size_t last = first;
    while (last + 1 < indices.size() && indices[last + 1] == indices[last] + 1) ++last;
    selection.select(items.index(indices[first]), items.index(indices[last]));
    first = last + 1;
  }
  view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (indices.empty()) return;
  // NoUpdate moves the current item to the first index given without touching the selection just
  // made. With no indices the selection is emptied and the current item stays.
  view.selectionModel()->setCurrentIndex(items.index(indices.front()),
                                         QItemSelectionModel::NoUpdate);
}

void SetButtonCaption(ControlRef button, const std::string& caption) {
  ButtonOf(button).setText(CaptionShown(ButtonOf(button), ToQt(caption)));
}

bool ButtonEnabled(ControlRef button) { return ButtonOf(button).isEnabled(); }
void SetButtonEnabled(ControlRef button, bool enabled) { ButtonOf(button).setEnabled(enabled); }
void SetButtonCheckable(ControlRef button, bool checkable) {
  ButtonOf(button).setCheckable(checkable);
}
bool ButtonChecked(ControlRef button) { return ButtonOf(button).isChecked(); }
// Qt ignores this on a button that is not checkable, so SetButtonCheckable has to come first.
void SetButtonChecked(ControlRef button, bool checked) { ButtonOf(button).setChecked(checked); }

namespace {

// Qt's style has a few icons of its own, for where no icon theme is (Windows).
QIcon StyleIconNamed(const std::string& iconName) {
  // Compares the beginning only, so variants such as "folder-new-symbolic" match too.
  if (iconName.rfind("folder-new", 0) == 0)
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder);
  return {};
}

}  // namespace

void SetButtonIcon(ControlRef button, const std::string& iconName) {
  QPushButton& shown = ButtonOf(button);
  QIcon icon = QIcon::fromTheme(ToQt(iconName));
  if (icon.isNull()) icon = StyleIconNamed(iconName);
  // With no icon from either source the button keeps its caption; the text is removed only once
  // there is an icon to show in its place.
  if (icon.isNull()) return;
  shown.setIcon(icon);
  shown.setText(QString());
}

std::string ClipboardText() { return FromQt(QGuiApplication::clipboard()->text()); }

void SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQt(text));
}

std::string StartFolder() { return CurrentFolder(); }

namespace {

QString ShownLines(const std::string& text) {
  QString shown = ToQt(text);
  // A lone carriage return would not break the line in the box, so "one\rtwo" is shown as two
  // lines.
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

// Parent for the message boxes, so that they open over the last loaded form; null makes a box a
// window of its own.
QWidget* TopFormWindow() { return LoadedForms().empty() ? nullptr : LoadedForms().back()->window; }

// A question answered Yes or No; Escape is No.
Answer AskYesOrNo(QMessageBox::Icon icon, const std::string& text, const std::string& title,
                  QMessageBox::StandardButton byDefault) {
  LoadFormTranslation("FormRuntime", "&Yes");
  QMessageBox box(icon, ToQt(title), ShownLines(text), QMessageBox::Yes | QMessageBox::No,
                  TopFormWindow());
  // Qt would otherwise guess the format, and a file name that looks like markup would be drawn as
  // rich text.
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("FormRuntime", "&Yes"));
  box.button(QMessageBox::No)->setText(QCoreApplication::translate("FormRuntime", "&No"));
  box.setDefaultButton(byDefault);
  box.setEscapeButton(QMessageBox::No);
  // exec runs an event loop of its own, so timers and other events still arrive while the box is
  // open.
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

}  // namespace

Answer AskYesNo(const std::string& text, const std::string& title) {
  return AskYesOrNo(QMessageBox::Question, text, title, QMessageBox::Yes);
}

// These boxes may come while no form is loaded, as between two dialogues.
ExistingAnswer AskReplaceOrKeep(const std::string& text, const std::string& title) {
  LoadFormTranslation("FormRuntime", "&Replace");
  QMessageBox box(QMessageBox::Warning, ToQt(title), ShownLines(text), QMessageBox::NoButton,
                  TopFormWindow());
  box.setTextFormat(Qt::PlainText);
  QPushButton* replace = box.addButton(QCoreApplication::translate("FormRuntime", "&Replace"),
                                       QMessageBox::DestructiveRole);
  QPushButton* keepBoth = box.addButton(QCoreApplication::translate("FormRuntime", "&Keep Both"),
                                        QMessageBox::AcceptRole);
  QPushButton* goBack = box.addButton(QCoreApplication::translate("FormRuntime", "&Go Back"),
                                      QMessageBox::RejectRole);
  // The object names stay the same in every language, unlike the captions, so a button can be
  // found by them.
  replace->setObjectName(QStringLiteral("Replace"));
  keepBoth->setObjectName(QStringLiteral("KeepBoth"));
  goBack->setObjectName(QStringLiteral("GoBack"));
  // Enter keeps both files, and Escape or closing the box goes back; replacing takes a deliberate
  // choice.
  box.setDefaultButton(keepBoth);
  box.setEscapeButton(goBack);
  box.exec();
  // With buttons of its own the box is judged by the button clicked, since the value exec returns
  // does not identify them reliably.
  if (box.clickedButton() == replace) return ExistingAnswer::Replace;
  if (box.clickedButton() == keepBoth) return ExistingAnswer::KeepBoth;
  return ExistingAnswer::GoBack;
}

Answer AskWarningDefaultNo(const std::string& text, const std::string& title) {
  return AskYesOrNo(QMessageBox::Warning, text, title, QMessageBox::No);
}

void TellProblem(const std::string& text, const std::string& title) {
  LoadFormTranslation("FormRuntime", "OK");
  QMessageBox box(QMessageBox::Warning, ToQt(title), ShownLines(text), QMessageBox::Ok,
                  TopFormWindow());
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("FormRuntime", "OK"));
  box.exec();
}

namespace {

// Waits run inside the handlers of the waits around them.
int waitsUnderWay = 0;

}  // namespace

// A handler that a wait dispatched may post the wake-up that ends a wait (a
// form's close, a list's clear) and then wait again; that inner wait takes the
// wake-up. The wait around it has run a handler and must return too, but the
// event loops of Windows and of POSIX without GLib do not count the posted
// events they deliver as the event waited for, and would block on until the
// next input or timer. So an inner wait, once done, wakes the wait around it.
void WaitForEvent() {
  // Lists are completed before the thread blocks, so the user does not look at a half-filled list
  // while the program waits.
  for (RuntimeForm* form : LoadedForms()) FlushFormLists(*form);
  ++waitsUnderWay;
  // Returns after a round of events and not when a certain thing has happened, so a caller must
  // test its own condition again and wait in a loop.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  --waitsUnderWay;
  // A count still above zero means this wait ran inside another: the outer one made it 1, this one
  // 2, and it is 1 again now.
  if (waitsUnderWay > 0) WakeWaiter(QCoreApplication::instance());
}

void Pause(int32_t argument) {
  // The argument is in tenths of a millisecond: 500 sleeps for 50 ms, and anything below 10 does
  // not sleep for a measurable time. No events are handled meanwhile, so the form does not
  // repaint.
  QThread::msleep(static_cast<unsigned long>(std::max(argument, 0) / 10));
}

void ReportFailure(const std::string& where, const std::exception& error) {
  ReportOneLine(where + ": " + error.what());
}

void ReportProblem(const std::string& text) { ReportOneLine(text); }
