/*
 * Holds one connection service's properties and tells whether that service carries the system's
 * default route. Both constructors subscribe to changes first; then one asks the bus for the
 * properties and the other takes them ready made. Full sets go through apply, which replaces the
 * map and decides the default flag from the state and the kernel's route tables. Single changes go
 * through onPropertyChanged, which stores the value and sends the signal belonging to it. The
 * getters read and convert from the map at each call, so a property not yet received gives an
 * empty, zero or false value.
 */
#include "CDBService.h"

#include "ConnmanDBusTypes.h"
#include "common/constants/DBusNames.h"

#include <QDBusConnection>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Kept as variables because setRouteFiles can point them elsewhere; they are shared by all
// services in the process.
QString ipv4RouteFile = QStringLiteral("/proc/net/route");
QString ipv6RouteFile = QStringLiteral("/proc/net/ipv6_route");

const QString StateKey = QStringLiteral("State");

// Returns the interface of the first line that fits, in file order, or an empty text if the file
// cannot be opened or no line fits. The heading line falls out by itself, since its second column
// is a word and not eight zeros.
QString ipv4DefaultInterface()
{
    QFile file(ipv4RouteFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A full line has eleven columns; shorter ones are passed over, which also makes the
        // indexes below valid.
        if (fields.size() < 11)
            continue;
        // A gateway route to everywhere, or a point-to-point link that is up.
        if ((fields.at(1) == QLatin1String("00000000") && fields.at(3) == QLatin1String("0003"))
            || (fields.at(0).startsWith(QLatin1String("ppp")) && fields.at(3) == QLatin1String("0001")))
            return fields.at(0);
    }
    return {};
}

// Works like the IPv4 reader on the other table, where the destination is 32 hex digits, the flags
// are the ninth column and the interface is the tenth.
QString ipv6DefaultInterface()
{
    QFile file(ipv6RouteFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The columns are padded with a varying number of spaces, so a split at single blanks would
    // shift the indexes.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList fields = line.split(whiteSpace);
        if (fields.size() < 10)
            continue;
        // Only the last hex digit counts, 3 for an active gateway route and 1 for an active route
        // without one; the higher digits carry other flags. So 00450003 passes and 00200200 does
        // not.
        const QString &flags = fields.at(8);
        if (fields.at(0) == QLatin1String("00000000000000000000000000000000")
            && (flags.endsWith(QLatin1Char('3')) || flags.endsWith(QLatin1Char('1'))))
            return fields.at(9).trimmed();
    }
    return {};
}

} // namespace

// The object starts empty, and valid() is false until the answer arrives. Subscribing before
// asking means that no change in between is lost.
CDBService::CDBService(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    subscribe();
    refresh();
}

// For a caller that already has the properties: nothing is asked, and isDefault() is settled when
// the constructor returns. Signals sent during construction reach nobody, as no one can have
// connected yet.
CDBService::CDBService(const QString &path, const QVariantMap &properties, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    subscribe();
    apply(properties);
}

void CDBService::subscribe()
{
    QDBusConnection::systemBus().connect(Connman::serviceName(), m_path, Connman::serviceInterface(),
                                         ConnmanDBusNames::propertyChangedSignal, this,
                                         SLOT(onPropertyChanged(QString, QDBusVariant)));
}

// IPv4 goes first, and the IPv6 table is read only when IPv4 names no interface. The files are
// read at every call, so the result follows the system; it is empty when neither has a default
// route.
QString CDBService::defaultRouteInterface()
{
    const QString name = ipv4DefaultInterface();
    return name.isEmpty() ? ipv6DefaultInterface() : name;
}

// Takes effect at the next read of the tables; a default flag already decided stays until apply
// runs again.
void CDBService::setRouteFiles(const QString &ipv4File, const QString &ipv6File)
{
    ipv4RouteFile = ipv4File;
    ipv6RouteFile = ipv6File;
}

// Raises only the first letter, so "autoConnect" and "AutoConnect" both find the same entry while
// the rest must match exactly. An empty name has no first letter to read and gives an invalid
// value.
QVariant CDBService::property(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const QString key = name.at(0).toUpper() + name.mid(1);
    return m_properties.value(key);
}

QString CDBService::name() const
{
    return m_properties.value(QStringLiteral("Name")).toString();
}

QString CDBService::state() const
{
    return m_properties.value(StateKey).toString();
}

QString CDBService::type() const
{
    return m_properties.value(QStringLiteral("Type")).toString();
}

uint CDBService::strength() const
{
    return m_properties.value(QStringLiteral("Strength")).toUInt();
}

