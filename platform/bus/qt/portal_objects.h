/*
 * Declares the two kinds of object put on the bus: one chooser that takes calls for as long as the
 * process serves, and one request for each waiting call, through which that call can be closed. Qt
 * exports their public slots, so slot names and parameter types are the D-Bus interface and cannot
 * be changed freely.
 */
#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>

#include "platform/bus/portal_bus.h"

// org.freedesktop.impl.portal.FileChooser: each call is answered later, once
// the dialogue it asks for has ended.
class FileChooserObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.FileChooser")

 public slots:
  uint OpenFile(const QDBusObjectPath& handle, const QString& app_id, const QString& parent_window,
                const QString& title, const QVariantMap& options, QVariantMap& results);
  uint SaveFile(const QDBusObjectPath& handle, const QString& app_id, const QString& parent_window,
                const QString& title, const QVariantMap& options, QVariantMap& results);
  uint SaveFiles(const QDBusObjectPath& handle, const QString& app_id, const QString& parent_window,
                 const QString& title, const QVariantMap& options, QVariantMap& results);

 private:
  // Kept out of the slots so that it is not exported.
  void Take(PortalMethod method, const QDBusObjectPath& handle, const QString& appId,
            const QString& parentWindow, const QString& title, const QVariantMap& options);
};

// org.freedesktop.impl.portal.Request at a call's handle, while it waits.
class RequestObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.Request")

 public:
  explicit RequestObject(uint64_t id) : id_(id) {}

 public slots:
  void Close();

 private:
  // Only the id is held, so Close looks the call up afresh and does nothing once it is answered.
  uint64_t id_;
};
