#include "UnsentExecutions.h"

#include "storage/dao/SqlTransaction.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// One id per execution that holds something the server has not taken. A file row is on the server once
// "uploaded" says so; rows of an execution that is gone hold nothing to send. An execution without either
// revision cannot be told to be what the server holds: it counts as written to.
const QString unsentIds = QStringLiteral(
    "SELECT id AS executionId FROM executiondata WHERE isReadyToSend = 1"
    " UNION SELECT executionId FROM fileattachmentdata WHERE executionId IS NOT NULL AND COALESCE(uploaded, 0) = 0"
    " UNION SELECT e.id FROM executiondata e LEFT JOIN executionrevision r ON r.executionId = e.id"
    "  LEFT JOIN takenrevision t ON t.executionId = e.id"
    "  WHERE r.revision IS NULL OR t.revision IS NULL OR r.revision > t.revision");

// Writes since the revision the server holds; 1 when either revision is missing.
const QString writtenSinceTaken = QStringLiteral(
    "SELECT CASE WHEN r.revision IS NULL OR t.revision IS NULL THEN 1 ELSE r.revision - t.revision END"
    " FROM (SELECT :id AS executionId) e"
    " LEFT JOIN executionrevision r ON r.executionId = e.executionId"
    " LEFT JOIN takenrevision t ON t.executionId = e.executionId");

bool readInt(const QString &statement, const boost::optional<int> &executionId, qint64 *value)
{
    QSqlQuery query;
    query.prepare(statement);
    if (executionId)
        query.bindValue(QStringLiteral(":id"), *executionId);
    if (!query.exec() || !query.next()) {
        qWarning().noquote() << "Unsent work could not be read:" << query.lastError().text();
        return false;
    }
    *value = query.value(0).toLongLong();
    return true;
}

/** The current revision becomes the one the server holds; never below one it held already. */
bool storeTaken(int executionId, const QString &revisionExpression, const boost::optional<qint64> &revision)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO takenrevision (executionId, revision) VALUES (:id, %1) "
                                 "ON CONFLICT(executionId) DO UPDATE SET revision = max(revision, excluded.revision)")
                      .arg(revisionExpression));
    query.bindValue(QStringLiteral(":id"), executionId);
    if (revision)
        query.bindValue(QStringLiteral(":revision"), *revision);
    else
        query.bindValue(QStringLiteral(":of"), executionId);
    if (!query.exec()) {
        qWarning().noquote() << "The revision the server holds of execution" << executionId
                             << "was not stored:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

boost::optional<int> UnsentExecutions::count()
{
    qint64 value = 0;
    if (!readInt(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(unsentIds), boost::none, &value))
        return boost::none;
    return static_cast<int>(value);
}

boost::optional<QSet<int>> UnsentExecutions::executionIds()
{
    QSqlQuery query;
    query.prepare(unsentIds);
    if (!query.exec()) {
        qWarning().noquote() << "Unsent work could not be read:" << query.lastError().text();
        return boost::none;
    }
    QSet<int> ids;
    while (query.next())
        ids.insert(query.value(0).toInt());
    return ids;
}

bool UnsentExecutions::holdsUnsent(int executionId)
{
    qint64 value = 0;
    if (!readInt(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE executionId = :id").arg(unsentIds), executionId,
                 &value))
        return true;
    return value > 0;
}

bool UnsentExecutions::isTaken(int executionId)
{
    qint64 written = 0;
    return readInt(writtenSinceTaken, executionId, &written) && written <= 0;
}

bool UnsentExecutions::recordAccepted(int executionId, qint64 revision)
{
    SqlTransaction transaction;
    return storeTaken(executionId, QStringLiteral(":revision"), revision) && transaction.commit();
}

bool UnsentExecutions::keepTaken(int executionId, bool wasTaken)
{
    if (!wasTaken)
        return true;
    SqlTransaction transaction;
    return storeTaken(executionId,
                      QStringLiteral("COALESCE((SELECT revision FROM executionrevision WHERE executionId = :of), 0)"),
                      boost::none)
        && transaction.commit();
}

bool UnsentExecutions::writeDerived(int executionId, const std::function<bool()> &write)
{
    const bool wasTaken = isTaken(executionId);
    const bool written = write();
    if (!keepTaken(executionId, wasTaken))
        qWarning() << "Execution" << executionId << "is counted as unsent after rows derived from what it holds";
    return written;
}

QString UnsentExecutions::closedWithUnsentText()
{
    return QCoreApplication::translate("UnsentExecutions",
                                       "Задание завершено на сервере, но ваши ответы по нему не отправлены. Они "
                                       "сохранены на телефоне, задание осталось в списке.");
}
