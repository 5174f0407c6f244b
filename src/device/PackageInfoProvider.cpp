/*
 * Looks up one package with two transactions that run side by side: one brings the details, the
 * other resolves the name to find the installation status. setPackageId fills in what the id
 * itself tells at once, and the callbacks add the rest as answers arrive. The two transaction
 * pointers double as busy marks, cleared by their finished handlers, which then pass the exit code
 * to handleExit.
 */
#include "PackageInfoProvider.h"

#include "device/packagekit/Daemon.h"
#include "device/packagekit/Transaction.h"

using namespace PackageKitAdaptor;

PackageInfoProvider::PackageInfoProvider(QObject *parent)
    : QObject(parent)
{
}

QString PackageInfoProvider::size() const
{
    return sizeText(m_size);
}

QString PackageInfoProvider::sizeText(quint64 bytes)
{
    // Steps of 1024 starting at KiB: 5000000 bytes give 4882.81, then 4.77 with unit 1, so "4.77
    // MiB". The largest quint64 comes to 16.00 EiB, so the index stays inside the table.
    static const char units[] = {'K', 'M', 'G', 'T', 'P', 'E'};
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    while (value > 1024 && unit + 1 < sizeof(units)) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2iB").arg(value, 0, 'f', 2).arg(QLatin1Char(units[unit]));
}

QString PackageInfoProvider::statusText(Info info)
{
    switch (info) {
    case InfoInstalled: return tr("Installed");
    case InfoAvailable: return tr("Available");
    default: return tr("Unknown");
    }
}

void PackageInfoProvider::setPackageId(const QString &packageId)
{
    // A new id is dropped, not queued, until both transactions have finished.
    if (m_detailsTransaction || m_resolveTransaction)
        return;

    m_hasError = false;
    emit hasErrorChanged();

    m_packageId = packageId;
    m_architecture = Transaction::packageArch(packageId);
    m_name = Transaction::packageName(packageId);
    m_version = Transaction::packageVersion(packageId);
    emit packageIdChanged();
    emit generalDataChanged();

    m_detailsTransaction = Daemon::details(packageId);
    connect(m_detailsTransaction, &Transaction::info, this, [this](const PackageInfo &info) {
        m_description = info.description();
        m_license = info.license();
        m_size = info.size();
        m_summary = info.summary();
        m_url = info.url();
        emit detailDataChanged();
    });
    connect(m_detailsTransaction, &Transaction::finished, this, [this](Exit exit) {
        m_detailsTransaction = nullptr;
        handleExit(exit);
    });

    m_resolveTransaction = Daemon::resolve(m_name, FilterNone);
    connect(m_resolveTransaction, &Transaction::package, this,
            [this, packageId](Info info, const QString &id, const QString &) {
                // Resolving goes by name, so other versions or architectures may be reported too;
                // the full id picks out the requested one.
                if (id != packageId)
                    return;
                m_status = statusText(info);
                emit statusChanged();
            });
    connect(m_resolveTransaction, &Transaction::finished, this, [this](Exit exit) {
        m_resolveTransaction = nullptr;
        handleExit(exit);
    });
}

void PackageInfoProvider::handleExit(Exit exit)
{
    // A success leaves the flag alone, so it cannot hide a failure of the other transaction.
    if (exit == ExitSuccess)
        return;
    m_errorString = exit == ExitFailed ? tr("Transaction failed") : tr("Transaction faild unexpectidly");
    m_hasError = true;
    emit hasErrorChanged();
}
