#include "platform/form/qt/reader_calls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstring>

namespace {

// Qt's bridge hands each call of the bus to an object of this class as a posted
// meta-call. The class is not in Qt's interface, so it is known by its name;
// its object lives as long as the program.
constexpr const char* BridgeClass = "AtSpiAdaptor";

QPointer<QObject> bridge;
bool answering = false;

// The bridge's object is seen as it is made (its parts are added to it) or, if
// made before the watch, at its first call.
bool BridgeEvent(const QEvent& event) {
  return event.type() == QEvent::ChildAdded || event.type() == QEvent::MetaCall;
}

class BridgeWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (BridgeEvent(*event) && std::strcmp(watched->metaObject()->className(), BridgeClass) == 0) {
      bridge = watched;
      qApp->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }
};

// Owned by the application, so that a later one is watched again.
QPointer<BridgeWatch> watch;

}  // namespace

void WatchForReaderBridge() {
  if (!bridge.isNull() || !watch.isNull() || qApp == nullptr) return;
  watch = new BridgeWatch(qApp);
  qApp->installEventFilter(watch);
}

void AnswerReaderCalls() {
  if (bridge.isNull() || answering) return;
  answering = true;
  QCoreApplication::sendPostedEvents(bridge, QEvent::MetaCall);
  answering = false;
}

bool AnsweringReaderCalls() { return answering; }
