/*
 * Makes a window of this program the child of a toplevel that another Wayland client exported
 * under a handle, speaking xdg-foreign over Qt's own display connection. ImportWaylandParent looks
 * up libwayland's calls, finds and binds an importer in the registry and turns the handle into an
 * imported object. SetWaylandParentOf then puts a window's surface under that object, and
 * ReleaseWaylandParent gives everything back. The three share one ImportedParent, whose roundtrips
 * on its own queue bring the compositor's answers before a step is judged. Built without the
 * needed headers, the import just reports a problem.
 */
#include "platform/form/qt/wayland_parent.h"

#if __has_include(<wayland-client-core.h>) && __has_include(<qpa/qplatformnativeinterface.h>)
#include <dlfcn.h>
#include <wayland-client-core.h>

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>

namespace {

// Qt's Wayland platform has libwayland-client loaded: its calls are taken from
// there, so the library needs no link of its own to it.
struct WaylandCalls {
  decltype(&wl_display_create_queue) createQueue;
  decltype(&wl_event_queue_destroy) destroyQueue;
  decltype(&wl_proxy_create_wrapper) createWrapper;
  decltype(&wl_proxy_wrapper_destroy) destroyWrapper;
  decltype(&wl_proxy_set_queue) setQueue;
  decltype(&wl_proxy_get_version) versionOf;
  decltype(&wl_proxy_marshal_flags) send;
  decltype(&wl_proxy_add_listener) listen;
  decltype(&wl_proxy_destroy) destroyProxy;
  decltype(&wl_display_roundtrip_queue) roundtrip;
  // These two are data, not calls: dlsym gives the address of the library's interface object,
  // which is why they are held as pointers.
  const wl_interface* registryInterface;
  const wl_interface* surfaceInterface;
};

template <class Symbol>
bool Take(void* library, const char* name, Symbol& symbol) {
  symbol = reinterpret_cast<Symbol>(dlsym(library, name));
  return symbol != nullptr;
}

bool LoadCalls(WaylandCalls& calls) {
  // RTLD_NOLOAD yields a handle only when the library is already in the process, so a program that
  // runs without Wayland gets false here and loads nothing.
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  const bool loaded = Take(library, "wl_display_create_queue", calls.createQueue) &&
                      Take(library, "wl_event_queue_destroy", calls.destroyQueue) &&
                      Take(library, "wl_proxy_create_wrapper", calls.createWrapper) &&
                      Take(library, "wl_proxy_wrapper_destroy", calls.destroyWrapper) &&
                      Take(library, "wl_proxy_set_queue", calls.setQueue) &&
                      Take(library, "wl_proxy_get_version", calls.versionOf) &&
                      Take(library, "wl_proxy_marshal_flags", calls.send) &&
                      Take(library, "wl_proxy_add_listener", calls.listen) &&
                      Take(library, "wl_proxy_destroy", calls.destroyProxy) &&
                      Take(library, "wl_display_roundtrip_queue", calls.roundtrip) &&
                      Take(library, "wl_registry_interface", calls.registryInterface) &&
                      Take(library, "wl_surface_interface", calls.surfaceInterface);
  // This gives back only the reference that dlopen just took. The pointers found stay valid as
  // long as Qt's platform keeps the library loaded.
  dlclose(library);
  return loaded;
}

// The importer's and the imported toplevel's interfaces, as xdg-foreign's
// protocol describes them; unstable v2 and v1 differ only in names. The
// surface's interface is the library's, filled in once it is loaded.
const wl_interface* noTypes[] = {nullptr, nullptr};
// Not const, because ImportWaylandParent writes the surface interface here before it binds an
// importer; set_parent_of, sent later, takes a surface as its argument.
const wl_interface* surfaceTypes[] = {nullptr};

// A request's place in its table is its opcode, so destroy is 0 and set_parent_of is 1. The
// signature "o" stands for one object, and the type table has one entry for each argument.
const wl_message importedRequests[] = {{"destroy", "", noTypes},
                                       {"set_parent_of", "o", surfaceTypes}};
const wl_message importedEvents[] = {{"destroyed", "", noTypes}};
const wl_interface importedV2 = {"zxdg_imported_v2", 1, 2, importedRequests, 1, importedEvents};
const wl_interface importedV1 = {"zxdg_imported_v1", 1, 2, importedRequests, 1, importedEvents};

// The signature "ns" is a new object followed by a string: the first entry is the new object's
// interface, and the string has none.
const wl_interface* importTypesV2[] = {&importedV2, nullptr};
const wl_interface* importTypesV1[] = {&importedV1, nullptr};
const wl_message importerRequestsV2[] = {{"destroy", "", noTypes},
                                         {"import_toplevel", "ns", importTypesV2}};
const wl_message importerRequestsV1[] = {{"destroy", "", noTypes}, {"import", "ns", importTypesV1}};
// An importer has two requests and no events, so no listener is ever set on it.
const wl_interface importerV2 = {"zxdg_importer_v2", 1, 2, importerRequestsV2, 0, nullptr};
const wl_interface importerV1 = {"zxdg_importer_v1", 1, 2, importerRequestsV1, 0, nullptr};

// Opcodes are positions in each interface's list of requests. Destroy serves both the importer and
// the imported object because both tables above begin with it, and ImportToplevel serves v2 and v1
// alike.
constexpr uint32_t DisplayGetRegistry = 1;
constexpr uint32_t RegistryBind = 0;
constexpr uint32_t Destroy = 0;
constexpr uint32_t ImportToplevel = 1;
constexpr uint32_t SetParentOf = 1;

// The registry's globals of the importers, by their names in the registry (0: none).
struct Importers {
  uint32_t v2 = 0;
  uint32_t v1 = 0;
};

// Runs inside the roundtrip of FindImporters, once for each global announced. Globals other than
// the two importers are passed over, and the announced version is not needed because BindImporter
// asks for version 1.
void GlobalAdded(void* data, wl_proxy*, uint32_t name, const char* interface, uint32_t) {
  auto* importers = static_cast<Importers*>(data);
  if (std::strcmp(interface, importerV2.name) == 0) importers->v2 = name;
  if (std::strcmp(interface, importerV1.name) == 0) importers->v1 = name;
}

// Has nothing to do but must be in the table: libwayland aborts when an event arrives whose
// listener entry is null.
void GlobalRemoved(void*, wl_proxy*, uint32_t) {}

// The compositor says the handle names no window, or that window is gone.
void ImportDestroyed(void* data, wl_proxy*) { *static_cast<bool*>(data) = true; }

using GlobalAddedCall = void (*)(void*, wl_proxy*, uint32_t, const char*, uint32_t);
using GlobalRemovedCall = void (*)(void*, wl_proxy*, uint32_t);
using DestroyedCall = void (*)(void*, wl_proxy*);
// The members stand in the order of wl_registry's events, global and then global_remove, since
// libwayland picks the call by its position.
struct RegistryListener {
  GlobalAddedCall added;
  GlobalRemovedCall removed;
};
const RegistryListener registryCalls = {GlobalAdded, GlobalRemoved};
const DestroyedCall importedCalls[] = {ImportDestroyed};

// A listener is the calls of its interface's events in their order; libwayland
// only reads it, though it takes it as a mutable table.
void Listen(const WaylandCalls& calls, wl_proxy* proxy, const void* listener, void* data) {
  // The data pointer is kept by the proxy and handed to each call, so it has to outlive the proxy.
  // Here it points into the ImportedParent, which stays at one place on the heap until its proxies
  // are gone.
  calls.listen(proxy, reinterpret_cast<void (**)(void)>(const_cast<void*>(listener)), data);
}

}  // namespace

