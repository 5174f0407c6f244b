#pragma once

#include "FakeDBusService.h"

#include <QMutex>
#include <QStringList>
#include <QVariantMap>

#include <memory>

/**
 * The package manager's service on the private system bus. Every transaction answers its query from
 * the script below and records what it was sent.
 */
class FakePackageKit
{
public:
    struct Package
    {
        uint info = 0;
        QString packageId;
        QString summary;
    };
    struct Call
    {
        QString method;
        QString signature;
        QVariantList arguments;
    };

    // The script: set before the queries.
    QList<Package> packages;
    QVariantMap details;
    uint exit = 1;
    // Transactions keep their Finished back until finishAll().
    bool holdFinished = false;

    /** Serves at once; the service goes away with the object. */
    FakePackageKit();

    bool isServing() const { return m_service->isServing(); }
    /** As FakeDBusService's: every call is left unanswered until released, as by a service that hangs. */
    void holdReplies() { m_service->holdReplies(); }
    void releaseReplies() { m_service->releaseReplies(); }
    int heldCount() const { return m_service->heldCount(); }
    int callCount(const QString &member) const { return m_service->callCount(member); }
    QList<Call> calls() const;
    /** Sends Finished from every transaction made so far. */
    void finishAll(uint exitValue);

private:
    QVariantList createTransaction();
    QVariantList answer(const QDBusMessage &call);

    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QStringList m_transactions;
    // Last, so that its thread stops before the members above go.
    std::unique_ptr<FakeDBusService> m_service;
};