// A missing value converts to 0 and so reads as false.
bool CDBService::autoConnect() const
{
    return m_properties.value(QStringLiteral("AutoConnect")).toUInt() != 0;
}

bool CDBService::valid() const
{
    return !m_properties.isEmpty();
}

bool CDBService::favorite() const
{
    return m_properties.value(QStringLiteral("Favorite")).toUInt() != 0;
}

// Counts "ready" as connected, while the default flag in apply needs "online".
bool CDBService::connected() const
{
    const QString value = state();
    return value == QLatin1String("online") || value == QLatin1String("ready");
}

bool CDBService::connecting() const
{
    const QString value = state();
    return value == QLatin1String("association") || value == QLatin1String("configuration");
}

QStringList CDBService::nameservers() const
{
    return m_properties.value(QStringLiteral("Nameservers")).toStringList();
}

QStringList CDBService::nameserversConfig() const
{
    return m_properties.value(QStringLiteral("Nameservers.Configuration")).toStringList();
}

QStringList CDBService::timeservers() const
{
    return m_properties.value(QStringLiteral("Timeservers")).toStringList();
}

QStringList CDBService::timeserversConfig() const
{
    return m_properties.value(QStringLiteral("Timeservers.Configuration")).toStringList();
}

QStringList CDBService::domains() const
{
    return m_properties.value(QStringLiteral("Domains")).toStringList();
}

QStringList CDBService::domainsConfig() const
{
    return m_properties.value(QStringLiteral("Domains.Configuration")).toStringList();
}

// The dictionary getters unpack the stored D-Bus value at each call, here and in the three below.
QVariantMap CDBService::ipv4() const
{
    return Connman::toDictionary(m_properties.value(QStringLiteral("IPv4")));
}

QVariantMap CDBService::ipv4Config() const
{
    return Connman::toDictionary(m_properties.value(QStringLiteral("IPv4.Configuration")));
}

QVariantMap CDBService::ipv6() const
{
    return Connman::toDictionary(m_properties.value(QStringLiteral("IPv6")));
}

QVariantMap CDBService::ipv6Config() const
{
    return Connman::toDictionary(m_properties.value(QStringLiteral("IPv6.Configuration")));
}

QString CDBService::bssid() const
{
    return m_properties.value(QStringLiteral("BSSID")).toString();
}

bool CDBService::hidden() const
{
    return m_properties.value(QStringLiteral("Hidden")).toBool();
}

QStringList CDBService::security() const
{
    return m_properties.value(QStringLiteral("Security")).toStringList();
}

// The order of the tests decides when several kinds are listed: "psk" together with "ieee8021x"
// gives SecurityPSK, and "none" wins over all others. A list with none of these names, or an empty
// one, gives SecurityUnknown.
int CDBService::securityType() const
{
    const QStringList list = security();
    if (list.contains(QStringLiteral("none")))
        return SecurityNone;
    if (list.contains(QStringLiteral("wep")))
        return SecurityWEP;
    if (list.contains(QStringLiteral("psk")))
        return SecurityPSK;
    if (list.contains(QStringLiteral("ieee8021x")))
        return SecurityIEEE802;
    return SecurityUnknown;
}

QString CDBService::privateKey() const
{
    return m_properties.value(QStringLiteral("PrivateKey")).toString();
}

uint CDBService::maxRate() const
{
    return m_properties.value(QStringLiteral("MaxRate")).toUInt();
}

ushort CDBService::frequency() const
{
    // Keeps the low 16 bits: 5180 stays 5180, while 70000 would become 4464.
    return ushort(m_properties.value(QStringLiteral("Frequency")).toUInt() & 0xffff);
}

QString CDBService::encryptionMode() const
{
    return m_properties.value(QStringLiteral("EncryptionMode")).toString();
}

QString CDBService::privateKeyPassphrase() const
{
    return m_properties.value(QStringLiteral("PrivateKeyPassphrase")).toString();
}

bool CDBService::roaming() const
{
    return m_properties.value(QStringLiteral("Roaming")).toBool();
}

QString CDBService::technicalName() const
{
    return Connman::technologyPrefix(m_path);
}

void CDBService::refresh()
{
    // Only changes announced after this request may win over its answer; older ones are already
    // contained in it.
    m_announced.clear();
    Connman::readProperties(m_path, Connman::serviceInterface(), this, [this](const QVariantMap &properties) {
        QVariantMap answered = properties;
        // A change announced while the answer was on its way is newer than the answer.
        for (const QString &name : qAsConst(m_announced)) {
            // If "ready" was announced while an answer with "configuration" was on its way, State
            // stays "ready". The merge is needed because apply replaces the whole map.
            if (m_properties.contains(name))
                answered.insert(name, m_properties.value(name));
        }
        apply(answered);
    });
}

