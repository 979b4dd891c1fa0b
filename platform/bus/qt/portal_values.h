#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "platform/bus/portal_bus.h"

// The portal's filter types as the bus carries them: (us) and (sa(us)).
struct BusFilterRule {
  uint kind = 0;
  QString text;
};
struct BusFilter {
  QString name;
  QList<BusFilterRule> rules;
};
Q_DECLARE_METATYPE(BusFilterRule)
Q_DECLARE_METATYPE(BusFilter)

QDBusArgument& operator<<(QDBusArgument& argument, const BusFilterRule& rule);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusFilterRule& rule);
QDBusArgument& operator<<(QDBusArgument& argument, const BusFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusFilter& filter);

void RegisterPortalTypes();

// Each option by its signature; a value of another type keeps only that.
PortalOptions PortalOptionsOf(const QVariantMap& options);
QVariantMap ResultsOf(const PortalAnswer& answer);