// The calls and this import's own event queue, on which its roundtrips wait,
// so that they never dispatch Qt's events.
struct ImportedParent {
  WaylandCalls calls{};
  // Qt's connection, only borrowed: it is neither closed nor moved to another queue here.
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  // A wrapper of the display that carries this queue. Objects made through it, and those made from
  // them in turn, inherit the queue.
  wl_proxy* displayOnQueue = nullptr;
  wl_proxy* registry = nullptr;
  wl_proxy* importer = nullptr;
  wl_proxy* imported = nullptr;
  Importers importers;
  // Set by ImportDestroyed while a roundtrip dispatches this import's queue.
  bool destroyed = false;
};

namespace {

wl_display* QtDisplay() {
  if (QGuiApplication::platformName() != "wayland") return nullptr;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr) return nullptr;
  return static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
}

bool FindImporters(ImportedParent& parent) {
  const WaylandCalls& calls = parent.calls;
  // Each object goes into parent as soon as it is made, so that after a failure
  // ReleaseWaylandParent finds whatever exists.
  parent.queue = calls.createQueue(parent.display);
  parent.displayOnQueue = static_cast<wl_proxy*>(calls.createWrapper(parent.display));
  if (parent.queue == nullptr || parent.displayOnQueue == nullptr) return false;
  // The queue is set on the wrapper before the registry is requested. Setting it on the display
  // itself would take Qt's events away, and setting it on the registry afterwards could let early
  // events land on Qt's queue.
  calls.setQueue(parent.displayOnQueue, parent.queue);
  parent.registry = calls.send(parent.displayOnQueue, DisplayGetRegistry, calls.registryInterface,
                               calls.versionOf(parent.displayOnQueue), 0, nullptr);
  if (parent.registry == nullptr) return false;
  Listen(calls, parent.registry, &registryCalls, &parent.importers);
  // The roundtrip returns once the compositor has handled get_registry, so the globals it
  // announced have passed through GlobalAdded by then. A negative result means the connection
  // failed.
  return calls.roundtrip(parent.display, parent.queue) >= 0;
}