// Takes a complete set: a property missing from it is gone afterwards. Receivers get one
// propertyUpdated for the whole set, not a signal for each property.
void CDBService::apply(const QVariantMap &properties)
{
    m_properties = properties;

    const QString routeInterface = defaultRouteInterface();
    // Upper and lower case are treated alike here, while connected() compares the text exactly.
    const bool online = m_properties.value(StateKey).toString().toLower() == QLatin1String("online");
    const QVariant ethernet = m_properties.value(QStringLiteral("Ethernet"));
    // Without a route interface, a service whose own interface text is empty counts as the route's.
    const bool holdsRoute = ethernet.userType() == qMetaTypeId<QDBusArgument>()
                            && Connman::toDictionary(ethernet).value(QStringLiteral("Interface")).toString()
                                   == routeInterface;
    // Sent when the new properties are in place but before the default flag is updated, so a
    // receiver that asks isDefault() at this point gets the old flag.
    emit propertyUpdated();

    const bool isDefault = online && holdsRoute;
    // defaultChanged is sent only when the flag turns over; repeated sets with the same outcome
    // stay silent.
    if (isDefault != m_isDefault) {
        m_isDefault = isDefault;
        emit defaultChanged(m_isDefault);
    }
}

// Stores the value before any signal, so the getters called for the signal's argument, and by its
// receivers, return the new one. A property without a branch below, such as "Name", is stored
// silently.
void CDBService::onPropertyChanged(const QString &name, const QDBusVariant &val)
{
    m_properties.insert(name, val.variant());
    // Lets a refresh still under way keep this value in place of its older answer.
    m_announced.insert(name);

    // "State" drives three signals, and the connection pair once more after all the others.
    if (name == StateKey) {
        emit stateChanged(state());
        emit connectedChanged(connected());
        emit connectingChanged(connecting());
    } else if (name == QLatin1String("Strength")) {
        emit strengthChanged(strength());
    } else if (name == QLatin1String("Type")) {
        emit typeChanged(type());
    } else if (name == QLatin1String("AutoConnect")) {
        emit autoConnectChanged(autoConnect());
    } else if (name == QLatin1String("Favorite")) {
        emit favoriteChanged(favorite());
    } else if (name == QLatin1String("Nameservers")) {
        emit nameserversChanged(nameservers());
    } else if (name == QLatin1String("Nameservers.Configuration")) {
        emit nameserversConfigChanged(nameserversConfig());
    } else if (name == QLatin1String("Timeservers")) {
        emit timeserversChanged(timeservers());
    } else if (name == QLatin1String("Timeservers.Configuration")) {
        emit timeserversConfigChanged(timeserversConfig());
    } else if (name == QLatin1String("Domains")) {
        emit domainsChanged(domains());
    } else if (name == QLatin1String("Domains.Configuration")) {
        emit domainsConfigChanged(domainsConfig());
    } else if (name == QLatin1String("IPv4")) {
        emit ipv4Changed(ipv4());
    } else if (name == QLatin1String("IPv4.Configuration")) {
        emit ipv4ConfigChanged(ipv4Config());
    } else if (name == QLatin1String("IPv6")) {
        emit ipv6Changed(ipv6());
    } else if (name == QLatin1String("IPv6.Configuration")) {
        emit ipv6ConfigChanged(ipv6Config());
    } else if (name == QLatin1String("BSSID")) {
        emit bssidChanged(bssid());
    } else if (name == QLatin1String("Hidden")) {
        emit hiddenChanged(hidden());
    } else if (name == QLatin1String("Security")) {
        emit securityChanged(security());
    } else if (name == QLatin1String("SecurityType")) {
        emit securityTypeChanged(securityType());
    } else if (name == QLatin1String("PrivateKey")) {
        emit privateKeyChanged(privateKey());
    } else if (name == QLatin1String("MaxRate")) {
        emit maxRateChanged(maxRate());
    } else if (name == QLatin1String("Frequency")) {
        emit frequencyChanged(frequency());
    } else if (name == QLatin1String("EncryptionMode")) {
        emit encryptionModeChanged(encryptionMode());
    } else if (name == QLatin1String("PrivateKeyPassphrase")) {
        emit privateKeyPassphraseChanged(privateKeyPassphrase());
    } else if (name == QLatin1String("Roaming")) {
        emit roamingChanged(roaming());
    }
    // A change to "ready" therefore sends five signals: the state, then connected true and
    // connecting false, and that pair again. Receivers must bear hearing the same value twice.
    if (name == StateKey) {
        emit connectedChanged(connected());
        emit connectingChanged(connecting());
    }
}
