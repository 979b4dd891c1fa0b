/*
 * Asks the X server whether a window id names something that exists, over Qt's own connection and
 * with libxcb calls looked up at run time. When it has no means of asking, it answers true, so a
 * window is called missing only after a request that failed.
 */
#include "platform/form/qt/x11_windows.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

namespace {

using GetGeometry = xcb_get_geometry_cookie_t (*)(xcb_connection_t*, xcb_drawable_t);
using GeometryReply = xcb_get_geometry_reply_t* (*)(xcb_connection_t*, xcb_get_geometry_cookie_t,
                                                    xcb_generic_error_t**);

// Qt's X11 platform has libxcb loaded: its calls are taken from there, so the
// library needs no link of its own to it.
template <class Call>
Call XcbCall(const char* name) {
  // RTLD_NOLOAD finds the library only if it is already loaded, and dlclose below gives back just
  // this reference.
  void* loaded = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (loaded == nullptr) return nullptr;
  auto* call = reinterpret_cast<Call>(dlsym(loaded, name));
  dlclose(loaded);
  return call;
}

}  // namespace

bool X11WindowExists(uint64_t windowId) {
  auto* x11 =
      qApp == nullptr ? nullptr : qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  const auto getGeometry = XcbCall<GetGeometry>("xcb_get_geometry");
  const auto geometryReply = XcbCall<GeometryReply>("xcb_get_geometry_reply");
  if (getGeometry == nullptr || geometryReply == nullptr) return true;
  xcb_connection_t* connection = x11->connection();
  xcb_generic_error_t* error = nullptr;
  // An id the server does not know comes back as an error with a null reply. Both are allocated by
  // libxcb and belong to the caller, and free accepts whichever is null.
  xcb_get_geometry_reply_t* reply = geometryReply(
      connection, getGeometry(connection, static_cast<xcb_drawable_t>(windowId)), &error);
  const bool exists = reply != nullptr && error == nullptr;
  std::free(reply);
  std::free(error);
  return exists;
}
