/*
 * Keeps the list of loaded forms and runs the handlers of their events. The Raise functions all
 * end in DispatchCall, which drops events of a closed form, catches what a handler throws and
 * merges pending list items when the outermost handler of the form returns. Loading a form points
 * its references at the live objects, and closing it empties them while the window is merely
 * hidden and deleted later.
 */
#include "platform/form/qt/loaded_forms.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QWidget>
#include <cstdio>

#include "platform/form/qt/item_list_model.h"
#include "platform/form/qt/reader_calls.h"

namespace {

std::vector<RuntimeForm*> loadedForms;

void ForgetForm(RuntimeForm* form) {
  std::erase(loadedForms, form);
  // A reference is emptied only if it still points here; one that a later load has set to another
  // object keeps its value.
  if (form->reference != nullptr && *form->reference == form) *form->reference = nullptr;
  for (const auto& control : form->controls) {
    if (control->reference != nullptr && *control->reference == control.get())
      *control->reference = nullptr;
  }
}

// Runs one handler as the dispatch of an event: its failure is reported, in
// its own words, and goes no further, and the lists it filled are merged once
// it is done. An event that a reader's call raises in the middle of a task
// waits for the task's end, posted to the window that holds the form.
template <typename Handler>
void DispatchCall(RuntimeForm* form, const Handler& handler) {
  if (form->closed) return;
  if (AnsweringReaderCalls()) {
    // The lambda copies the handler, since the caller's is gone by then. With the window as
    // context, Qt drops the call if the window is deleted first, and the closed test is made again
    // when it runs.
    QMetaObject::invokeMethod(
        form->window, [form, handler] { DispatchCall(form, handler); }, Qt::QueuedConnection);
    return;
  }
  // Handlers can nest: one that raises another event of the same form takes the count from 1 to 2
  // and back, and the lists are merged only at 0. The form is read again after the handler, so it
  // must outlive a handler that closes it.
  ++form->dispatching;
  try {
    handler();
  } catch (const std::exception& error) {
    ReportOneLine(error.what());
  } catch (...) {
    ReportOneLine("a failure of unknown kind");
  }
  --form->dispatching;
  if (form->dispatching == 0 && !form->closed) FlushFormLists(*form);
}

void Dispatch(RuntimeForm* form, EventHandler handler) {
  if (handler != nullptr) DispatchCall(form, handler);
}

}  // namespace

const std::vector<RuntimeForm*>& LoadedForms() { return loadedForms; }

void AddLoadedForm(RuntimeForm& form) {
  if (form.reference != nullptr) *form.reference = &form;
  for (const auto& control : form.controls) {
    if (control->reference != nullptr) *control->reference = control.get();
  }
  loadedForms.push_back(&form);
}

void CloseLoadedForm(RuntimeForm& form) {
  // Set before the window is hidden, so that events raised by the hiding, such as a lost focus,
  // reach no handler.
  form.closed = true;
  ForgetForm(&form);
  form.window->hide();
  form.window->deleteLater();
  WakeWaiter(QCoreApplication::instance());
}

void RaiseControlEvent(RuntimeControl* control, ControlEvent event) {
  const auto index = static_cast<int>(event);
  Dispatch(control->form, control->handlers[index]);
}

void RaiseKeyUp(RuntimeControl* control, int16_t keyCode, int16_t shift, const std::string& typed) {
  if (control->keyUp == nullptr) return;
  // Everything is captured by value because the call may run later from the queue, when the string
  // behind typed no longer exists.
  DispatchCall(control->form,
               [control, keyCode, shift, typed] { control->keyUp(keyCode, shift, typed); });
}

void RaiseResize(RuntimeForm* form) { Dispatch(form, form->resize); }

void RaiseFormHandler(RuntimeForm* form, EventHandler handler) { Dispatch(form, handler); }

const RuntimeShortcut* ShortcutOf(RuntimeForm* form, int16_t keyCode, int16_t shift,
                                  const RuntimeControl* control) {
  // The first match wins, so a shortcut without a control hides a later one for the same key that
  // names a control. The pointer returned leads into the form's vector and holds only while that
  // is unchanged.
  for (const RuntimeShortcut& shortcut : form->shortcuts) {
    if (shortcut.key.keyCode != keyCode || shortcut.key.shift != shift) continue;
    if (shortcut.key.control == nullptr ||
        (control != nullptr && control->name == shortcut.key.control))
      return &shortcut;
  }
  return nullptr;
}

void RaiseShortcut(RuntimeForm* form, const RuntimeShortcut& shortcut) {
  Dispatch(form, shortcut.handler);
}

void RaiseCancel(RuntimeForm* form) {
  if (form->cancelButton != nullptr) RaiseControlEvent(form->cancelButton, ControlEvent::Click);
}

void FlushListItems(RuntimeControl* list) {
  if (list->items == nullptr || !list->items->HasPending()) return;
  auto* view = static_cast<QAbstractItemView*>(list->widget);
  // Merge is told the current row, -1 for none, and answers the row to make current; a negative
  // answer leaves the view's current item alone.
  const int newRow = list->items->Merge(view->currentIndex().row());
  if (newRow >= 0) view->setCurrentIndex(list->items->index(newRow));
}

void FlushFormLists(const RuntimeForm& form) {
  for (const auto& control : form.controls) FlushListItems(control.get());
}

void WakeWaiter(QObject* receiver) {
  QCoreApplication::postEvent(receiver, new QEvent(QEvent::None));
}

void ReportOneLine(const std::string& what) {
  std::string line = "Seekpane: " + what;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}
