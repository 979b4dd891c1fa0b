#include "platform/bus/portal_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/bus/dialogue_process.h"
#include "platform/bus/qt/portal_objects.h"
#include "platform/bus/qt/portal_values.h"

namespace {

const char* const ObjectPath = "/org/freedesktop/portal/desktop";
constexpr uint ResponseFailed = 2;

// What an answer needs: the message to reply to, the path to withdraw, and the request object
// exported at that path, which is owned here.
struct WaitingCall {
  QDBusMessage message;
  QString handle;
  std::unique_ptr<RequestObject> request;
};

PortalHandlers Handlers{};
std::map<uint64_t, WaitingCall> Waiting;
uint64_t LastId = 0;
QTimer* IdleTimer = nullptr;
// The unique names of the callers with a call waiting, the frontend or a
// program that calls the backend itself, each with the number of its calls.
QDBusServiceWatcher* Callers = nullptr;
std::map<QString, size_t> CallsOfCaller;

// Each call gives a handle to the same shared connection, so what one caller registers another can
// withdraw.
QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

// Each call of a caller that left the bus is closed, the latest first; the
// dialogues of other callers stay as they are.
void CallerLeft(const QString& caller) {
  std::vector<uint64_t> left;
  for (const auto& [id, call] : Waiting) {
    if (call.message.service() == caller) left.push_back(id);
  }
  for (auto id = left.rbegin(); id != left.rend(); ++id) {
    if (Waiting.count(*id) != 0) Handlers.closed(*id);
  }
}

// A caller may leave before its name is watched. The bus answers in order,
// so asked once the watch is in place, it tells whether the caller is still
// there; if it is, its leaving is reported from then on.
void CheckCallerStillThere(const QString& caller) {
  auto* pending = new QDBusPendingCallWatcher(Bus().interface()->asyncCall("NameHasOwner", caller));
  QObject::connect(pending, &QDBusPendingCallWatcher::finished,
                   [caller](QDBusPendingCallWatcher* done) {
                     const QDBusPendingReply<bool> owned = *done;
                     done->deleteLater();
                     if (owned.isValid() && !owned.value()) CallerLeft(caller);
                   });
}

void WatchCaller(const QString& caller) {
  if (Callers == nullptr || caller.isEmpty() || CallsOfCaller[caller]++ > 0) return;
  Callers->addWatchedService(caller);
  CheckCallerStillThere(caller);
}

void ForgetCaller(const QString& caller) {
  const auto found = CallsOfCaller.find(caller);
  if (found == CallsOfCaller.end() || --found->second > 0) return;
  CallsOfCaller.erase(found);
  if (Callers != nullptr) Callers->removeWatchedService(caller);
}

// Call this after each change to Waiting. Starting the timer again begins its interval anew, so
// the full idle time runs from the last answer. The pointer is null outside the event loop's life.
void RestartIdleTimer() {
  if (IdleTimer == nullptr) return;
  if (Waiting.empty())
    IdleTimer->start();
  else
    IdleTimer->stop();
}

void Reply(const QDBusMessage& message, uint response, const QVariantMap& results) {
  Bus().send(message.createReply(QVariantList{response, results}));
}

// The name goes first, so that a call sent from now on starts a new backend
// instead of reaching one that is leaving.
void LeaveWhenIdle(const QString& busName) {
  if (!Waiting.empty()) return;
  Bus().unregisterService(busName);
  QCoreApplication::quit();
}

}  // namespace

void FileChooserObject::Take(PortalMethod method, const QDBusObjectPath& handle,
                             const QString& appId, const QString& parentWindow,
                             const QString& title, const QVariantMap& options) {
  setDelayedReply(true);
  const uint64_t id = ++LastId;
  auto request = std::make_unique<RequestObject>(id);
  if (!Bus().registerObject(handle.path(), request.get(), QDBusConnection::ExportAllSlots)) {
    std::fprintf(stderr, "seekpane-portal: the handle %s is in use\n", qPrintable(handle.path()));
    Reply(message(), ResponseFailed, {});
    return;
  }
  Waiting[id] = {message(), handle.path(), std::move(request)};
  RestartIdleTimer();
  WatchCaller(message().service());
  PortalCall call{id,
                  method,
                  handle.path().toStdString(),
                  appId.toStdString(),
                  parentWindow.toStdString(),
                  title.toStdString(),
                  PortalOptionsOf(options)};
  Handlers.called(call);
}

