#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "platform/bus/portal_bus.h"

// The portal's filter and choice types as the bus carries them: (us),
// (sa(us)), (ss) and (ssa(ss)s).
struct BusFilterRule {
  uint kind = 0;
  QString text;
};
struct BusFilter {
  QString name;
  QList<BusFilterRule> rules;
};
struct BusPair {
  QString first;
  QString second;
};
struct BusChoice {
  QString id;
  QString label;
  QList<BusPair> options;
  QString initial;
};
Q_DECLARE_METATYPE(BusFilterRule)
Q_DECLARE_METATYPE(BusFilter)
Q_DECLARE_METATYPE(BusPair)
Q_DECLARE_METATYPE(BusChoice)

QDBusArgument& operator<<(QDBusArgument& argument, const BusFilterRule& rule);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusFilterRule& rule);
QDBusArgument& operator<<(QDBusArgument& argument, const BusFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusFilter& filter);
QDBusArgument& operator<<(QDBusArgument& argument, const BusPair& pair);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusPair& pair);
QDBusArgument& operator<<(QDBusArgument& argument, const BusChoice& choice);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusChoice& choice);

void RegisterPortalTypes();

// Each option by its signature; a value of another type keeps only that.
PortalOptions PortalOptionsOf(const QVariantMap& options);
QVariantMap ResultsOf(const PortalAnswer& answer);
