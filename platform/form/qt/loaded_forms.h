#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/form/form_runtime.h"

class QObject;
class QWidget;
class QLabel;
class QProgressBar;
class ItemListModel;

// The loaded forms and the delivery of their events. The runtime fills a form
// and hands it over; the widgets report here what the user did, and the only
// call that leaves this unit upwards is a handler from the form's event table.

enum class ControlEvent { Click, DblClick, GotFocus, LostFocus, Change, KeyUp };
constexpr int ControlEventCount = 6;
inline constexpr const char* ControlEventNames[ControlEventCount] = {
    "Click", "DblClick", "GotFocus", "LostFocus", "Change", "KeyUp"};

struct RuntimeForm;
class QTimer;
class ListDetails;

struct RuntimeControl {
  RuntimeForm* form = nullptr;
  ControlRef* reference = nullptr;
  std::string name;
  ControlKind kind = ControlKind::TextBox;
  QWidget* widget = nullptr;
  ItemListModel* items = nullptr;  // list boxes only
  ListDetails* details = nullptr;  // list boxes that show details
  double left = 0, top = 0, width = 0, height = 0;
  EventHandler handlers[ControlEventCount] = {};
  KeyUpHandler keyUp = nullptr;
  // A text box that presents paths: the handlers' text, kept apart from what
  // it shows, and how the two are turned into one another.
  PathShown pathShown = nullptr;
  PathRead pathRead = nullptr;
  std::string heldText;
  bool showingHeld = false;  // the box's text is being set to the shown form
  // A text box that presents names.
  NameForm nameShown = nullptr;
  NameForm nameRead = nullptr;
  // A list box that keeps Enter from the default button, and whether the
  // Click it raises now came from a key.
  bool takesEnter = false;
  bool clickByKey = false;
};

struct RuntimeShortcut {
  ShortcutDesign key;
  EventHandler handler = nullptr;
};

struct RuntimeForm {
  std::string name;
  FormRef* reference = nullptr;
  QWidget* window = nullptr;
  std::vector<std::unique_ptr<RuntimeControl>> controls;
  RuntimeControl* cancelButton = nullptr;
  RuntimeControl* focused = nullptr;  // the control that last got the focus
  EventHandler resize = nullptr;
  QTimer* timer = nullptr;
  std::vector<RuntimeShortcut> shortcuts;
  std::string caption;
  int32_t dialogueKind = 0;
  int dispatching = 0;
  bool closed = false;
  bool leavingByTab = false;  // inside a LostFocus raised by Tab or Shift+Tab
  // What only screen readers perceive: a progress bar and a status text.
  QProgressBar* progress = nullptr;
  QLabel* status = nullptr;
};

// The forms loaded, the last loaded last.
const std::vector<RuntimeForm*>& LoadedForms();
// Sets the form's references and counts it loaded.
void AddLoadedForm(RuntimeForm& form);
// Empties the form's references and hides its window at once; the window is
// deleted once the events under way have run.
void CloseLoadedForm(RuntimeForm& form);

void RaiseControlEvent(RuntimeControl* control, ControlEvent event);
void RaiseKeyUp(RuntimeControl* control, int16_t keyCode, int16_t shift, const std::string& typed);
void RaiseResize(RuntimeForm* form);
// Runs a handler of the form as its events' handlers run.
void RaiseFormHandler(RuntimeForm* form, EventHandler handler);
void RaiseCancel(RuntimeForm* form);
// The form's shortcut for this key and shift state pressed in control (null:
// outside the controls), or null for none.
const RuntimeShortcut* ShortcutOf(RuntimeForm* form, int16_t keyCode, int16_t shift,
                                  const RuntimeControl* control);
void RaiseShortcut(RuntimeForm* form, const RuntimeShortcut& shortcut);

// Merges the items a list box, or each list box of the form, was given since it
// was last read or painted.
void FlushListItems(RuntimeControl* list);
void FlushFormLists(const RuntimeForm& form);

// Posts an empty event, so that a wait for events returns.
void WakeWaiter(QObject* receiver);
// A failure, or a problem the user is told of, as one line on standard error.
void ReportOneLine(const std::string& what);
