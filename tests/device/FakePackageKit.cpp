/*
 * Plays a scripted PackageKit service on the bus. A client first calls CreateTransaction to get an
 * object path and then sends its query to that path; packages, details and the exit code come back
 * as signals from the same path, not in the reply. The mutex guards the recorded calls and the
 * list of paths, while the public script fields are read without it.
 */
#include "FakePackageKit.h"

#include <QDBusObjectPath>

namespace {

const QString objectPath = QStringLiteral("/org/freedesktop/PackageKit");
const QString transactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");

} // namespace

// Paths::Tree lets the one service object also receive the queries sent to the transaction paths
// below objectPath.
FakePackageKit::FakePackageKit()
    : m_service(std::make_unique<FakeDBusService>(QStringLiteral("org.freedesktop.PackageKit"), objectPath,
                                                  QStringLiteral("org.freedesktop.PackageKit"),
                                                  FakeDBusService::Bus::System, FakeDBusService::Paths::Tree))
{
    m_service->setHandler(QStringLiteral("CreateTransaction"), [this](const QDBusMessage &) {
        return createTransaction();
    });
    m_service->setHandler(QStringLiteral("GetAll"), [](const QDBusMessage &) {
        return QVariantList{QVariantMap{{"BackendName", "fake"}, {"VersionMajor", 1u}}};
    });
    for (const char *query : {"GetDetails", "Resolve", "SearchDetails"})
        m_service->setHandler(QString::fromLatin1(query), [this](const QDBusMessage &call) { return answer(call); });
}

QList<FakePackageKit::Call> FakePackageKit::calls() const
{
    QMutexLocker locker(&m_mutex);
    return m_calls;
}

void FakePackageKit::finishAll(uint exitValue)
{
    QMutexLocker locker(&m_mutex);
    // Copied so that the mutex is free again before the signals go out.
    const QStringList transactions = m_transactions;
    locker.unlock();
    for (const QString &path : transactions)
        m_service->emitSignalAt(path, transactionInterface, QStringLiteral("Finished"), {exitValue, 7u});
}

QVariantList FakePackageKit::createTransaction()
{
    QMutexLocker locker(&m_mutex);
    // Numbers start at 1, giving /org/freedesktop/PackageKit/1 first. Paths are not removed from
    // the list, so its size yields a new number each time.
    const QString path = QStringLiteral("%1/%2").arg(objectPath).arg(m_transactions.size() + 1);
    m_transactions.append(path);
    return {QVariant::fromValue(QDBusObjectPath(path))};
}

QVariantList FakePackageKit::answer(const QDBusMessage &call)
{
    {
        QMutexLocker locker(&m_mutex);
        m_calls.append({call.member(), call.signature(), call.arguments()});
    }
    // The query was sent to its transaction's path, so concurrent transactions get their own
    // signals.
    const QString path = call.path();
    for (const Package &package : qAsConst(packages)) {
        m_service->emitSignalAt(path, transactionInterface, QStringLiteral("Package"),
                                {package.info, package.packageId, package.summary});
    }
    if (!details.isEmpty())
        m_service->emitSignalAt(path, transactionInterface, QStringLiteral("Details"), {details});
    if (!holdFinished)
        m_service->emitSignalAt(path, transactionInterface, QStringLiteral("Finished"), {exit, 7u});
    return {};
}
