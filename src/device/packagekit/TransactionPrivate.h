#pragma once

#include <QDBusAbstractInterface>
#include <QVariantMap>

namespace PackageKitAdaptor {

/** One transaction object of the package manager; its D-Bus signals arrive as these Qt signals. */
class TransactionPrivate : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    TransactionPrivate(const QString &path, QObject *parent);

signals:
    void Package(uint info, const QString &packageId, const QString &summary);
    void Details(const QVariantMap &details);
    void Finished(uint exit, uint runtime);
    void ErrorCode(uint code, const QString &details);
};

} // namespace PackageKitAdaptor
