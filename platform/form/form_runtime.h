#pragma once

#include <climits>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The form runtime: forms built from a design table, controls reached through
// references that are empty while no form is loaded, events delivered to the
// handlers of an event table. Every operation raises PlatformError on failure,
// an empty reference included.

struct RuntimeForm;
struct RuntimeControl;
using FormRef = RuntimeForm*;
using ControlRef = RuntimeControl*;

// A Preview control is a pane that shows a file (see preview_pane.h).
enum class ControlKind { TextBox, DropDown, Button, ListBox, Choices, Preview };

// What a screen reader says for an item of a list box, given its text.
using ItemSpeech = std::string (*)(const std::string& item);
// What a list box shows for an item, given its text; and the key of its icon
// (see ListAddIconItem), asked only for the items in view.
using ItemDisplay = std::string (*)(const std::string& item);
using ItemIconKey = std::string (*)(const std::string& item);
// The key a list box orders an item by, appended to key: the items' keys
// compared as bytes give the list's order by name, items of equal keys in the
// order of their texts' bytes.
using ItemKeyMaker = void (*)(std::string& key, std::string_view item);
// Where an item stands when a list box is sorted by a column: its group
// first (folders before files), then its figure in that column (a size, a
// time); UnknownFigure stands last in either direction.
struct ItemRank {
  int32_t group = 0;
  int64_t figure = 0;
};
constexpr int64_t UnknownFigure = INT64_MIN;
// The tag an item was added with (see ListAddTaggedItem), NoItemTag for none.
constexpr uint32_t NoItemTag = UINT32_MAX;
using ItemRankOf = ItemRank (*)(std::string_view item, uint32_t tag, int32_t column);
// The text a details column shows for an item; full: the tooltip's.
using ItemColumnText = std::string (*)(const std::string& item, uint32_t tag, int32_t column,
                                       bool full);
using ColumnClicked = void (*)(int32_t column);
// What a screen reader says for an item of a list showing details.
using ItemTaggedSpeech = std::string (*)(const std::string& item, uint32_t tag);
// How a text box shows a path in the user's form: the handlers' text in, the
// text shown out; and what the user typed, read back with the handlers' text
// of now.
using PathShown = std::string (*)(const std::string& text);
using PathRead = std::string (*)(const std::string& typed, const std::string& now);
// How a text box shows names in the user's form, and reads them back, one
// character for one, so that what the box holds and shows keep their places.
using NameForm = std::string (*)(const std::string& text);

// The texts of a design are shown in the program's language: the runtime
// translates each with the form's name as the context (see FormText).
struct ControlDesign {
  ControlRef* reference;  // set while the form is loaded, empty otherwise
  const char* name;
  ControlKind kind;
  double left, top, width, height;
  const char* caption;  // buttons only
  const char* toolTip;
  bool visible;  // hidden controls take no place in the tab order
  // What screen readers call the control and say of it; a button without a
  // name is called by its caption.
  const char* accessibleName = nullptr;
  const char* accessibleDescription = nullptr;
  ItemSpeech itemSpeech = nullptr;  // list boxes: the item's text when none
};

// A key of the form: pressed with exactly this shift state while the focus is
// in the control named (anywhere in the form when none is named), it raises
// the form's event of this name ("Seekpane_GoUpKey") and reaches no control.
struct ShortcutDesign {
  const char* name;
  int16_t keyCode;  // Windows virtual-key code, as KeyUp reports it
  int16_t shift;    // 1 Shift, 2 Ctrl, 4 Alt
  const char* control;
  // The control that screen readers are told has this key, when one has.
  const char* boundTo = nullptr;
};

// The shift states a key reports, as bits.
constexpr int16_t ShiftShift = 1;
constexpr int16_t ShiftCtrl = 2;
constexpr int16_t ShiftAlt = 4;

