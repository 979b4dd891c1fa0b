#pragma once

#include <QDialog>
#include <QEvent>
#include <QItemSelection>
#include <QListView>
#include <memory>

#include "platform/form/qt/loaded_forms.h"

// The widgets of a loaded form that are the runtime's own; they report what the
// user did to the loaded forms.

// The list box: raises Click for a mouse press on an item or a keyboard move of
// the selection, DblClick, and KeyUp with the key's Windows code.
class ItemListView : public QListView {
  Q_OBJECT
 public:
  ItemListView(RuntimeControl* control, QWidget* parent);
  static QEvent::Type FlushEvent();
  // A header over the items, in the view's frame, as a tree view has one.
  void SetHeader(QWidget* header);

 protected:
  bool event(QEvent* event) override;
  void keyboardSearch(const QString&) override {}
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void updateGeometries() override;
  void moveEvent(QMoveEvent* event) override;

 private:
  RuntimeControl* control_;
  // The selection when a mouse button went down, so that a drag over several
  // items reports its change when the button comes up.
  QItemSelection selectionAtPress_;
  bool gettingFocus_ = false;
  void PlaceHeader();
  QWidget* header_ = nullptr;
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
  bool ShortcutKey(QObject* watched, const QKeyEvent& event);
  RuntimeControl* ControlOf(QObject* watched) const;
  RuntimeForm* form_;
  // The key of the shortcut last pressed, until it is released.
  int16_t shortcutKeyDown_ = 0;
};

// The form's window, which owns the form: raises ReSize, and presses the cancel
// button for Escape and the frame.
class SeekpaneWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SeekpaneWindow(std::unique_ptr<RuntimeForm> form);
  ~SeekpaneWindow() override;

 public slots:
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<RuntimeForm> form_;
};
