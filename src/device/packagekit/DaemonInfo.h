/*
 * Declares a value type that wraps one property map, so that two states of the service can be
 * compared as a whole.
 */
#pragma once

#include "PackageKitTypes.h"

#include <QStringList>
#include <QVariantMap>
#include <QVersionNumber>

namespace PackageKitAdaptor {

/** The package manager's properties, read by name from the map it sends. */
class DaemonInfo
{
public:
    // Holds an empty map, which stands for properties not yet received.
    DaemonInfo() = default;
    explicit DaemonInfo(const QVariantMap &properties);

    QString backendAuthor() const;
    QString backendDescription() const;
    QString backendName() const;
    QString distroId() const;
    QStringList mimeTypes() const;
    QVersionNumber version() const;
    Network network() const;
    Filters filters() const;
    Groups groups() const;
    Roles roles() const;
    bool locked() const;

    // Compares the whole maps, so a change in a property that has no getter here also counts as a
    // difference.
    bool operator==(const DaemonInfo &other) const { return m_properties == other.m_properties; }
    bool operator!=(const DaemonInfo &other) const { return !(*this == other); }

private:
    QVariantMap m_properties;
};

} // namespace PackageKitAdaptor

Q_DECLARE_METATYPE(PackageKitAdaptor::DaemonInfo)