// Controls are listed in tab order. The first button listed as default is the
// one Enter presses; Escape and the window's frame press the cancel button.
struct FormDesign {
  FormRef* reference;
  const char* name;
  const char* caption;
  double width, height;
  const char* defaultButton;
  const char* cancelButton;
  std::vector<ControlDesign> controls;
  std::vector<ShortcutDesign> shortcuts;
  // What screen readers call the form's progress and its status (see
  // SetFormProgress, SetFormStatus).
  const char* progressName = "Progress";
  const char* statusName = "Status";
};

using EventHandler = void (*)();
// Key code (Windows virtual-key code), shift state (1 Shift, 2 Ctrl, 4 Alt)
// and the text that the key typed, empty for keys that type nothing.
using KeyUpHandler = void (*)(int16_t keyCode, int16_t shift, const std::string& typed);

// An event name joins the control (or form) name and the event by an
// underscore: "dlgOK_Click", "Seekpane_ReSize". Events: Click, DblClick,
// GotFocus, LostFocus, Change, KeyUp, and the form's ReSize and shortcuts.
struct EventBinding {
  const char* event;
  EventHandler handler;
  KeyUpHandler keyUpHandler;
};

// A text of a form's design, marked so that the translation tools find it;
// the runtime translates it when the form loads.
constexpr const char* DesignText(const char* /*form*/, const char* text) { return text; }

// text as the form named form shows it in the program's language: its
// translation in the context of the form's name, or text itself when there
// is none. A program that installs no translation of its own for the form
// gets the runtime's for its locale.
std::string FormText(const char* form, const char* text);

void RegisterForm(const FormDesign& design, const std::vector<EventBinding>& events);
bool FormIsRegistered(const std::string& name);

// Loads and shows the form; its references are set when this returns. A
// width and height above zero are its inner size in place of its design's.
void LoadForm(const std::string& name, double width = 0, double height = 0);
// The window goes and the form's references become empty at once.
void CloseForm(FormRef form);

std::string FormCaption(FormRef form);
void SetFormCaption(FormRef form, const std::string& caption);
int32_t FormDialogueKind(FormRef form);
void SetFormDialogueKind(FormRef form, int32_t kind);
double FormWidth(FormRef form);  // inner size
double FormHeight(FormRef form);
double FormUnitsPerPixel(FormRef form);
// What only screen readers are told of the form: the progress of a task under
// way, 0 to 100 (-1 for none), and a status text (empty for none).
void SetFormProgress(FormRef form, int32_t percent);
void SetFormStatus(FormRef form, const std::string& status);
// Whether the focus is leaving a control by Tab or Shift+Tab: true only inside
// the LostFocus that such a key raises.
bool FocusLeavesByTab(FormRef form);

double ControlLeft(ControlRef control);
double ControlTop(ControlRef control);
double ControlWidth(ControlRef control);
double ControlHeight(ControlRef control);
void SetControlLeft(ControlRef control, double value);
void SetControlTop(ControlRef control, double value);
void SetControlWidth(ControlRef control, double value);  // negative sizes fail
void SetControlHeight(ControlRef control, double value);
void GiveFocus(ControlRef control);
// Whether the keys go to this control now.
bool ControlHasFocus(ControlRef control);
void SetControlVisible(ControlRef control, bool visible);
// What screen readers call the control, in place of its design's name.
void SetControlAccessibleName(ControlRef control, const std::string& name);
void SetControlAccessibleDescription(ControlRef control, const std::string& description);
bool ControlVisible(ControlRef control);

// Setting a text box's text raises its Change event; the handler has run when
// this returns. Setting the text it already holds raises nothing.
std::string BoxText(ControlRef textBox);
void SetBoxText(ControlRef textBox, const std::string& text);
int32_t BoxSelectionStart(ControlRef textBox);
void SetBoxSelectionStart(ControlRef textBox, int32_t start);
void SetBoxSelectionLength(ControlRef textBox, int32_t length);
void SetBoxReadOnly(ControlRef textBox, bool readOnly);
// The text box shows its text as shown gives it, and BoxText stays the
// handlers' own. Typing then moves nothing: Enter in the box or a paste into
// it raises Change with what read makes of the typed text, and presses no
// button; leaving the box shows its text again.
void PresentPaths(ControlRef textBox, PathShown shown, PathRead read);
// The text box shows its text as shown gives it, and BoxText reads the box
// through read; typing raises Change as before.
void PresentNames(ControlRef textBox, NameForm shown, NameForm read);

