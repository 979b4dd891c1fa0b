#pragma once

#include <QDialog>
#include <QEvent>
#include <QListView>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form/form_runtime.h"

enum class ControlEvent { Click, DblClick, GotFocus, LostFocus, Change, KeyUp };
constexpr int ControlEventCount = 6;

class ItemListModel;
class SeekpaneWindow;

struct RuntimeControl {
  RuntimeForm* form = nullptr;
  ControlRef* reference = nullptr;
  std::string name;
  ControlKind kind = ControlKind::TextBox;
  QWidget* widget = nullptr;
  ItemListModel* items = nullptr;  // list boxes only
  double left = 0, top = 0, width = 0, height = 0;
  EventHandler handlers[ControlEventCount] = {};
  KeyUpHandler keyUp = nullptr;
};

struct RuntimeShortcut {
  ShortcutDesign key;
  EventHandler handler = nullptr;
};

struct RuntimeForm {
  std::string name;
  FormRef* reference = nullptr;
  SeekpaneWindow* window = nullptr;
  std::vector<std::unique_ptr<RuntimeControl>> controls;
  RuntimeControl* cancelButton = nullptr;
  RuntimeControl* focused = nullptr;  // the control that last got the focus
  EventHandler resize = nullptr;
  std::vector<RuntimeShortcut> shortcuts;
  std::string caption;
  int32_t dialogueKind = 0;
  int dispatching = 0;
  bool closed = false;
};

// Event entry points from the Qt classes into the runtime.
void RaiseControlEvent(RuntimeControl* control, ControlEvent event);
void RaiseKeyUp(RuntimeControl* control, int16_t keyCode, int16_t shift, const std::string& typed);
void RaiseResize(RuntimeForm* form);
void RaiseCancel(RuntimeForm* form);
// The form's shortcut for this key and shift state, or null for none.
const RuntimeShortcut* ShortcutOf(RuntimeForm* form, int16_t keyCode, int16_t shift);
void RaiseShortcut(RuntimeForm* form, const RuntimeShortcut& shortcut);
void FlushListItems(RuntimeControl* list);

// The list box: raises Click for a mouse press on an item or a keyboard move of
// the selection, DblClick, and KeyUp with the key's Windows code.
class ItemListView : public QListView {
  Q_OBJECT
 public:
  ItemListView(RuntimeControl* control, QWidget* parent);
  static QEvent::Type FlushEvent();

 protected:
  bool event(QEvent* event) override;
  void keyboardSearch(const QString&) override {}
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  RuntimeControl* control_;
};

// Watches the form's controls on behalf of the form. It delivers GotFocus and
// LostFocus when the focus moves between controls (a popup opening or the
// window losing activation moves nothing), and takes the form's shortcut keys
// before the control with the focus sees them: a press raises the shortcut's
// event, and neither it nor its release goes on.
class ControlWatcher : public QObject {
  Q_OBJECT
 public:
  ControlWatcher(RuntimeForm* form, QObject* parent) : QObject(parent), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FocusMoved(QObject* watched, QEvent* event);
  bool ShortcutKey(const QKeyEvent& event);
  RuntimeForm* form_;
};

class SeekpaneWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SeekpaneWindow(std::unique_ptr<RuntimeForm> form);
  ~SeekpaneWindow() override;
  RuntimeForm* Form() const { return form_.get(); }

 public slots:
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<RuntimeForm> form_;
};
