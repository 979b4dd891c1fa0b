/*
 * Converts between the bus's Qt values and the plain portal structs, in both directions. On the
 * way in, PortalOptionsOf turns each option of a call into a PortalValue: simple types are read
 * straight from the variant, while nested ones are demarshalled through the stream operators into
 * Bus structs and then copied into Portal structs. On the way out, ResultsOf builds the reply's
 * result map, wrapping the Bus structs in variants that the same operators marshal.
 * RegisterPortalTypes must have run before such a variant is sent, since Qt finds the operators
 * through that registration.
 */
#include "platform/bus/qt/portal_values.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>

namespace {

const char* const FilterListSignature = "a(sa(us))";
const char* const FilterSignature = "(sa(us))";
const char* const ByteArraysSignature = "aay";
const char* const ChoicesSignature = "a(ssa(ss)s)";

// The size is passed along, so a zero byte does not cut the text short: the four bytes '/', 'a',
// 0, 'b' come out as four, and a terminating zero sent by the caller stays at the end.
std::string BytesOf(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

PortalFilter PortalFilterOf(const BusFilter& filter) {
  PortalFilter portalFilter{filter.name.toStdString(), {}};
  for (const BusFilterRule& rule : filter.rules)
    portalFilter.rules.push_back({rule.kind, rule.text.toStdString()});
  return portalFilter;
}

PortalChoice PortalChoiceOf(const BusChoice& choice) {
  PortalChoice portalChoice{
      choice.id.toStdString(), choice.label.toStdString(), {}, choice.initial.toStdString()};
  for (const BusPair& option : choice.options)
    portalChoice.options.push_back({option.first.toStdString(), option.second.toStdString()});
  return portalChoice;
}

// The inverse of PortalFilterOf; the rules keep their order and kinds, so a filter taken from a
// call can go back in its answer unchanged.
BusFilter BusFilterOf(const PortalFilter& filter) {
  BusFilter busFilter{QString::fromStdString(filter.name), {}};
  for (const PortalFilterRule& rule : filter.rules)
    busFilter.rules.push_back({rule.kind, QString::fromStdString(rule.text)});
  return busFilter;
}

// Complex values reach the adaptor still marshalled; they are read only when
// their signature is exactly the one expected.
void ReadMarshalled(const QDBusArgument& argument, PortalValue& value) {
  // Reading the signature does not advance the argument, so the casts below still start at its
  // beginning. It is kept even when no branch matches, which leaves the value fields empty.
  value.signature = argument.currentSignature().toStdString();
  if (value.signature == FilterListSignature) {
    for (const BusFilter& filter : qdbus_cast<QList<BusFilter>>(argument))
      value.filters.push_back(PortalFilterOf(filter));
  } else if (value.signature == FilterSignature) {
    value.filters.push_back(PortalFilterOf(qdbus_cast<BusFilter>(argument)));
  } else if (value.signature == ByteArraysSignature) {
    for (const QByteArray& bytes : qdbus_cast<QByteArrayList>(argument))
      value.byteArrays.push_back(BytesOf(bytes));
  } else if (value.signature == ChoicesSignature) {
    for (const BusChoice& choice : qdbus_cast<QList<BusChoice>>(argument))
      value.choices.push_back(PortalChoiceOf(choice));
  }
}

// Fills the one field that belongs to the variant's type and sets the signature that tells readers
// which one it is.
PortalValue PortalValueOf(const QVariant& variant) {
  PortalValue value;
  const int type = variant.metaType().id();
  if (type == qMetaTypeId<QDBusArgument>()) {
    ReadMarshalled(qvariant_cast<QDBusArgument>(variant), value);
  } else if (type == QMetaType::Bool) {
    value.signature = "b";
    value.flag = variant.toBool();
  } else if (type == QMetaType::UInt) {
    value.signature = "u";
    value.number = variant.toUInt();
  } else if (type == QMetaType::QString) {
    value.signature = "s";
    value.text = variant.toString().toStdString();
  } else if (type == QMetaType::QByteArray) {
    value.signature = "ay";
    value.text = BytesOf(variant.toByteArray());
  } else if (type == qMetaTypeId<QByteArrayList>()) {
    // A list of byte arrays that Qt has already converted gives the same result as a marshalled
    // one read by ReadMarshalled.
    value.signature = ByteArraysSignature;
    for (const QByteArray& bytes : variant.value<QByteArrayList>())
      value.byteArrays.push_back(BytesOf(bytes));
  } else {
    // A type without a field here still reports its signature, for example "i" for a 32-bit signed
    // integer; a type unknown to the bus gets "?", which matches none of the signatures that carry
    // a value.
    const char* signature = QDBusMetaType::typeToSignature(variant.metaType());
    value.signature = signature != nullptr ? signature : "?";
  }
  return value;
}

}  // namespace

// The order of the fields is the wire format: kind then text gives (us). Writer and reader must
// change together, and FilterSignature and FilterListSignature with them.
QDBusArgument& operator<<(QDBusArgument& argument, const BusFilterRule& rule) {
  argument.beginStructure();
  argument << rule.kind << rule.text;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusFilterRule& rule) {
  argument.beginStructure();
  argument >> rule.kind >> rule.text;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusFilter& filter) {
  argument.beginStructure();
  // The rules go through Qt's list operator, which calls the rule operator above for each element,
  // giving (sa(us)).
  argument << filter.name << filter.rules;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusFilter& filter) {
  argument.beginStructure();
  argument >> filter.name >> filter.rules;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusPair& pair) {
  argument.beginStructure();
  argument << pair.first << pair.second;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusPair& pair) {
  argument.beginStructure();
  argument >> pair.first >> pair.second;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusChoice& choice) {
  argument.beginStructure();
  // Options is a list of pairs between two strings, giving (ssa(ss)s); an empty list is still
  // written, so a check box keeps the same signature.
  argument << choice.id << choice.label << choice.options << choice.initial;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusChoice& choice) {
  argument.beginStructure();
  argument >> choice.id >> choice.label >> choice.options >> choice.initial;
  argument.endStructure();
  return argument;
}

// Qt 6.4 leaves the object path type unregistered until first used, and an
// adaptor slot that takes one is then left out.
void RegisterPortalTypes() {
  qRegisterMetaType<QDBusObjectPath>();
  // Structs and their lists are both registered: Qt takes an array's element signature from the
  // element type's registration, which is what lets an empty list be marshalled.
  qDBusRegisterMetaType<BusFilterRule>();
  qDBusRegisterMetaType<QList<BusFilterRule>>();
  qDBusRegisterMetaType<BusFilter>();
  qDBusRegisterMetaType<QList<BusFilter>>();
  qDBusRegisterMetaType<BusPair>();
  qDBusRegisterMetaType<QList<BusPair>>();
  qDBusRegisterMetaType<BusChoice>();
  qDBusRegisterMetaType<QList<BusChoice>>();
}

PortalOptions PortalOptionsOf(const QVariantMap& options) {
  PortalOptions portalOptions;
  for (auto option = options.constBegin(); option != options.constEnd(); ++option)
    portalOptions[option.key().toStdString()] = PortalValueOf(option.value());
  return portalOptions;
}

QVariantMap ResultsOf(const PortalAnswer& answer) {
  QVariantMap results;
  // A cancelled or failed answer carries an empty map, whatever its other fields hold.
  if (answer.response != 0) return results;
  QStringList uris;
  for (const std::string& uri : answer.uris) uris.push_back(QString::fromStdString(uri));
  // The list goes in even when it is empty, unlike the optional results below.
  results.insert("uris", uris);
  if (answer.currentFilter)
    results.insert("current_filter", QVariant::fromValue(BusFilterOf(*answer.currentFilter)));
  if (!answer.choices.empty()) {
    QList<BusPair> choices;
    for (const PortalPair& choice : answer.choices)
      choices.push_back(
          {QString::fromStdString(choice.first), QString::fromStdString(choice.second)});
    results.insert("choices", QVariant::fromValue(choices));
  }
  // Tests whether the optional is set, not its value: false is sent as false, and only an unset
  // one is left out. A choice of one file with writable false and nothing else thus gives "uris"
  // and "writable".
  if (answer.writable) results.insert("writable", *answer.writable);
  return results;
}
