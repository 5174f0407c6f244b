#pragma once

#include "PackageKitTypes.h"

#include <QVariantMap>

namespace PackageKitAdaptor {

/** The details of one package, read by name from the map the package manager sends. */
class PackageInfo
{
public:
    PackageInfo() = default;
    explicit PackageInfo(const QVariantMap &details);

    QString packageId() const;
    QString description() const;
    QString summary() const;
    QString license() const;
    QString url() const;
    Group group() const;
    quint64 size() const;

private:
    QVariantMap m_details;
};

} // namespace PackageKitAdaptor

Q_DECLARE_METATYPE(PackageKitAdaptor::PackageInfo)
