/*
 * Runs one package search at a time and gathers the matches as a list of maps. searchPackageByName
 * clears the old list, starts a transaction and collects its packages; the finished handler
 * releases the transaction and announces the list. Success and failure are not stored but worked
 * out from the running state, the text and the list.
 */
#include "PackageSearcher.h"

#include "PackageInfoProvider.h"
#include "device/packagekit/Daemon.h"
#include "device/packagekit/Transaction.h"

using namespace PackageKitAdaptor;

PackageSearcher::PackageSearcher(QObject *parent)
    : QObject(parent)
    , m_daemonRunning(Daemon::running())
{
    // searchSucceeded and searchFailed have no setter that could announce them, so the signals of
    // the values they depend on are passed on as theirs.
    connect(this, &PackageSearcher::searchRunningChanged, this, &PackageSearcher::searchSucceededChanged);
    connect(this, &PackageSearcher::searchRunningChanged, this, &PackageSearcher::searchFailedChanged);
    connect(this, &PackageSearcher::searchStringChanged, this, &PackageSearcher::searchSucceededChanged);
    connect(this, &PackageSearcher::searchStringChanged, this, &PackageSearcher::searchFailedChanged);
    connect(Daemon::instance(), &Daemon::runningChanged, this, [this](bool running) {
        // Repeated reports of the same state are swallowed, so the property notifies on real
        // changes.
        if (running == m_daemonRunning)
            return;
        m_daemonRunning = running;
        emit daemonRunningChanged();
    });
}

bool PackageSearcher::searchFailed() const
{
    // The text tells a search without matches from no search at all: both have an empty list, but
    // the latter has an empty text.
    return !searchRunning() && !m_searchString.isEmpty() && m_packageList.isEmpty();
}

bool PackageSearcher::searchSucceeded() const
{
    return !searchRunning() && !m_searchString.isEmpty() && !m_packageList.isEmpty();
}

void PackageSearcher::searchPackageByName(const QString &name)
{
    if (m_searchTransaction)
        return;

    m_searchString = name.trimmed();
    emit searchStringChanged();
    m_packageList.clear();
    emit packageListChanged();
    if (m_searchString.isEmpty())
        return;

    m_searchTransaction = Daemon::searchDetails(name, FilterNone);
    connect(m_searchTransaction, &Transaction::package, this,
            [this](Info info, const QString &packageId, const QString &summary) {
                // Rows are added silently; one packageListChanged at the end spares views a
                // rebuild per match.
                m_packageList.append(QVariantMap{
                    {QStringLiteral("status"), PackageInfoProvider::statusText(info)},
                    {QStringLiteral("packageId"), packageId},
                    {QStringLiteral("name"), Transaction::packageName(packageId)},
                    {QStringLiteral("version"), Transaction::packageVersion(packageId)},
                    {QStringLiteral("architecture"), Transaction::packageArch(packageId)},
                    {QStringLiteral("summary"), summary},
                });
            });
    connect(m_searchTransaction, &Transaction::finished, this, [this] {
        // Cleared before the signals, because searchRunning reads this pointer and the outcome
        // properties depend on it.
        m_searchTransaction = nullptr;
        emit searchRunningChanged();
        emit packageListChanged();
    });
    emit searchRunningChanged();
}
