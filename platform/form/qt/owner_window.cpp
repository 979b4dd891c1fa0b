#include "platform/form/qt/owner_window.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/form/owner_window.h"

namespace {

QPointer<QWidget> formOwner;

// The rectangle of size centred over area, moved as little as it takes to lie
// within screen.
QRect CentredWithin(const QRect& area, const QSize& size, const QRect& screen) {
  QRect placed(QPoint(), size);
  placed.moveCenter(area.center());
  if (screen.isEmpty()) return placed;
  placed.moveLeft(std::max(screen.left(), std::min(placed.left(), screen.right() - size.width())));
  placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() - size.height())));
  return placed;
}

}  // namespace

void SetFormOwner(QWidget* owner) { formOwner = owner; }

void ApplyFormOwner(QWidget& window) {
  if (formOwner.isNull()) return;
  QWidget* ownerWindow = formOwner->window();
  window.winId();
  if (QWindow* ownerHandle = ownerWindow->windowHandle())
    window.windowHandle()->setTransientParent(ownerHandle);
  const QScreen* screen = ownerWindow->screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  // Client areas, not frames: a frame is not known before the window is shown,
  // and both windows' frames are alike.
  window.setGeometry(CentredWithin(ownerWindow->geometry(), window.size(), area));
}
