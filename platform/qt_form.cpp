/*
 * Connects Qt's list, focus and window events to the form's own events. The model collects
 * appended items apart from the sorted rows, and Merge brings them in with a single reset. The
 * list view calls FlushListItems when a flush event arrives and again before it handles key and
 * mouse presses, then raises Click, DblClick or key-up with Windows key codes. The focus watcher
 * and the window each work on a RuntimeForm, whose focused and closed fields decide which events
 * still go out.
 */
#include "platform/qt_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/qt_text.h"
#include "platform/text_case.h"
#include "platform/utf8.h"

namespace {

// Lower-cases ASCII directly, and decodes, folds and encodes the rest. Sorting compares these
// keys, so "Émile" and "émile" get the same one.
std::string FoldedKey(const std::string& text) {
  std::string key;
  key.reserve(text.size());
  for (size_t index = 0; index < text.size();) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte < 0x80) {
      key.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
      ++index;
      continue;
    }
    size_t length = 0;
    AppendCodePoint(key, FoldLetterCase(DecodeCodePoint(text, index, length)));
    index += length;
  }
  return key;
}

int16_t ShiftState(Qt::KeyboardModifiers modifiers) {
  int16_t state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

// Punctuation keys of a US keyboard and their Windows codes, shifted or not.
int16_t PunctuationKeyCode(int key) {
  switch (key) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    default:
      return 0;
  }
}

// Codes for keys that carry Qt's keypad flag: keypad 7 gives 96 + 7 = 103, while the 7 of the main
// row gives 55. A 0 means the key has no keypad code.
int16_t KeypadKeyCode(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(96 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 110;
    case Qt::Key_Slash:
      return 111;
    case Qt::Key_Enter:
      return 13;
    default:
      return 0;
  }
}

int16_t NamedKeyCode(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 91;
    case Qt::Key_Super_R:
      return 92;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    default:
      return 0;
  }
}

}  // namespace

int16_t VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  // With NumLock off, keypad 7 arrives as Key_Home, gets 0 from KeypadKeyCode and falls through to
  // NamedKeyCode, which gives 36.
  if (event.modifiers() & Qt::KeypadModifier) {
    if (const int16_t code = KeypadKeyCode(key)) return code;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<int16_t>(112 + (key - Qt::Key_F1));
  if (const int16_t code = NamedKeyCode(key)) return code;
  return PunctuationKeyCode(key);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count()) return {};
  return ToQt(Text(index.row()));
}

// Orders by folded key, then by exact text, so "Apple" and "apple" stand together in a fixed order
// with the capital first.
bool ItemListModel::Before(const Item& a, const Item& b) {
  const int byKey = a.key.compare(b.key);
  return byKey != 0 ? byKey < 0 : a.text < b.text;
}

// The item joins the sorted rows only in Merge, so a long run of additions costs one sort rather
// than one per item.
void ItemListModel::Append(const std::string& text) { pending_.push_back({FoldedKey(text), text}); }

void ItemListModel::Clear() {
  beginResetModel();
  items_.clear();
  pending_.clear();
  endResetModel();
}

// Brings the pending items into the sorted rows and returns where the item at oldRow now stands.
// The reset makes views forget their current row, so a caller that wants it kept must set it from
// the result. A row outside the list, such as -1, comes back unchanged.
int ItemListModel::Merge(int oldRow) {
  if (pending_.empty()) return oldRow;
  std::sort(pending_.begin(), pending_.end(), Before);
  int newRow = oldRow;
  if (oldRow >= 0 && oldRow < Count()) {
    const auto& kept = items_[static_cast<size_t>(oldRow)];
    // Counts the pending items that sort before the kept one, while its strings are still in
    // items_. With rows a, c, e, oldRow 1 and pending b, c, d, only b precedes c, so the result is
    // 2. The new c does not count, because std::merge puts equal elements of the first range
    // first.
    newRow += static_cast<int>(std::lower_bound(pending_.begin(), pending_.end(), kept, Before) -
                               pending_.begin());
  }
  std::vector<Item> merged;
  merged.reserve(items_.size() + pending_.size());
  std::merge(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()),
             std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
             std::back_inserter(merged), Before);
  beginResetModel();
  items_ = std::move(merged);
  pending_.clear();
  endResetModel();
  return newRow;
}

