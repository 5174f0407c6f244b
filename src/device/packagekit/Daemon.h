#pragma once

#include "DaemonInfo.h"

#include <QObject>

namespace PackageKitAdaptor {

class DaemonPrivate;
class Transaction;

/** The system's package manager service: one instance for the whole process, made on first use. */
class Daemon : public QObject
{
    Q_OBJECT

public:
    static Daemon *instance();

    static bool running();
    static DaemonInfo info();

    /** Each returns a transaction that has sent its query; it deletes itself after finished. */
    static Transaction *details(const QString &packageId);
    static Transaction *details(const QStringList &packageIds);
    static Transaction *resolve(const QString &name, Filters filters);
    static Transaction *resolve(const QStringList &names, Filters filters);
    static Transaction *searchDetails(const QString &text, Filters filters);
    static Transaction *searchDetails(const QStringList &texts, Filters filters);

    static QString serviceName();
    static QString objectPath();
    static QString interfaceName();

signals:
    void runningChanged(bool running);
    void infoChanged(const PackageKitAdaptor::DaemonInfo &info);

private:
    explicit Daemon(QObject *parent);

    static Daemon *m_instance;
    DaemonPrivate *d;
};

} // namespace PackageKitAdaptor