// Prefers v2 when both are offered. With v2 at 0 and v1 at 17, it binds zxdg_importer_v1 under the
// name 17. One of the two must be nonzero, which the caller checks first.
void BindImporter(ImportedParent& parent) {
  const WaylandCalls& calls = parent.calls;
  const bool v2 = parent.importers.v2 != 0;
  const wl_interface* interface = v2 ? &importerV2 : &importerV1;
  // The new object of a bind has no fixed type in the protocol, so the interface's name and
  // version go before the null that holds the place of its id.
  parent.importer =
      calls.send(parent.registry, RegistryBind, interface, 1, 0,
                 v2 ? parent.importers.v2 : parent.importers.v1, interface->name, 1u, nullptr);
}

bool Import(ImportedParent& parent, const std::string& handle) {
  const WaylandCalls& calls = parent.calls;
  // Has to make the same choice as BindImporter, so that the new object's interface belongs to the
  // importer that was bound.
  const bool v2 = parent.importers.v2 != 0;
  parent.imported = calls.send(parent.importer, ImportToplevel, v2 ? &importedV2 : &importedV1, 1,
                               0, nullptr, handle.c_str());
  if (parent.imported == nullptr) return false;
  Listen(calls, parent.imported, importedCalls, &parent.destroyed);
  // A handle that names no window is answered with the destroyed event. The roundtrip waits for
  // it, so the flag is settled when it is read.
  return calls.roundtrip(parent.display, parent.queue) >= 0 && !parent.destroyed;
}

}  // namespace

// Returns an import that the caller owns and ends with ReleaseWaylandParent, or null with the
// reason in problem. Problem must come in empty, since its being empty is what marks success at
// the end.
ImportedParent* ImportWaylandParent(const std::string& handle, std::string& problem) {
  wl_display* display = QtDisplay();
  auto* parent = new ImportedParent;
  parent->display = display;
  // If either part fails, parent holds no proxy and no queue, so the release below uses none of
  // the calls that were not loaded.
  if (display == nullptr || !LoadCalls(parent->calls)) {
    problem = "the dialogue is no Wayland client";
  } else {
    surfaceTypes[0] = parent->calls.surfaceInterface;
    if (!FindImporters(*parent)) {
      problem = "the Wayland display did not answer";
    } else if (parent->importers.v2 == 0 && parent->importers.v1 == 0) {
      problem = "the compositor cannot import windows of other programs (no xdg-foreign)";
    } else {
      BindImporter(*parent);
      if (parent->importer == nullptr || !Import(*parent, handle))
        problem = "the compositor knows no window exported under that handle";
    }
  }
  if (problem.empty()) return parent;
  // Copes with an import that stopped at any step, because it skips each object that is still
  // null.
  ReleaseWaylandParent(parent);
  return nullptr;
}

bool SetWaylandParentOf(ImportedParent* parent, QWindow* window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (parent == nullptr || native == nullptr || window == nullptr) return false;
  // The native surface may not exist yet, for instance before the window has been created on the
  // platform; the answer is then false and nothing is sent.
  void* surface = native->nativeResourceForWindow("surface", window);
  if (surface == nullptr) return false;
  const WaylandCalls& calls = parent->calls;
  // The null interface says that this request makes no new object.
  calls.send(parent->imported, SetParentOf, nullptr, calls.versionOf(parent->imported), 0, surface);
  // Sends the request out and waits until the compositor has handled it, so a caller that shows
  // the window next has the parent already set.
  return calls.roundtrip(parent->display, parent->queue) >= 0;
}

// Takes the objects down in the reverse of their making. The queue goes last, because libwayland
// requires the proxies attached to it to be destroyed before it.
void ReleaseWaylandParent(ImportedParent* parent) {
  if (parent == nullptr) return;
  const WaylandCalls& calls = parent->calls;
  // The flag frees the proxy along with sending its destroy request, so no separate destroyProxy
  // call may follow.
  for (wl_proxy* proxy : {parent->imported, parent->importer}) {
    if (proxy != nullptr)
      calls.send(proxy, Destroy, nullptr, calls.versionOf(proxy), WL_MARSHAL_FLAG_DESTROY);
  }
  // wl_registry has no destroy request, so only the client's side of it is freed.
  if (parent->registry != nullptr) calls.destroyProxy(parent->registry);
  if (parent->displayOnQueue != nullptr) calls.destroyWrapper(parent->displayOnQueue);
  if (parent->queue != nullptr) calls.destroyQueue(parent->queue);
  delete parent;
}

#else

// Built without Wayland's or Qt's platform headers: no window of another
// program can be imported.
struct ImportedParent {};

// Never gives out an import, so the two functions below have nothing to act on.
ImportedParent* ImportWaylandParent(const std::string&, std::string& problem) {
  problem = "this build cannot import Wayland windows";
  return nullptr;
}

bool SetWaylandParentOf(ImportedParent*, QWindow*) { return false; }

void ReleaseWaylandParent(ImportedParent*) {}

#endif
