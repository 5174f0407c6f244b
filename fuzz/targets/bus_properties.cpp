// Replies and signals of the connection manager and the package manager as their mirrors read them.
// The bytes choose a D-Bus value of any shape (basic values, variants, structures, dictionaries and
// arrays, nested), which goes out through this process's own bus connection and back, so that the
// readers get it as they get a reply: marshalled by the bus library and read through QDBusArgument.
// The shapes the services are meant to send come out of some inputs, any other shape out of the rest.

#include "FuzzTarget.h"

#include "device/connman/CDBService.h"
#include "device/connman/CDBTechnologyModel.h"
#include "device/connman/ConnmanDBusTypes.h"
#include "device/packagekit/DaemonInfo.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMetaProperty>

#include <cstring>
#include <memory>

namespace {

const char *const loopbackPath = "/team/brisamontech/Telvarion/FuzzLoopback";

/** Reads the input front to back; past its end every read gives zeros and empty texts. */
class Bytes
{
public:
    explicit Bytes(const QByteArray &input)
        : m_input(input)
    {
    }

    quint8 byte() { return m_position < m_input.size() ? quint8(m_input.at(m_position++)) : 0; }

    quint64 number(int size)
    {
        quint64 value = 0;
        for (int index = 0; index < size; ++index)
            value = (value << 8) | byte();
        return value;
    }

