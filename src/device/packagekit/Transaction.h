#pragma once

#include "PackageInfo.h"
#include "PackageKitTypes.h"

#include <QObject>

namespace PackageKitAdaptor {

class TransactionPrivate;

/**
 * One query to the package manager; its results come as signals. It deletes itself once it has
 * emitted finished, so callers connect to it and never delete it.
 */
class Transaction : public QObject
{
    Q_OBJECT

public:
    /** A transaction the package manager is still making: attach or fail follows. */
    Transaction() = default;
    /** Takes the private part as a child and forwards its signals. */
    explicit Transaction(TransactionPrivate *privatePart);
    /** A transaction the package manager could not make: reports the error, then finishes as failed. */
    explicit Transaction(const QString &error);

    /** The made transaction: takes the private part as a child and forwards its signals. */
    void attach(TransactionPrivate *privatePart);
    /** Reports the error from the event loop, then finishes as failed. */
    void fail(const QString &error);

    static QString packageName(const QString &packageId);
    static QString packageVersion(const QString &packageId);
    static QString packageArch(const QString &packageId);
    static QString packageData(const QString &packageId);

signals:
    void package(PackageKitAdaptor::Info info, const QString &packageId, const QString &summary);
    void info(const PackageKitAdaptor::PackageInfo &info);
    void finished(PackageKitAdaptor::Exit exit, uint runtime);
    void errorCode(PackageKitAdaptor::Error code, const QString &details);

private:
    void finish(Exit exit, uint runtime);

    TransactionPrivate *d = nullptr;
    bool m_finished = false;
};

} // namespace PackageKitAdaptor