uint FileChooserObject::OpenFile(const QDBusObjectPath& handle, const QString& app_id,
                                 const QString& parent_window, const QString& title,
                                 const QVariantMap& options, QVariantMap&) {
  Take(PortalMethod::OpenFile, handle, app_id, parent_window, title, options);
  // The value is not sent, since Take has delayed the reply; the slot only has to return
  // something. The same holds for the other two methods.
  return ResponseFailed;
}

uint FileChooserObject::SaveFile(const QDBusObjectPath& handle, const QString& app_id,
                                 const QString& parent_window, const QString& title,
                                 const QVariantMap& options, QVariantMap&) {
  Take(PortalMethod::SaveFile, handle, app_id, parent_window, title, options);
  return ResponseFailed;
}

uint FileChooserObject::SaveFiles(const QDBusObjectPath& handle, const QString& app_id,
                                  const QString& parent_window, const QString& title,
                                  const QVariantMap& options, QVariantMap&) {
  Take(PortalMethod::SaveFiles, handle, app_id, parent_window, title, options);
  return ResponseFailed;
}

void RequestObject::Close() {
  // The entry stays in Waiting, and the idle timer stays stopped, until AnswerPortalCall is called
  // for this id.
  if (Waiting.count(id_) != 0) Handlers.closed(id_);
}

void AnswerPortalCall(uint64_t id, const PortalAnswer& answer) {
  const auto found = Waiting.find(id);
  if (found == Waiting.end()) return;
  Bus().unregisterObject(found->second.handle);
  Reply(found->second.message, answer.response, ResultsOf(answer));
  // The request object may be the one whose Close is running now.
  found->second.request.release()->deleteLater();
  const QString caller = found->second.message.service();
  Waiting.erase(found);
  ForgetCaller(caller);
  RestartIdleTimer();
}

int ServePortal(char* programPath, const std::string& busName, const PortalHandlers& handlers,
                int idleSeconds) {
  int argc = 1;
  char* argv[] = {programPath, nullptr};
  QCoreApplication application(argc, argv);
  RegisterPortalTypes();
  Handlers = handlers;
  if (!Bus().isConnected()) {
    std::fprintf(stderr, "seekpane-portal: no session bus: %s\n",
                 qPrintable(Bus().lastError().message()));
    return 1;
  }
  FileChooserObject chooser;
  if (!Bus().registerObject(ObjectPath, &chooser, QDBusConnection::ExportAllSlots)) {
    std::fprintf(stderr, "seekpane-portal: cannot export %s\n", ObjectPath);
    return 1;
  }
  const QString name = QString::fromStdString(busName);
  if (!Bus().registerService(name)) {
    std::fprintf(stderr, "seekpane-portal: cannot own %s: %s\n", qPrintable(name),
                 qPrintable(Bus().lastError().message()));
    return 1;
  }
  QDBusServiceWatcher callers;
  callers.setConnection(Bus());
  callers.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(&callers, &QDBusServiceWatcher::serviceUnregistered, CallerLeft);
  Callers = &callers;
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(idleSeconds * 1000);
  QObject::connect(&idle, &QTimer::timeout, [name] { LeaveWhenIdle(name); });
  IdleTimer = &idle;
  RestartIdleTimer();
  // With its bus gone, the backend has no one left to serve.
  QTimer busWatch;
  QObject::connect(&busWatch, &QTimer::timeout, [] {
    if (!Bus().isConnected()) QCoreApplication::quit();
  });
  busWatch.start(1000);
  const int code = application.exec();
  // A dialogue never outlives the backend, as when its bus is gone.
  StopAllDialogueProcesses();
  IdleTimer = nullptr;
  Callers = nullptr;
  return code;
}
