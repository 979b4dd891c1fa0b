#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/form/foreign_owner.h"

namespace {

// A top-level window about to appear without an owner of its own gets the
// foreign one, before it is mapped, so the window manager sees it from the start.
class ForeignOwnerFilter : public QObject {
 public:
  explicit ForeignOwnerFilter(QWindow* owner) : owner_(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWindow* handle = widget->isWindow() ? widget->windowHandle() : nullptr;
    if (handle != nullptr && handle->transientParent() == nullptr && !owner_.isNull())
      handle->setTransientParent(owner_);
    return false;
  }

 private:
  QPointer<QWindow> owner_;
};

ForeignOwnerFilter* installedFilter = nullptr;
QWindow* foreignOwner = nullptr;

}  // namespace

void SetForeignOwner(uint64_t windowId) {
  if (installedFilter != nullptr) {
    qApp->removeEventFilter(installedFilter);
    delete installedFilter;
    installedFilter = nullptr;
  }
  delete foreignOwner;
  foreignOwner = nullptr;
  if (windowId == 0 || qApp == nullptr || QGuiApplication::platformName() != "xcb") return;
  foreignOwner = QWindow::fromWinId(static_cast<WId>(windowId));
  if (foreignOwner == nullptr) return;
  installedFilter = new ForeignOwnerFilter(foreignOwner);
  qApp->installEventFilter(installedFilter);
}
