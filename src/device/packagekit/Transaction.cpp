/*
 * Forwards the raw signals of one package manager transaction as typed ones and ends its own life
 * after the last. Either attach supplies the object that delivers results, or fail stands in for
 * it with an error; both end in finish. The static helpers split a package id at its semicolons.
 */
#include "Transaction.h"

#include "TransactionPrivate.h"

#include <QTimer>

namespace PackageKitAdaptor {

Transaction::Transaction(TransactionPrivate *privatePart)
{
    attach(privatePart);
}

Transaction::Transaction(const QString &error)
{
    fail(error);
}

void Transaction::attach(TransactionPrivate *privatePart)
{
    d = privatePart;
    // As a child, the private part lives until the transaction itself is deleted.
    d->setParent(this);
    connect(d, &TransactionPrivate::Package, this, [this](uint info, const QString &packageId, const QString &summary) {
        emit package(static_cast<Info>(info), packageId, summary);
    });
    connect(d, &TransactionPrivate::Details, this,
            [this](const QVariantMap &details) { emit info(PackageInfo(details)); });
    connect(d, &TransactionPrivate::Finished, this,
            [this](uint exit, uint runtime) { finish(static_cast<Exit>(exit), runtime); });
    connect(d, &TransactionPrivate::ErrorCode, this,
            [this](uint code, const QString &details) { emit errorCode(static_cast<Error>(code), details); });
}

void Transaction::fail(const QString &error)
{
    // From the event loop, so that the caller has connected to us by then.
    QTimer::singleShot(0, this, [this, error] {
        emit errorCode(ErrorUnknown, error);
        finish(ExitFailed, 0);
    });
}

void Transaction::finish(Exit exit, uint runtime)
{
    // A second Finished from a confused service must not report twice.
    if (m_finished)
        return;
    m_finished = true;
    emit finished(exit, runtime);
    // Deletion waits for the event loop, so slots of finished may still use the transaction.
    deleteLater();
}

QString Transaction::packageName(const QString &packageId)
{
    // For "vim;9.0;x86_64;main" this gives "vim"; an id without a semicolon comes back whole.
    return packageId.section(QLatin1Char(';'), 0, 0);
}

QString Transaction::packageVersion(const QString &packageId)
{
    return packageId.section(QLatin1Char(';'), 1, 1);
}

QString Transaction::packageArch(const QString &packageId)
{
    return packageId.section(QLatin1Char(';'), 2, 2);
}

QString Transaction::packageData(const QString &packageId)
{
    // Without an end index the section runs to the end of the id, so semicolons within the data
    // are kept.
    return packageId.section(QLatin1Char(';'), 3);
}

} // namespace PackageKitAdaptor
