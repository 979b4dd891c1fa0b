#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/form/foreign_owner.h"
#include "platform/form/qt/x11_windows.h"

namespace {

// A top-level window about to appear without an owner of its own gets the
// foreign one, and loses its modality where it is not to be modal, before it
// is mapped, so the window manager sees both from the start.
class ForeignOwnerFilter : public QObject {
 public:
  ForeignOwnerFilter(QWindow* owner, bool modal) : owner_(owner), modal_(modal) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWindow* handle = widget->isWindow() ? widget->windowHandle() : nullptr;
    if (handle == nullptr || handle->transientParent() != nullptr) return false;
    if (!owner_.isNull()) handle->setTransientParent(owner_);
    if (!modal_) handle->setModality(Qt::NonModal);
    return false;
  }

 private:
  QPointer<QWindow> owner_;
  bool modal_;
};

ForeignOwnerFilter* installedFilter = nullptr;
QWindow* foreignOwner = nullptr;

// The X11 window of that id; none when the display has no such window.
QWindow* ForeignWindowOf(uint64_t windowId) {
  if (!X11WindowExists(windowId)) return nullptr;
  return QWindow::fromWinId(static_cast<WId>(windowId));
}

}  // namespace

bool SetForeignOwner(uint64_t windowId, bool modal) {
  if (installedFilter != nullptr) {
    qApp->removeEventFilter(installedFilter);
    delete installedFilter;
    installedFilter = nullptr;
  }
  delete foreignOwner;
  foreignOwner = nullptr;
  if (qApp == nullptr || QGuiApplication::platformName() != "xcb") return true;
  if (windowId != 0) foreignOwner = ForeignWindowOf(windowId);
  if (foreignOwner != nullptr || !modal) {
    installedFilter = new ForeignOwnerFilter(foreignOwner, modal);
    qApp->installEventFilter(installedFilter);
  }
  return windowId == 0 || foreignOwner != nullptr;
}
