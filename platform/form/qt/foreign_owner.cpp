#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/form/foreign_owner.h"
#include "platform/form/qt/wayland_parent.h"
#include "platform/form/qt/x11_windows.h"

namespace {

// A form's own top-level window, not a pop-up, a tool tip or a window of a
// form shown over another: those already have an owner.
QWindow* OwnerlessFormWindow(QObject* watched) {
  if (!watched->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(watched);
  if (!widget->isWindow()) return nullptr;
  const Qt::WindowType type = widget->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return nullptr;
  QWindow* handle = widget->windowHandle();
  return handle == nullptr || handle->transientParent() != nullptr ? nullptr : handle;
}

// A top-level window about to appear without an owner of its own gets the
// foreign one, and loses its modality where it is not to be modal, before it
// is mapped, so the window manager sees both from the start. A Wayland
// toplevel exists only once its window is shown: it gets its imported parent
// at its first exposure, before its first frame.
class ForeignOwnerFilter : public QObject {
 public:
  ForeignOwnerFilter(QWindow* owner, ImportedParent* imported, bool modal)
      : owner_(owner), imported_(imported), modal_(modal) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Showing(watched);
    if (event->type() == QEvent::Expose) Exposed(watched);
    return false;
  }

 private:
  void Showing(QObject* watched) {
    QWindow* handle = OwnerlessFormWindow(watched);
    if (handle == nullptr) return;
    if (!owner_.isNull()) handle->setTransientParent(owner_);
    if (!modal_) handle->setModality(Qt::NonModal);
    if (imported_ != nullptr) awaitingParent_.push_back(handle);
  }

  void Exposed(QObject* watched) {
    const auto awaiting = std::find_if(
        awaitingParent_.begin(), awaitingParent_.end(),
        [watched](const QPointer<QWindow>& window) { return window.data() == watched; });
    if (awaiting == awaitingParent_.end()) return;
    QWindow* window = *awaiting;
    awaitingParent_.erase(awaiting);
    SetWaylandParentOf(imported_, window);
  }

  QPointer<QWindow> owner_;
  ImportedParent* imported_;
  bool modal_;
  std::vector<QPointer<QWindow>> awaitingParent_;
};

ForeignOwnerFilter* installedFilter = nullptr;
QWindow* foreignOwner = nullptr;
ImportedParent* importedOwner = nullptr;

// The X11 window of that id; none when the display has no such window.
QWindow* ForeignWindowOf(uint64_t windowId) {
  if (!X11WindowExists(windowId)) return nullptr;
  return QWindow::fromWinId(static_cast<WId>(windowId));
}

void RemoveForeignOwner() {
  if (installedFilter != nullptr) {
    qApp->removeEventFilter(installedFilter);
    delete installedFilter;
    installedFilter = nullptr;
  }
  delete foreignOwner;
  foreignOwner = nullptr;
  ReleaseWaylandParent(importedOwner);
  importedOwner = nullptr;
}

void InstallFilterFor(bool modal) {
  if (foreignOwner == nullptr && importedOwner == nullptr && modal) return;
  installedFilter = new ForeignOwnerFilter(foreignOwner, importedOwner, modal);
  qApp->installEventFilter(installedFilter);
}

}  // namespace

bool SetForeignOwner(uint64_t windowId, bool modal) {
  RemoveForeignOwner();
  if (qApp == nullptr || QGuiApplication::platformName() != "xcb") return true;
  if (windowId != 0) foreignOwner = ForeignWindowOf(windowId);
  InstallFilterFor(modal);
  return windowId == 0 || foreignOwner != nullptr;
}

std::string SetForeignWaylandOwner(const std::string& handle, bool modal) {
  RemoveForeignOwner();
  if (qApp == nullptr) return "the dialogue is no Wayland client";
  std::string problem;
  importedOwner = ImportWaylandParent(handle, problem);
  InstallFilterFor(modal);
  return problem;
}
