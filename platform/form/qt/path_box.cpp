#include "platform/form/qt/path_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QObject>

#include "platform/form/qt/qt_text.h"

namespace {

QLineEdit& LineOf(RuntimeControl& box) { return *static_cast<QLineEdit*>(box.widget); }

void ShowHeld(RuntimeControl& box) {
  box.showingHeld = true;
  LineOf(box).setText(ToQt(box.pathShown(box.heldText)));
  box.showingHeld = false;
}

// What the user typed becomes the handlers' text; typed text that reads as
// the text held just shows it again.
void TakeTyped(RuntimeControl& box) {
  const std::string read = box.pathRead(FromQt(LineOf(box).text()), box.heldText);
  if (read == box.heldText)
    ShowHeld(box);
  else
    SetHeldText(box, read);
}

bool IsEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Takes Enter and a paste in the box, and shows the held text again when
// the focus leaves it with typing not taken.
class PathBoxFilter : public QObject {
 public:
  PathBoxFilter(RuntimeControl& box, QObject* parent) : QObject(parent), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_.widget) return false;
    if (event->type() == QEvent::FocusOut) {
      if (!box_.form->closed) ShowHeld(box_);
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsEnter(key)) {
      TakeTyped(box_);
      return true;
    }
    if (key.matches(QKeySequence::Paste)) {
      LineOf(box_).paste();
      TakeTyped(box_);
      return true;
    }
    return false;
  }

 private:
  RuntimeControl& box_;
};

}  // namespace

void PresentPathsIn(RuntimeControl& box, PathShown shown, PathRead read) {
  if (box.pathShown == nullptr) {
    box.heldText = FromQt(LineOf(box).text());
    box.widget->installEventFilter(new PathBoxFilter(box, box.widget));
  }
  box.pathShown = shown;
  box.pathRead = read;
  ShowHeld(box);
}

void SetHeldText(RuntimeControl& box, const std::string& text) {
  if (text == box.heldText) return;
  box.heldText = text;
  ShowHeld(box);
  RaiseControlEvent(&box, ControlEvent::Change);
}