ItemListView::ItemListView(RuntimeControl* control, QWidget* parent)
    : QListView(parent), control_(control) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QEvent::Type ItemListView::FlushEvent() {
  // Registered on the first call; later calls get the same number, so poster and receiver agree.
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
  QListView::focusInEvent(event);
  if (!hadCurrent && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
}

void ItemListView::keyPressEvent(QKeyEvent* event) {
  // The flush may move rows, so it comes before the current index is noted; otherwise a moved row
  // could pass for the user's choice and raise Click.
  FlushListItems(control_);
  const QModelIndex before = currentIndex();
  QListView::keyPressEvent(event);
  // An arrow key at the end of the list leaves the current item alone and raises nothing.
  if (currentIndex() != before && currentIndex().isValid())
    RaiseControlEvent(control_, ControlEvent::Click);
}

void ItemListView::keyReleaseEvent(QKeyEvent* event) {
  QListView::keyReleaseEvent(event);
  // A held key can produce repeated releases; just the real one goes out as a key-up.
  if (event->isAutoRepeat()) return;
  RaiseKeyUp(control_, VirtualKeyCode(*event), ShiftState(event->modifiers()),
             FromQt(event->text()));
}

void ItemListView::mousePressEvent(QMouseEvent* event) {
  FlushListItems(control_);
  QListView::mousePressEvent(event);
  // A press on the empty space below the rows raises no Click.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
    RaiseControlEvent(control_, ControlEvent::Click);
}

void ItemListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) RaiseControlEvent(control_, ControlEvent::DblClick);
}

// Returns false on every path, so the widgets still get their focus events; the filter just keeps
// form_->focused in step and raises GotFocus and LostFocus when it changes.
bool FocusWatcher::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::PopupFocusReason || form_->closed) return false;
  // A drop-down's popup takes the focus into its own list once it is open; the
  // control it belongs to has not been left.
  if (type == QEvent::FocusOut && QApplication::activePopupWidget() != nullptr) return false;
  RuntimeControl* control = nullptr;
  for (const auto& candidate : form_->controls) {
    if (candidate->widget == watched) control = candidate.get();
  }
  if (control == nullptr) return false;
  if (type == QEvent::FocusOut) {
    // Switching to another window leaves focused as it is, so coming back to the same control
    // raises no second GotFocus.
    if (reason != Qt::ActiveWindowFocusReason && form_->focused == control) {
      form_->focused = nullptr;
      RaiseControlEvent(control, ControlEvent::LostFocus);
    }
  } else if (form_->focused != control) {
    form_->focused = control;
    RaiseControlEvent(control, ControlEvent::GotFocus);
  }
  return false;
}

SeekpaneWindow::SeekpaneWindow(std::unique_ptr<RuntimeForm> form) : form_(std::move(form)) {
  form_->window = this;
}

SeekpaneWindow::~SeekpaneWindow() {
  // Set first, so that FocusWatcher ignores the focus changes that deleting the controls sets off.
  form_->closed = true;
  // The controls go first, while the form they report to still exists.
  const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) delete child;
}

// Qt calls this on Escape. The base reject is not called, so the key does not hide the window by
// itself.
void SeekpaneWindow::reject() { RaiseCancel(form_.get()); }

void SeekpaneWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  RaiseResize(form_.get());
}

// QDialog::closeEvent is left out because it calls reject on a visible dialog, which would raise
// Cancel a second time.
void SeekpaneWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  RaiseCancel(form_.get());
  // The frame always closes the window, even without a handler for Cancel.
  if (!form_->closed) CloseForm(form_.get());
}
