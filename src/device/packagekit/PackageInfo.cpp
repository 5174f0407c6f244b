/*
 * Gives typed access to the details of a package, looking each one up by its key when asked.
 * Missing keys give an empty string or zero, so a caller can't tell an absent size from a size of
 * 0.
 */
#include "PackageInfo.h"

namespace PackageKitAdaptor {

PackageInfo::PackageInfo(const QVariantMap &details)
    : m_details(details)
{
}

QString PackageInfo::packageId() const
{
    return m_details.value(QStringLiteral("package-id")).toString();
}

QString PackageInfo::description() const
{
    return m_details.value(QStringLiteral("description")).toString();
}

QString PackageInfo::summary() const
{
    return m_details.value(QStringLiteral("summary")).toString();
}

QString PackageInfo::license() const
{
    return m_details.value(QStringLiteral("license")).toString();
}

QString PackageInfo::url() const
{
    return m_details.value(QStringLiteral("url")).toString();
}

Group PackageInfo::group() const
{
    // The number is cast without a check, so it may be one that Group does not name.
    return static_cast<Group>(m_details.value(QStringLiteral("group")).toUInt());
}

quint64 PackageInfo::size() const
{
    return m_details.value(QStringLiteral("size")).toULongLong();
}

} // namespace PackageKitAdaptor
