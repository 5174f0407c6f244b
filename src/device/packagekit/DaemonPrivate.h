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

    /**
     * A transaction to connect to at once: the package manager is asked for it without waiting, and
     * once made it is sent the query.
     */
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
