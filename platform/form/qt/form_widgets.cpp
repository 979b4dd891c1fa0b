#include "platform/form/qt/form_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/form/qt/key_codes.h"
#include "platform/form/qt/qt_text.h"

ItemListView::ItemListView(RuntimeControl* control, QWidget* parent)
    : QListView(parent), control_(control) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ItemListView::SetHeader(QWidget* header) {
  header_ = header;
  // Before the list in the tab order, as a person reads them.
  QWidget* before = previousInFocusChain();
  if (before != nullptr && before != this) QWidget::setTabOrder(before, header);
  QWidget::setTabOrder(header, this);
  updateGeometries();
}

// The header stands right above the items, in the room the view leaves it.
void ItemListView::PlaceHeader() {
  if (header_ == nullptr) return;
  const int height = header_->sizeHint().height();
  const QRect items = viewport()->geometry().translated(pos());
  header_->setGeometry(items.left(), items.top() - height, items.width(), height);
  header_->raise();
}

void ItemListView::updateGeometries() {
  if (header_ != nullptr) setViewportMargins(0, header_->sizeHint().height(), 0, 0);
  QListView::updateGeometries();
  PlaceHeader();
}

void ItemListView::moveEvent(QMoveEvent* event) {
  QListView::moveEvent(event);
  PlaceHeader();
}

QEvent::Type ItemListView::FlushEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool ItemListView::event(QEvent* event) {
  if (event->type() == FlushEvent()) {
    FlushListItems(control_);
    return true;
  }
  return QListView::event(event);
}

// Qt makes the first item current when a list without one gets the focus; an
// item is current here only once the user or the program has chosen it, so the
// first arrow key selects the first item and the name box follows.
void ItemListView::focusInEvent(QFocusEvent* event) {
  const bool hadCurrent = currentIndex().isValid();
  gettingFocus_ = true;
  QListView::focusInEvent(event);
  gettingFocus_ = false;
  if (!hadCurrent && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
}

// The list view tells screen readers that its current item has the focus,
// with the focus elsewhere too (type-ahead from the name box, the folder just
// left selected again), and for the item Qt makes current for a moment as
// the list gets the focus: only a move the keys made in the list is told.
void ItemListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (gettingFocus_ || !hasFocus()) {
    QAbstractItemView::currentChanged(current, previous);
  } else {
    QListView::currentChanged(current, previous);
  }
}

// A key that moves the current item raises Click, and so does one that only
// changes the selection of a list that selects several (Ctrl+Space).
void ItemListView::keyPressEvent(QKeyEvent* event) {
  FlushListItems(control_);
  if (control_->takesEnter && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->accept();
    return;
  }
  const QModelIndex before = currentIndex();
  const QItemSelection selectedBefore = selectionModel()->selection();
  QListView::keyPressEvent(event);
  const bool moved = currentIndex() != before && currentIndex().isValid();
  if (moved || selectionModel()->selection() != selectedBefore) {
    control_->clickByKey = true;
    RaiseControlEvent(control_, ControlEvent::Click);
    control_->clickByKey = false;
  }
}

void ItemListView::keyReleaseEvent(QKeyEvent* event) {
  QListView::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  RaiseKeyUp(control_, VirtualKeyCode(*event), ShiftState(event->modifiers()),
             FromQt(event->text()));
}

void ItemListView::mousePressEvent(QMouseEvent* event) {
  FlushListItems(control_);
  QListView::mousePressEvent(event);
  selectionAtPress_ = selectionModel()->selection();
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
    RaiseControlEvent(control_, ControlEvent::Click);
}

void ItemListView::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && selectionMode() != SingleSelection &&
      selectionModel()->selection() != selectionAtPress_)
    RaiseControlEvent(control_, ControlEvent::Click);
}

void ItemListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) RaiseControlEvent(control_, ControlEvent::DblClick);
}

// The same for the selection: an item selected says it is focused because it
// is current, so only a list with the focus tells of its selection.
void ItemListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
  if (hasFocus()) {
    QListView::selectionChanged(selected, deselected);
  } else {
    QAbstractItemView::selectionChanged(selected, deselected);
  }
}

bool ControlWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (form_->closed) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      return FocusMoved(watched, event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return ShortcutKey(watched, static_cast<const QKeyEvent&>(*event));
    case QEvent::ShortcutOverride:
      // A form's key that a button shows as its own (for screen readers)
      // comes as a key press to the form, never as the button's shortcut.
      if (ShortcutOf(form_, VirtualKeyCode(static_cast<const QKeyEvent&>(*event)),
                     ShiftState(static_cast<const QKeyEvent&>(*event).modifiers()),
                     ControlOf(watched)) == nullptr)
        return false;
      event->accept();
      return true;
    default:
      return false;
  }
}

bool ControlWatcher::FocusMoved(QObject* watched, QEvent* event) {
  const auto type = event->type();
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::PopupFocusReason) return false;
  // A drop-down's popup takes the focus into its own list once it is open; the
  // control it belongs to has not been left.
  if (type == QEvent::FocusOut && QApplication::activePopupWidget() != nullptr) return false;
  RuntimeControl* control = ControlOf(watched);
  if (control == nullptr) return false;
  if (type == QEvent::FocusOut) {
    if (reason != Qt::ActiveWindowFocusReason && form_->focused == control) {
      form_->focused = nullptr;
      form_->leavingByTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
      RaiseControlEvent(control, ControlEvent::LostFocus);
      form_->leavingByTab = false;
    }
  } else if (form_->focused != control) {
    form_->focused = control;
    RaiseControlEvent(control, ControlEvent::GotFocus);
  }
  return false;
}

RuntimeControl* ControlWatcher::ControlOf(QObject* watched) const {
  for (const auto& candidate : form_->controls) {
    if (candidate->widget == watched) return candidate.get();
  }
  return nullptr;
}

bool ControlWatcher::ShortcutKey(QObject* watched, const QKeyEvent& event) {
  const int16_t keyCode = VirtualKeyCode(event);
  // The release of a shortcut's key is its own, even after its modifier went
  // up first, as people often let Ctrl go before the letter.
  if (event.type() == QEvent::KeyRelease && keyCode == shortcutKeyDown_ && keyCode != 0) {
    if (!event.isAutoRepeat()) shortcutKeyDown_ = 0;
    return true;
  }
  const RuntimeShortcut* shortcut =
      ShortcutOf(form_, keyCode, ShiftState(event.modifiers()), ControlOf(watched));
  if (shortcut == nullptr) return false;
  if (event.type() == QEvent::KeyPress) {
    shortcutKeyDown_ = keyCode;
    RaiseShortcut(form_, *shortcut);
  }
  return true;
}

SeekpaneWindow::SeekpaneWindow(std::unique_ptr<RuntimeForm> form) : form_(std::move(form)) {
  form_->window = this;
}

SeekpaneWindow::~SeekpaneWindow() {
  form_->closed = true;
  // The controls go first, while the form they report to still exists.
  const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) delete child;
}

void SeekpaneWindow::reject() { RaiseCancel(form_.get()); }

void SeekpaneWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  RaiseResize(form_.get());
}

void SeekpaneWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  RaiseCancel(form_.get());
  // The frame always closes the window, even without a handler for Cancel.
  if (!form_->closed) CloseLoadedForm(*form_);
}
