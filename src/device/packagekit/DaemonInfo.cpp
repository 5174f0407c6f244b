/*
 * Turns the raw property map of the package manager into typed values. Each getter looks its
 * property up by name at the moment of the call, so nothing is parsed or checked when the object
 * is built. A property that is absent gives an invalid QVariant, which converts to an empty
 * string, an empty list, zero or false.
 */
#include "DaemonInfo.h"

namespace PackageKitAdaptor {

DaemonInfo::DaemonInfo(const QVariantMap &properties)
    : m_properties(properties)
{
}

QString DaemonInfo::backendAuthor() const
{
    return m_properties.value(QStringLiteral("BackendAuthor")).toString();
}

QString DaemonInfo::backendDescription() const
{
    return m_properties.value(QStringLiteral("BackendDescription")).toString();
}

QString DaemonInfo::backendName() const
{
    return m_properties.value(QStringLiteral("BackendName")).toString();
}

QString DaemonInfo::distroId() const
{
    return m_properties.value(QStringLiteral("DistroId")).toString();
}

QStringList DaemonInfo::mimeTypes() const
{
    return m_properties.value(QStringLiteral("MimeTypes")).toStringList();
}

// Builds the version from three separate numbers: 1, 2 and 8 give 1.2.8. With an empty map the
// result is 0.0.0, not a null version.
QVersionNumber DaemonInfo::version() const
{
    return QVersionNumber(m_properties.value(QStringLiteral("VersionMajor")).toInt(),
                          m_properties.value(QStringLiteral("VersionMinor")).toInt(),
                          m_properties.value(QStringLiteral("VersionMicro")).toInt());
}

Network DaemonInfo::network() const
{
    return static_cast<Network>(m_properties.value(QStringLiteral("NetworkState")).toUInt());
}

Filters DaemonInfo::filters() const
{
    // An absent property gives 0, which is neither FilterUnknown nor FilterNone.
    return Filters(static_cast<Filter>(m_properties.value(QStringLiteral("Filters")).toUInt()));
}

Groups DaemonInfo::groups() const
{
    return m_properties.value(QStringLiteral("Groups")).toULongLong();
}

Roles DaemonInfo::roles() const
{
    return m_properties.value(QStringLiteral("Roles")).toULongLong();
}

bool DaemonInfo::locked() const
{
    return m_properties.value(QStringLiteral("Locked")).toBool();
}

} // namespace PackageKitAdaptor
