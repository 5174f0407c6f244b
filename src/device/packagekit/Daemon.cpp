/*
 * Gives static access to one shared PackageKit daemon object, created on first use. The queries go
 * through instance() to its DaemonPrivate, which holds the running flag and the daemon's info and
 * starts a Transaction for the named method. Overloads for a single item wrap it in a list and
 * call the list version, so the request is built in one place.
 */
#include "Daemon.h"

#include "DaemonPrivate.h"
#include "PackageInfo.h"
#include "Transaction.h"
#include "common/constants/DBusNames.h"

#include <QCoreApplication>

namespace PackageKitAdaptor {

Daemon *Daemon::m_instance = nullptr;

Daemon::Daemon(QObject *parent)
    : QObject(parent)
    , d(new DaemonPrivate(this))
{
    // Registered under their short names, so that queued and string-based connections find the
    // types without the namespace.
    qRegisterMetaType<Filter>("Filter");
    qRegisterMetaType<Filters>("Filters");
    qRegisterMetaType<Group>("Group");
    qRegisterMetaType<Groups>("Groups");
    qRegisterMetaType<Role>("Role");
    qRegisterMetaType<Roles>("Roles");
    qRegisterMetaType<Network>("Network");
    qRegisterMetaType<Info>("Info");
    qRegisterMetaType<Error>("Error");
    qRegisterMetaType<Exit>("Exit");
    qRegisterMetaType<DaemonInfo>("DaemonInfo");
    qRegisterMetaType<PackageInfo>("PackageInfo");
    // Signals chained to signals: a change in the private part is emitted again as the Daemon's
    // own.
    connect(d, &DaemonPrivate::runningChanged, this, &Daemon::runningChanged);
    connect(d, &DaemonPrivate::infoChanged, this, &Daemon::infoChanged);
}

Daemon *Daemon::instance()
{
    if (!m_instance) {
        // The application object, as parent, deletes the instance when it is destroyed itself.
        m_instance = new Daemon(QCoreApplication::instance());
        // Forget the instance with the application, so that a later application makes a new one.
        QObject::connect(m_instance, &QObject::destroyed, [] { m_instance = nullptr; });
    }
    return m_instance;
}

bool Daemon::running()
{
    return instance()->d->m_running;
}

DaemonInfo Daemon::info()
{
    return instance()->d->m_info;
}

Transaction *Daemon::details(const QString &packageId)
{
    return details(QStringList{packageId});
}

Transaction *Daemon::details(const QStringList &packageIds)
{
    return instance()->d->startTransaction(QStringLiteral("GetDetails"), {packageIds});
}

Transaction *Daemon::resolve(const QString &name, Filters filters)
{
    return resolve(QStringList{name}, filters);
}

Transaction *Daemon::resolve(const QStringList &names, Filters filters)
{
    // The bus signature follows from the variant's type, so the flags are widened to an unsigned
    // 64-bit value; a plain int would be sent as another type.
    return instance()->d->startTransaction(QStringLiteral("Resolve"),
                                           {QVariant::fromValue(static_cast<qulonglong>(Filters::Int(filters))), names});
}

Transaction *Daemon::searchDetails(const QString &text, Filters filters)
{
    return searchDetails(QStringList{text}, filters);
}

Transaction *Daemon::searchDetails(const QStringList &texts, Filters filters)
{
    // The filters go first and are widened as in resolve().
    return instance()->d->startTransaction(QStringLiteral("SearchDetails"),
                                           {QVariant::fromValue(static_cast<qulonglong>(Filters::Int(filters))), texts});
}

QString Daemon::serviceName()
{
    return PackageKitDBusNames::service;
}

QString Daemon::objectPath()
{
    return PackageKitDBusNames::daemonPath;
}

QString Daemon::interfaceName()
{
    // The interface bears the same name as the bus service, so one constant serves both.
    return PackageKitDBusNames::service;
}

} // namespace PackageKitAdaptor