// List boxes and drop-down lists. Indices count from 0; -1 is no selection,
// whose text is empty. Setting the index from code raises no Click.
void ListAddItem(ControlRef list, const std::string& text);
void ListClear(ControlRef list);
// Makes room in an empty list box for about count items before they come, so
// that a large listing copies nothing as the list grows; room never used
// costs no memory.
void ListReserve(ControlRef list, int32_t count);
int32_t ListCount(ControlRef list);
std::string ListItemText(ControlRef list, int32_t index);
// The same text into the storage of text, for a search over the whole list.
void ListItemTextInto(ControlRef list, int32_t index, std::string& text);
// Items with an icon, named by a key that the runtime resolves once for the
// process: "folder", "file", "mime:image/png" (the type's icon from the
// desktop's icon theme, the shell's on Windows), and for places "place:home",
// "place:desktop", "place:documents", "place:downloads", "place:music",
// "place:pictures", "place:videos", "place:folder", "place:filesystem",
// "place:drive", "place:removable", "place:optical", "place:network". Qt's
// standard icon stands in for what the theme lacks; the empty key, or one the
// runtime does not know, shows none. An item keeps its icon wherever the
// list's order takes it; its text and what screen readers say stay as they are.
void ListAddIconItem(ControlRef list, const std::string& text, const std::string& iconKey);
// A list box's item with a number of the caller's own, which the details'
// callbacks are given with its text.
void ListAddTaggedItem(ControlRef list, const std::string& text, uint32_t tag);
void SetListItemIcon(ControlRef list, int32_t index, const std::string& iconKey);
std::string ListItemIconKey(ControlRef list, int32_t index);
// The selected index of a list box is its current item, the one the keyboard
// moves from; setting it selects that item alone.
int32_t ListSelectedIndex(ControlRef list);
void SetListSelectedIndex(ControlRef list, int32_t index);
// A list box that selects several items: Ctrl+click toggles one, Shift+click
// and Shift with the arrow keys extend the selection; each change raises
// Click. Off when the form is loaded.
void SetListMultiSelect(ControlRef list, bool multiple);
// Enter in the list box presses no button; its KeyUp comes as any key's.
void SetListTakesEnter(ControlRef list, bool takes);
// Whether the list box's Click under way was raised by a key (an arrow
// moving the selection) rather than the mouse.
bool ClickCameFromKeys(ControlRef list);
// The list box shows each item as display gives it, with the icon iconKey
// names for it where the item was given none; its text is unchanged.
void PresentItems(ControlRef list, ItemDisplay display, ItemIconKey iconKey);
// The tooltip over an item's name is what toolTip gives for its text; none
// where it gives empty text.
void PresentItemToolTips(ControlRef list, ItemSpeech toolTip);
// The list box shows details: a header above it names the columns (the first
// the items' names, as PresentItems shows them), each item shows in each
// further column what text gives, and its order by name is by the keys
// makeKey makes; screen readers hear what speech says of each. A click on a
// column's header calls clicked; the list is sorted by SortListBy alone.
void PresentDetails(ControlRef list, const std::vector<std::string>& titles, ItemKeyMaker makeKey,
                    ItemColumnText text, ItemRankOf rank, ColumnClicked clicked,
                    ItemTaggedSpeech speech);
// Sorts the list by the column (0 by the keys), descending or not, and shows
// that on the header; the selection and the current item stay theirs, and
// items added later take their places in this order.
void SortListBy(ControlRef list, int32_t column, bool descending);
// Columns shown and their widths, in the units of the controls' geometry
// (0 for a column hidden); the first column is always shown.
std::vector<int32_t> ListColumnWidths(ControlRef list);
void SetListColumnWidths(ControlRef list, const std::vector<int32_t>& widths);
// Repaints the items' columns, as their texts may have changed.
void RefreshListDetails(ControlRef list);

