#pragma once

#include "DaemonInfo.h"

#include <QDBusAbstractInterface>

class QDBusServiceWatcher;

namespace PackageKitAdaptor {

class Transaction;

/** The package manager's main object on the system bus: whether it runs, its properties, new transactions. */
class DaemonPrivate : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    explicit DaemonPrivate(QObject *parent);

    /** Asks for a new transaction (a blocking call) and sends it the query. */
    Transaction *startTransaction(const QString &method, const QVariantList &arguments);

    bool m_running = false;
    DaemonInfo m_info;

signals:
    void runningChanged(bool running);
    void infoChanged(const PackageKitAdaptor::DaemonInfo &info);

private:
    void _updateInfo(const QVariantMap &info);
    void requestProperties();
    void setRunning(bool running);

    QDBusServiceWatcher *m_watcher = nullptr;
    int m_ownerLosses = 0;
};

} // namespace PackageKitAdaptor