    /** Up to 31 bytes taken as UTF-8. */
    QString text()
    {
        const int length = byte() % 32;
        const QByteArray taken = m_input.mid(m_position, length);
        m_position += taken.size();
        return QString::fromUtf8(taken);
    }

private:
    const QByteArray &m_input;
    int m_position = 0;
};

/** A property name the readers look up, or any text. */
QString name(Bytes &bytes)
{
    static const QStringList known{
        // The connection manager's.
        "State", "Name", "Type", "Strength", "AutoConnect", "Favorite", "Nameservers", "Nameservers.Configuration",
        "Timeservers", "Timeservers.Configuration", "Domains", "Domains.Configuration", "IPv4", "IPv4.Configuration",
        "IPv6", "IPv6.Configuration", "Ethernet", "Interface", "BSSID", "Hidden", "Security", "SecurityType",
        "PrivateKey", "MaxRate", "Frequency", "EncryptionMode", "PrivateKeyPassphrase", "Roaming", "Powered",
        // The package manager's.
        "BackendAuthor", "BackendDescription", "BackendName", "DistroId", "MimeTypes", "VersionMajor",
        "VersionMinor", "VersionMicro", "NetworkState", "Filters", "Groups", "Roles", "Locked"};
    const quint8 choice = bytes.byte();
    return choice < 200 ? known.at(choice % known.size()) : bytes.text();
}

/** Always a valid object path, often one of a service or technology of the connection manager. */
QDBusObjectPath path(Bytes &bytes)
{
    static const QStringList prefixes{"/net/connman/service/wifi_", "/net/connman/service/ethernet_",
                                      "/net/connman/technology/", "/org/freedesktop/PackageKit/"};
    const QString prefix = prefixes.at(bytes.byte() % prefixes.size());
    QString rest = bytes.text();
    for (QChar &character : rest) {
        const ushort code = character.unicode();
        const bool allowed = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')
                             || (code >= '0' && code <= '9') || code == '_';
        if (!allowed)
            character = QLatin1Char('_');
    }
    return QDBusObjectPath(prefix + (rest.isEmpty() ? QStringLiteral("0") : rest));
}

void writeValue(QDBusArgument &argument, Bytes &bytes, int depth);

/** One value of any shape inside a variant. */
QDBusVariant variant(Bytes &bytes, int depth)
{
    QDBusArgument inner;
    writeValue(inner, bytes, depth);
    return QDBusVariant(QVariant::fromValue(inner));
}

void writeDictionary(QDBusArgument &argument, Bytes &bytes, int depth)
{
    const int count = bytes.byte() % 8;
    argument.beginMap(QMetaType::QString, qMetaTypeId<QDBusVariant>());
    for (int index = 0; index < count; ++index) {
        argument.beginMapEntry();
        argument << name(bytes) << variant(bytes, depth + 1);
        argument.endMapEntry();
    }
    argument.endMap();
}

/** Exactly one complete value, so that it may stand alone inside a variant. */
void writeValue(QDBusArgument &argument, Bytes &bytes, int depth)
{
    // Four levels of nesting are deep enough for every shape the readers expect, and far inside the
    // bus's own limit.
    const int kind = bytes.byte() % (depth < 4 ? 22 : 12);
    switch (kind) {
    case 0: argument << uchar(bytes.byte()); break;
    case 1: argument << bool(bytes.byte() & 1); break;
    case 2: argument << short(bytes.number(2)); break;
    case 3: argument << ushort(bytes.number(2)); break;
    case 4: argument << int(bytes.number(4)); break;
    case 5: argument << uint(bytes.number(4)); break;
    case 6: argument << qlonglong(bytes.number(8)); break;
    case 7: argument << qulonglong(bytes.number(8)); break;
    case 8: {
        const quint64 bits = bytes.number(8);
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        argument << number;
        break;
    }
    case 9: argument << bytes.text(); break;
    case 10: argument << path(bytes); break;
    case 11: {
        static const QStringList signatures{"a{sv}", "a(oa{sv})", "s", "v"};
        argument << QDBusSignature(signatures.at(bytes.byte() % signatures.size()));
        break;
    }
    case 12: argument << variant(bytes, depth); break;
    case 13: {
        // A structure has at least one field.
        const int count = 1 + bytes.byte() % 4;
        argument.beginStructure();
        for (int index = 0; index < count; ++index)
            writeValue(argument, bytes, depth + 1);
        argument.endStructure();
        break;
    }
    case 14: writeDictionary(argument, bytes, depth); break;
    case 15: {
        const int count = bytes.byte() % 8;
        argument.beginArray(qMetaTypeId<QDBusVariant>());
        for (int index = 0; index < count; ++index)
            argument << variant(bytes, depth + 1);
        argument.endArray();
        break;
    }
    case 16: {
        QStringList texts;
        for (int count = bytes.byte() % 8; count > 0; --count)
            texts << bytes.text();
        argument << texts;
        break;
    }
    case 17: argument << bytes.text().toUtf8(); break;
    case 18: {
        QList<int> numbers;
        for (int count = bytes.byte() % 8; count > 0; --count)
            numbers << int(bytes.number(4));
        argument << numbers;
        break;
    }
    case 19: {
        // The connection manager's list of objects with their properties.
        const int count = bytes.byte() % 6;
        argument.beginArray(qMetaTypeId<Service>());
        for (int index = 0; index < count; ++index) {
            argument.beginStructure();
            argument << path(bytes);
            writeDictionary(argument, bytes, depth + 1);
            argument.endStructure();
        }
        argument.endArray();
        break;
    }
    case 20: {
        DBusObjectList paths;
        for (int count = bytes.byte() % 6; count > 0; --count)
            paths << path(bytes);
        argument << paths;
        break;
    }
    default: {
        QMap<QString, QString> texts;
        for (int count = bytes.byte() % 6; count > 0; --count)
            texts.insert(name(bytes), bytes.text());
        argument << texts;
        break;
    }
    }
}

/** Keeps the last call made to it, as it arrived. */
class Loopback : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        received = message;
        connection.send(message.createReply());
        return true;
    }

    QDBusMessage received;
};

/**
 * The values written, as a reply of the bus brings them: a call of this process to itself goes out
 * as bus bytes and is read back, so every structure arrives as a QDBusArgument to be read. Null
 * without a session bus.
 */
QDBusMessage throughTheBus(const QDBusArgument &written)
{
    static Loopback *loopback = nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QDBusMessage();
    if (!loopback) {
        loopback = new Loopback;
        bus.registerVirtualObject(QString::fromLatin1(loopbackPath), loopback);
    }
    loopback->received = QDBusMessage();
    QDBusMessage call = QDBusMessage::createMethodCall(bus.baseService(), QString::fromLatin1(loopbackPath),
                                                       QStringLiteral("team.brisamontech.Telvarion.Fuzz"),
                                                       QStringLiteral("Deliver"));
    call.setArguments({QVariant::fromValue(written)});
    bus.call(call);
    return loopback->received;
}

/** Every property the pages can bind to, read. */
void readAllProperties(const QObject &object)
{
    const QMetaObject *meta = object.metaObject();
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index)
        (void)meta->property(index).read(&object);
}

/** A Wi-Fi list switched on, as the technology's "Powered" change leaves it. */
CDBTechnologyModel &technologyModel()
{
    static CDBTechnologyModel *model = nullptr;
    if (!model) {
        registerConnmanDBusTypes();
        model = new CDBTechnologyModel;
        model->setName(QStringLiteral("wifi"));
    }
    return *model;
}