// Calls handler about every interval milliseconds while the form is loaded,
// between events as any handler runs; 0 stops it.
void SetFormTimer(FormRef form, int32_t milliseconds, EventHandler handler);
// Every selected index, in list order.
std::vector<int32_t> ListSelectedIndices(ControlRef list);

// A Choices control shows rows of choices: a check box where a row has no
// options (its value "true" or "false"), else a drop-down of the options
// beside the row's label, which screen readers hear as the drop-down's name.
// Labels mark their access key with '&'. The rows take the control's place in
// the tab order, and each starts at its value (a drop-down whose value is
// none of its options at its first).
struct ChoiceRow {
  std::string label;
  std::vector<std::pair<std::string, std::string>> options;  // value, text
  std::string value;
};
void SetChoiceRows(ControlRef choices, const std::vector<ChoiceRow>& rows);
// What each row holds now, in order.
std::vector<std::string> ChoiceRowValues(ControlRef choices);
// The height the rows need, in the units of the controls' geometry.
double ChoiceRowsHeight(ControlRef choices);
// Selects exactly these items (in list order), the first one current.
void SetListSelectedIndices(ControlRef list, const std::vector<int32_t>& indices);

void SetButtonCaption(ControlRef button, const std::string& caption);
bool ButtonEnabled(ControlRef button);
void SetButtonEnabled(ControlRef button, bool enabled);
// A checkable button stays pressed or not: each Click changes it first.
void SetButtonCheckable(ControlRef button, bool checkable);
bool ButtonChecked(ControlRef button);
void SetButtonChecked(ControlRef button, bool checked);
// The button shows the icon of this name from the desktop's icon theme in
// place of its caption, which it keeps when the theme has none.
void SetButtonIcon(ControlRef button, const std::string& iconName);

std::string ClipboardText();
void SetClipboardText(const std::string& text);

// The application's start folder: the current working folder, as a dialogue
// path without the final backslash ('C:' for the host's root).
std::string StartFolder();

enum class Answer { Yes, No };
// A modal question with Yes (the default) and No and the question icon. A
// carriage return in text breaks the line.
Answer AskYesNo(const std::string& text, const std::string& title);

// A modal warning with Yes and No, No the default, for a choice that may
// harm: Enter, Escape and the frame give No. A carriage return in text
// breaks the line.
Answer AskWarningDefaultNo(const std::string& text, const std::string& title);

enum class ExistingAnswer { Replace, KeepBoth, GoBack };
// A modal warning that files exist already, over the dialogue's window when
// one is loaded: Replace, Keep Both and Go Back, each with its access key
// (the letter alone or with Alt), Tab moving between them. Enter presses
// Keep Both, which loses nothing; Escape and the frame give Go Back. A
// carriage return in text breaks the line.
ExistingAnswer AskReplaceOrKeep(const std::string& text, const std::string& title);

// A modal warning with OK alone, for a problem the user must know of before
// going on. A carriage return in text breaks the line.
void TellProblem(const std::string& text, const std::string& title);

// A small modal box over the dialogue's window that asks for a name: a line
// edit named by label (screen readers call it so), holding initial with all
// of it selected, and OK and Cancel. Enter or OK hands the name to tryName,
// which answers empty text when it took the name: the box closes, name holds
// it and this returns true. Any other answer is a message shown under the
// name, which stays selected for correction, and screen readers are told it.
// Escape, Cancel or the frame return false and ask nothing more. tryName must
// answer within a bound; what it raises is shown as its message.
bool AskForName(const std::string& title, const std::string& label, const std::string& initial,
                const std::function<std::string(const std::string&)>& tryName, std::string& name);

// Waits until an event is pending and dispatches it; returns after its
// handler. Returns at once when a form was just closed or a list just cleared.
void WaitForEvent();
// Blocks a moment: a tenth of argument milliseconds.
void Pause(int32_t argument);

// Reports a failure as one line on standard error, after where: the step it ended.
void ReportFailure(const std::string& where, const std::exception& error);
// Tells of a problem that the user also sees in the dialogue, as one line on
// standard error.
void ReportProblem(const std::string& text);