void setPowered(CDBTechnologyModel &model, bool powered)
{
    QMetaObject::invokeMethod(&model, "onTechWiFiChanged", Qt::DirectConnection,
                              Q_ARG(QString, QStringLiteral("Powered")),
                              Q_ARG(QDBusVariant, QDBusVariant(QVariant(powered))));
}

void readAsConnectionManager(const QVariantList &arguments)
{
    const QVariant first = arguments.value(0);
    // A "GetServices" or "GetTechnologies" reply, and the first list of "ServicesChanged".
    const ServiceList services = qdbus_cast<ServiceList>(first);
    // A "GetProperties" reply.
    QList<QVariantMap> propertyMaps{Connman::toDictionary(first)};
    for (const Service &listed : services) {
        (void)Connman::technologyPrefix(listed.path.path());
        propertyMaps.append(listed.properties);
    }

    // Each property as "PropertyChanged" hands it to a service, and the dictionaries inside.
    for (const QVariantMap &properties : qAsConst(propertyMaps)) {
        CDBService service(services.isEmpty() ? QStringLiteral("/net/connman/service/wifi_0")
                                               : services.constFirst().path.path());
        for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
            (void)Connman::toDictionary(property.value());
            QMetaObject::invokeMethod(&service, "onPropertyChanged", Qt::DirectConnection,
                                      Q_ARG(QString, property.key()),
                                      Q_ARG(QDBusVariant, QDBusVariant(property.value())));
            (void)service.property(property.key());
        }
        readAllProperties(service);
    }

    // "ServicesChanged" reaches the list only with its own signature, the bus sees to that.
    CDBTechnologyModel &model = technologyModel();
    setPowered(model, true);
    const QVariant second = arguments.value(1);
    if (first.userType() == qMetaTypeId<QDBusArgument>()
        && first.value<QDBusArgument>().currentSignature() == QLatin1String("a(oa{sv})")
        && second.userType() == qMetaTypeId<QDBusArgument>()
        && second.value<QDBusArgument>().currentSignature() == QLatin1String("ao")) {
        QMetaObject::invokeMethod(&model, "onServicesChanged", Qt::DirectConnection, Q_ARG(ServiceList, services),
                                  Q_ARG(DBusObjectList, qdbus_cast<DBusObjectList>(second)));
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        if (const QObject *service =
                model.data(model.index(row), CDBTechnologyModel::NetworkServiceRole).value<QObject *>())
            readAllProperties(*service);
    }
    // The technology's own "PropertyChanged", then the list emptied for the next input.
    for (auto property = propertyMaps.constFirst().cbegin(); property != propertyMaps.constFirst().cend();
         ++property) {
        QMetaObject::invokeMethod(&model, "onTechWiFiChanged", Qt::DirectConnection, Q_ARG(QString, property.key()),
                                  Q_ARG(QDBusVariant, QDBusVariant(property.value())));
    }
    setPowered(model, false);
    fuzzProcessEvents();
}

void readAsPackageKit(const QDBusMessage &received)
{
    // The "GetAll" reply as the daemon's mirror takes it; Qt refuses a reply of another signature.
    const QDBusPendingReply<QVariantMap> reply =
        QDBusPendingCall::fromCompletedCall(received.createReply(received.arguments()));
    if (reply.isError())
        return;
    const PackageKitAdaptor::DaemonInfo info(reply.value());
    (void)info.backendAuthor();
    (void)info.backendDescription();
    (void)info.backendName();
    (void)info.distroId();
    (void)info.mimeTypes();
    (void)info.version();
    (void)info.network();
    (void)info.filters();
    (void)info.groups();
    (void)info.roles();
    (void)info.locked();
}

} // namespace

TELVARION_FUZZ_TARGET(bus_properties)
{
    Bytes bytes(input);
    QDBusArgument written;
    // One value, as a reply holds, or two, as "ServicesChanged" carries.
    for (int count = 1 + bytes.byte() % 2; count > 0; --count)
        writeValue(written, bytes, 0);
    const QDBusMessage received = throughTheBus(written);
    if (received.type() != QDBusMessage::MethodCallMessage)
        return;
    readAsConnectionManager(received.arguments());
    readAsPackageKit(received);
}
