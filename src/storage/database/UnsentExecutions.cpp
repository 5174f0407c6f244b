#include "UnsentExecutions.h"

#include "storage/dao/SqlTransaction.h"
#include "storage/database/KeptShownValues.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/Migration_KnownCompletions.h"
#include "storage/database/Migration_SendTries.h"
#include "storage/database/NewerServerCopies.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>

namespace {

// One id per execution that holds something the server has not taken. A file row is on the server once
// "uploaded" says so; rows of an execution that is gone hold nothing to send. An execution without either
// revision cannot be told to be what the server holds: it counts as written to. A value a field showed and no road
// could store is work of the inspector's too, whatever its execution holds besides.
const QString unsentIdsBut = QStringLiteral(
    "SELECT id AS executionId FROM executiondata WHERE isReadyToSend = 1"
    " UNION SELECT executionId FROM fileattachmentdata WHERE executionId IS NOT NULL AND COALESCE(uploaded, 0) = 0"
    " UNION SELECT e.id FROM executiondata e LEFT JOIN executionrevision r ON r.executionId = e.id"
    "  LEFT JOIN takenrevision t ON t.executionId = e.id"
    "  WHERE r.revision IS NULL OR t.revision IS NULL OR r.revision > t.revision"
    "%1");

// The executions with kept values that hold them back; a schema an update has not reached yet holds none.
QString unsentIds()
{
    return unsentIdsBut.arg(KeptShownValues::canBeHeld()
                                ? QStringLiteral(" UNION SELECT k.executionId FROM keptshownvalue k WHERE %1")
                                      .arg(KeptShownValues::holdsCondition(QStringLiteral("k")))
                                : QString());
}

// Writes since the revision the server holds; 1 when either revision is missing.
const QString writtenSinceTaken = QStringLiteral(
    "SELECT CASE WHEN r.revision IS NULL OR t.revision IS NULL THEN 1 ELSE r.revision - t.revision END"
    " FROM (SELECT :id AS executionId) e"
    " LEFT JOIN executionrevision r ON r.executionId = e.executionId"
    " LEFT JOIN takenrevision t ON t.executionId = e.executionId");

// 1 when the execution holds the revision the update could not tell, and nothing was written since.
const QString untoldSinceUpdate = QStringLiteral(
    "SELECT COUNT(*) FROM untoldrevision u JOIN executionrevision r ON r.executionId = u.executionId"
    " AND r.revision = u.revision WHERE u.executionId = :id");

// The revision an execution has now; 0 for one never written to.
const QString currentRevision =
    QStringLiteral("COALESCE((SELECT revision FROM executionrevision WHERE executionId = %1), 0)");

// The holds for the inspector that stand: nothing was written to their executions since.
const QString standingHolds = QStringLiteral("SELECT h.executionId, h.reason, h.cause FROM heldexecution h"
                                             " WHERE h.revision = %1")
                                  .arg(currentRevision.arg(QStringLiteral("h.executionId")));

// Where each execution of unsentIds waits: its ready mark, the refusal kept for it, a hold that stands, and the
// headers of the fields whose shown values are kept (one unit separator between two).
QString waitingRows()
{
    const QString keptHeaders = KeptShownValues::canBeHeld()
        ? QStringLiteral("(SELECT group_concat(k.header, char(31)) FROM (SELECT v.header FROM keptshownvalue v"
                         " WHERE v.executionId = u.executionId AND %1 ORDER BY v.chainId, v.answeredPosition,"
                         " v.questionId, v.componentId) k)")
              .arg(KeptShownValues::holdsCondition(QStringLiteral("v")))
        : QStringLiteral("NULL");
    return QStringLiteral(
               "SELECT u.executionId, (SELECT MAX(COALESCE(isReadyToSend, 0)) FROM executiondata WHERE id ="
               " u.executionId), f.reason, f.status, f.runs, h.reason, %1"
               " FROM (%2) u LEFT JOIN refusedexecution f ON f.executionId = u.executionId"
               " LEFT JOIN (%3) h ON h.executionId = u.executionId")
        .arg(keptHeaders, unsentIds(), standingHolds);
}

UnsentExecutions::WaitingWork waitingFrom(const QSqlQuery &query)
{
    UnsentExecutions::WaitingWork work;
    if (!query.value(6).isNull()) {
        // A value a field shows and no road could store: nothing goes, marked or not, until the inspector mends it,
        // for what would go is the answer it replaced.
        work.waiting = UnsentExecutions::Waiting::ForInspector;
        work.reason = KeptShownValues::waitingReason(query.value(6).toString().split(QChar(31)));
    } else if (query.value(1).toInt() != 0 && !query.value(5).isNull()) {
        // Marked, but the queue leaves it until the inspector acts.
        work.waiting = UnsentExecutions::Waiting::ForInspector;
        work.reason = query.value(5).toString();
    } else if (query.value(1).toInt() != 0) {
        work.waiting = UnsentExecutions::Waiting::ForNetwork;
    } else if (query.value(4).toInt() >= UnsentExecutions::refusalRuns) {
        work.waiting = UnsentExecutions::Waiting::Refused;
        work.reason = query.value(2).toString();
        work.status = query.value(3).toInt();
    } else {
        work.waiting = UnsentExecutions::Waiting::ForSend;
    }
    return work;
}

bool execBound(const QString &statement, const QVariantMap &values)
{
    QSqlQuery query;
    query.prepare(statement);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (query.exec())
        return true;
    qWarning().noquote() << "Unsent work could not be written:" << query.lastError().text();
    return false;
}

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

// A schema an update has not reached yet (a start without space left it so) keeps what the phone knows in the task
// row, as the release before did.
bool keepsKnownCompletions()
{
    return MigrationManager::currentVersion() >= Migration_KnownCompletions().version();
}

// Tries of a send are kept from the schema on that keeps each one; a schema behind keeps none.
bool keepsSendTries()
{
    return MigrationManager::currentVersion() >= Migration_SendTries().version();
}

/** On a schema behind: the completion the task row holds becomes the time given, never an earlier one. */
bool raiseRowCompletion(int executionId, qint64 at)
{
    return execBound(QStringLiteral("UPDATE taskdbitem SET completionTime = :at WHERE executionId = :id "
                                    "AND COALESCE(completionTime, 0) < :at"),
                     {{QStringLiteral(":id"), executionId}, {QStringLiteral(":at"), at}});
}

/** What the phone knows the server took from it becomes the time given, never an earlier one. */
bool raiseKnown(int executionId, qint64 at)
{
    if (!keepsKnownCompletions())
        return raiseRowCompletion(executionId, at);
    return execBound(QStringLiteral("INSERT INTO knowncompletion (executionId, completion) VALUES (:id, :at) "
                                    "ON CONFLICT(executionId) DO UPDATE SET completion = "
                                    "max(completion, excluded.completion)"),
                     {{QStringLiteral(":id"), executionId}, {QStringLiteral(":at"), at}});
}

/**
 * The server took the try of the revision (the latest one of it): it stays kept as accepted, at the server's time
 * where known; what was tried before it, and the other tries of the revision, the server holds no longer.
 */
bool keepAccepted(int executionId, qint64 revision, const boost::optional<qint64> &serverTime)
{
    if (!keepsSendTries())
        return true;
    const QString latest = QStringLiteral("(SELECT MAX(id) FROM sendtry WHERE executionId = :of AND revision = :rev)");
    return execBound(QStringLiteral("DELETE FROM sendtry WHERE executionId = :id AND revision <= :revision "
                                    "AND id IS NOT %1")
                         .arg(latest),
                     {{QStringLiteral(":id"), executionId},
                      {QStringLiteral(":of"), executionId},
                      {QStringLiteral(":revision"), revision},
                      {QStringLiteral(":rev"), revision}})
        && execBound(QStringLiteral("UPDATE sendtry SET heard = :heard, acceptedAt = :at, leftByUpdate = 0 "
                                    "WHERE executionId = :id AND revision = :revision"),
                     {{QStringLiteral(":id"), executionId},
                      {QStringLiteral(":revision"), revision},
                      {QStringLiteral(":heard"), serverTime ? 2 : 1},
                      {QStringLiteral(":at"), serverTime.value_or(0)}});
}

} // namespace

boost::optional<int> UnsentExecutions::count()
{
    qint64 value = 0;
    if (!readInt(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(unsentIds()), boost::none, &value))
        return boost::none;
    return static_cast<int>(value);
}

boost::optional<QSet<int>> UnsentExecutions::executionIds()
{
    QSqlQuery query;
    query.prepare(unsentIds());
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
    if (!readInt(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE executionId = :id").arg(unsentIds()), executionId,
                 &value))
        return true;
    return value > 0;
}

bool UnsentExecutions::isTaken(int executionId)
{
    qint64 written = 0;
    return readInt(writtenSinceTaken, executionId, &written) && written <= 0;
}

bool UnsentExecutions::recordAccepted(int executionId, qint64 revision, const boost::optional<qint64> &serverTime)
{
    SqlTransaction transaction;
    // Taken, it is no longer refused nor held. The server holds this phone's answers now: whatever it was known to
    // hold newer before is replaced by them, and the completion it lists for this send, taken no later than it
    // answered, is no news (the task lists compare the completion they list with the row's). Both are the server's
    // clock: the phone's, set back, would find its own send news at the next refresh, and set ahead, would hide
    // another phone's send made within the difference. A reply that named no time leaves the completion to be
    // learned from the server's list (recordOwnCompletion).
    return storeTaken(executionId, QStringLiteral(":revision"), revision)
        && execBound(QStringLiteral("DELETE FROM refusedexecution WHERE executionId = :id"),
                     {{QStringLiteral(":id"), executionId}})
        && execBound(QStringLiteral("DELETE FROM heldexecution WHERE executionId = :id"),
                     {{QStringLiteral(":id"), executionId}})
        && (!serverTime || raiseKnown(executionId, *serverTime)) && keepAccepted(executionId, revision, serverTime)
        && NewerServerCopies::forget(executionId) && transaction.commit();
}

qint64 UnsentExecutions::knownCompletion(int executionId)
{
    qint64 completion = 0;
    const QString statement = keepsKnownCompletions()
        ? QStringLiteral("SELECT COALESCE((SELECT completion FROM knowncompletion WHERE executionId = :id), 0)")
        : QStringLiteral("SELECT COALESCE(MAX(completionTime), 0) FROM taskdbitem WHERE executionId = :id");
    if (!readInt(statement, executionId, &completion))
        return 0;
    return completion;
}

bool UnsentExecutions::recordOwnCompletion(int executionId, qint64 listedCompletion)
{
    SqlTransaction transaction;
    return raiseKnown(executionId, listedCompletion)
        && (!keepsSendTries()
            || execBound(QStringLiteral("UPDATE sendtry SET heard = 2, acceptedAt = :at WHERE executionId = :id "
                                        "AND heard = 1"),
                         {{QStringLiteral(":id"), executionId}, {QStringLiteral(":at"), listedCompletion}}))
        && transaction.commit();
}

qint64 UnsentExecutions::listedCompletion(int executionId)
{
    qint64 listed = 0;
    const QString statement = keepsKnownCompletions()
        ? QStringLiteral("SELECT max(COALESCE((SELECT MAX(completionTime) FROM taskdbitem WHERE executionId = k.id), 0), "
                         "COALESCE((SELECT heldAt FROM knowncompletion WHERE executionId = k.id), 0)) "
                         "FROM (SELECT :id AS id) k")
        : QStringLiteral("SELECT COALESCE(MAX(completionTime), 0) FROM taskdbitem WHERE executionId = :id");
    if (!readInt(statement, executionId, &listed))
        return 0;
    return listed;
}

bool UnsentExecutions::recordTakenContent(int executionId, qint64 listedWhenAsked)
{
    if (!keepsKnownCompletions() || listedWhenAsked <= 0)
        return true;
    // The content is the server's as it was when asked for, or later: what the server had listed then is no news.
    SqlTransaction transaction;
    return raiseKnown(executionId, listedWhenAsked) && transaction.commit();
}

boost::optional<qint64> UnsentExecutions::recordUnheardSend(int executionId, qint64 revision,
                                                          const QStringList &answers)
{
    if (!keepsSendTries())
        return qint64(0);
    SqlTransaction transaction;
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO sendtry (executionId, revision, answers) VALUES (:id, :revision, "
                                 ":answers)"));
    query.bindValue(QStringLiteral(":id"), executionId);
    query.bindValue(QStringLiteral(":revision"), revision);
    query.bindValue(QStringLiteral(":answers"), answers.join(QLatin1Char('\n')));
    if (!query.exec()) {
        qWarning().noquote() << "Unsent work could not be written:" << query.lastError().text();
        return boost::none;
    }
    const qint64 id = query.lastInsertId().toLongLong();
    if (id <= 0 || !transaction.commit())
        return boost::none;
    return id;
}

QList<UnsentExecutions::SendTry> UnsentExecutions::keptTries(int executionId)
{
    QList<SendTry> tries;
    if (!keepsSendTries())
        return tries;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT id, revision, answers, heard, acceptedAt, leftByUpdate FROM sendtry "
                                 "WHERE executionId = :id ORDER BY id"));
    query.bindValue(QStringLiteral(":id"), executionId);
    if (!query.exec()) {
        qWarning().noquote() << "Unsent work could not be read:" << query.lastError().text();
        return tries;
    }
    while (query.next()) {
        SendTry one;
        one.id = query.value(0).toLongLong();
        one.revision = query.value(1).toLongLong();
        one.answers = query.value(2).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int heard = query.value(3).toInt();
        one.heard = heard == 2 ? SendTry::Heard::AcceptedAt
                               : heard == 1 ? SendTry::Heard::Accepted : SendTry::Heard::Nothing;
        one.acceptedAt = query.value(4).toLongLong();
        one.leftByUpdate = query.value(5).toInt() != 0;
        tries.append(one);
    }
    return tries;
}

boost::optional<UnsentExecutions::SendTry> UnsentExecutions::unheardSend(int executionId)
{
    const QList<SendTry> tries = keptTries(executionId);
    for (auto it = tries.crbegin(); it != tries.crend(); ++it) {
        if (it->heard == SendTry::Heard::Nothing)
            return *it;
    }
    return boost::none;
}

bool UnsentExecutions::forgetTry(int executionId, qint64 tryId)
{
    if (!keepsSendTries() || tryId <= 0)
        return true;
    SqlTransaction transaction;
    return execBound(QStringLiteral("DELETE FROM sendtry WHERE executionId = :id AND id = :try"),
                     {{QStringLiteral(":id"), executionId}, {QStringLiteral(":try"), tryId}})
        && transaction.commit();
}

bool UnsentExecutions::forgetUnheardSend(int executionId)
{
    if (!keepsSendTries())
        return true;
    SqlTransaction transaction;
    return execBound(QStringLiteral("DELETE FROM sendtry WHERE executionId = :id"), {{QStringLiteral(":id"), executionId}})
        && transaction.commit();
}

bool UnsentExecutions::mayBeOwnAccepted(int executionId, qint64 listedCompletion)
{
    for (const SendTry &kept : keptTries(executionId)) {
        if (kept.heard == SendTry::Heard::Accepted
            || (kept.heard == SendTry::Heard::AcceptedAt && kept.acceptedAt == listedCompletion))
            return true;
    }
    return false;
}

bool UnsentExecutions::holdForNewerCopy(int executionId, qint64 listedCompletion, bool *fresh)
{
    SqlTransaction transaction;
    const QVariantMap id{{QStringLiteral(":id"), executionId}};
    qint64 heldAt = 0;
    const bool kept = keepsKnownCompletions();
    const QString heldAtStatement = kept
        ? QStringLiteral("SELECT COALESCE((SELECT heldAt FROM knowncompletion WHERE executionId = :id), 0)")
        : QStringLiteral("SELECT COALESCE(MAX(completionTime), 0) FROM taskdbitem WHERE executionId = :id");
    if (!readInt(heldAtStatement, executionId, &heldAt))
        return false;
    // What the phone knows the server took stays: only the hold remembers the completion, so that it is told once.
    const bool held = execBound(QStringLiteral("UPDATE executiondata SET isReadyToSend = 0 WHERE id = :id"), id)
        && (kept
                ? execBound(QStringLiteral("INSERT INTO knowncompletion (executionId, heldAt) VALUES (:id, :at) "
                                           "ON CONFLICT(executionId) DO UPDATE SET heldAt = max(heldAt, excluded.heldAt)"),
                            {{QStringLiteral(":id"), executionId}, {QStringLiteral(":at"), listedCompletion}})
                : raiseRowCompletion(executionId, listedCompletion))
        // Known newer already with every write since followed, it stays so: the Send loads the server's copy as it
        // is then, the latest send on it included, and joins what the page wrote.
        && (NewerServerCopies::standingOf(executionId).kind == NewerServerCopies::Standing::Kind::Reloadable
            || NewerServerCopies::recordNewerOverUnsent(executionId))
        && transaction.commit();
    if (held && fresh)
        *fresh = listedCompletion > heldAt;
    return held;
}

boost::optional<QHash<int, UnsentExecutions::WaitingWork>> UnsentExecutions::waitingWork()
{
    QSqlQuery query;
    query.prepare(waitingRows());
    if (!query.exec()) {
        qWarning().noquote() << "Unsent work could not be read:" << query.lastError().text();
        return boost::none;
    }
    QHash<int, WaitingWork> work;
    while (query.next())
        work.insert(query.value(0).toInt(), waitingFrom(query));
    return work;
}

boost::optional<UnsentExecutions::WaitingCounts> UnsentExecutions::waitingCounts()
{
    const boost::optional<QHash<int, WaitingWork>> work = waitingWork();
    if (!work)
        return boost::none;
    WaitingCounts counts;
    for (const WaitingWork &one : *work) {
        if (one.waiting == Waiting::ForNetwork)
            ++counts.forNetwork;
        else if (one.waiting == Waiting::Refused)
            ++counts.refused;
        else if (one.waiting == Waiting::ForInspector)
            ++counts.forInspector;
        else
            ++counts.forSend;
    }
    return counts;
}

UnsentExecutions::WaitingWork UnsentExecutions::waitingOf(int executionId)
{
    QSqlQuery query;
    query.prepare(waitingRows() + QStringLiteral(" WHERE u.executionId = :id"));
    query.bindValue(QStringLiteral(":id"), executionId);
    if (!query.exec()) {
        qWarning().noquote() << "Unsent work could not be read:" << query.lastError().text();
        WaitingWork unreadable;
        unreadable.waiting = Waiting::ForSend;
        return unreadable;
    }
    return query.next() ? waitingFrom(query) : WaitingWork();
}

int UnsentExecutions::recordRefusal(int executionId, const QString &reason, int status)
{
    SqlTransaction transaction;
    const QVariantMap id{{QStringLiteral(":id"), executionId}};
    if (!execBound(QStringLiteral("INSERT INTO refusedexecution (executionId, runs, reason, status) VALUES (:id, 1, "
                                  ":reason, :status) ON CONFLICT(executionId) DO UPDATE SET runs = runs + 1, "
                                  "reason = excluded.reason, status = excluded.status"),
                   {{QStringLiteral(":id"), executionId},
                    {QStringLiteral(":reason"), reason},
                    {QStringLiteral(":status"), status}}))
        return 0;
    qint64 runs = 0;
    if (!readInt(QStringLiteral("SELECT runs FROM refusedexecution WHERE executionId = :id"), executionId, &runs))
        return 0;
    if (runs >= refusalRuns && !execBound(QStringLiteral("UPDATE executiondata SET isReadyToSend = 0 WHERE id = :id"), id))
        return 0;
    return transaction.commit() ? static_cast<int>(runs) : 0;
}

bool UnsentExecutions::forgetRefusals(int executionId)
{
    SqlTransaction transaction;
    return execBound(QStringLiteral("DELETE FROM refusedexecution WHERE executionId = :id"),
                     {{QStringLiteral(":id"), executionId}})
        && execBound(QStringLiteral("DELETE FROM heldexecution WHERE executionId = :id"),
                     {{QStringLiteral(":id"), executionId}})
        && transaction.commit();
}

bool UnsentExecutions::recordHeld(int executionId, const QString &reason, const QString &cause, bool *fresh)
{
    SqlTransaction transaction;
    qint64 already = 0;
    if (!readInt(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE executionId = :id").arg(standingHolds), executionId,
                 &already))
        return false;
    if (!execBound(QStringLiteral("INSERT INTO heldexecution (executionId, revision, reason, cause) VALUES (:id, %1, "
                                  ":reason, :cause) ON CONFLICT(executionId) DO UPDATE SET revision = "
                                  "excluded.revision, reason = excluded.reason, cause = excluded.cause")
                       .arg(currentRevision.arg(QStringLiteral(":of"))),
                   {{QStringLiteral(":id"), executionId},
                    {QStringLiteral(":of"), executionId},
                    {QStringLiteral(":reason"), reason},
                    {QStringLiteral(":cause"), cause}})
        || !transaction.commit())
        return false;
    if (fresh)
        *fresh = already == 0;
    return true;
}

QHash<int, QString> UnsentExecutions::heldExecutions()
{
    QHash<int, QString> held;
    QSqlQuery query;
    query.prepare(standingHolds);
    if (!query.exec()) {
        qWarning().noquote() << "Held executions could not be read:" << query.lastError().text();
        return held;
    }
    while (query.next())
        held.insert(query.value(0).toInt(), query.value(2).toString());
    return held;
}

bool UnsentExecutions::forgetHeld(int executionId)
{
    SqlTransaction transaction;
    return execBound(QStringLiteral("DELETE FROM heldexecution WHERE executionId = :id"),
                     {{QStringLiteral(":id"), executionId}})
        && transaction.commit();
}

UnsentExecutions::Standing UnsentExecutions::standingOf(int executionId)
{
    Standing standing;
    standing.taken = isTaken(executionId);
    qint64 untold = 0;
    standing.untold = !standing.taken && readInt(untoldSinceUpdate, executionId, &untold) && untold > 0;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT revision FROM executionrevision WHERE executionId = :id"));
    query.bindValue(QStringLiteral(":id"), executionId);
    if (!query.exec())
        qWarning().noquote() << "Unsent work could not be read:" << query.lastError().text();
    else if (query.next() && !query.value(0).isNull())
        standing.revision = query.value(0).toLongLong();
    qint64 held = 0;
    standing.held = readInt(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE executionId = :id").arg(standingHolds),
                            executionId, &held)
        && held > 0;
    return standing;
}

bool UnsentExecutions::recordListedDone(const QList<QPair<int, int>> &executionTasks)
{
    if (executionTasks.isEmpty())
        return true;
    SqlTransaction transaction;
    for (const QPair<int, int> &listed : executionTasks) {
        // The revision the update left, while it is still the execution's own: the server's copy of the very
        // execution is done, and holds what the older release wrote. The row goes with it; it was the only way out.
        const QVariantMap values{{QStringLiteral(":id"), listed.first}, {QStringLiteral(":task"), listed.second}};
        if (!execBound(QStringLiteral("INSERT INTO takenrevision (executionId, revision) "
                                      "SELECT u.executionId, u.revision FROM untoldrevision u "
                                      "JOIN executionrevision r ON r.executionId = u.executionId "
                                      "AND r.revision = u.revision WHERE u.executionId = :id AND NOT EXISTS ("
                                      "SELECT 1 FROM executiondata WHERE id = u.executionId AND :task > 0 "
                                      "AND COALESCE(issueTaskId, 0) > 0 AND issueTaskId <> :task) "
                                      "ON CONFLICT(executionId) DO UPDATE SET revision = max(revision, "
                                      "excluded.revision)"),
                       values)
            || !execBound(QStringLiteral("DELETE FROM untoldrevision WHERE executionId = :id AND revision <= "
                                         "(SELECT revision FROM takenrevision WHERE executionId = :of)"),
                          {{QStringLiteral(":id"), listed.first}, {QStringLiteral(":of"), listed.first}}))
            return false;
    }
    return transaction.commit();
}

bool UnsentExecutions::keepTaken(int executionId, const Standing &before)
{
    if (before.revision) {
        // Nothing the inspector wrote came in between (the derived writes run without an event loop): a send whose
        // body was made at this revision still finds it, and a taken or untold execution stays as it was.
        SqlTransaction transaction;
        return execBound(QStringLiteral("UPDATE executionrevision SET revision = :revision WHERE executionId = :id"),
                         {{QStringLiteral(":id"), executionId}, {QStringLiteral(":revision"), *before.revision}})
            && transaction.commit();
    }
    // Rows derived from what is stored are no act of the inspector's: a hold stays at the new revision.
    if (before.held
        && !execBound(QStringLiteral("UPDATE heldexecution SET revision = %1 WHERE executionId = :id")
                          .arg(currentRevision.arg(QStringLiteral(":of"))),
                      {{QStringLiteral(":id"), executionId}, {QStringLiteral(":of"), executionId}}))
        return false;
    if (!before.taken && !before.untold)
        return true;
    SqlTransaction transaction;
    if (before.untold) {
        // Derived from the server's content, what was just written is no work of this release's either.
        return execBound(QStringLiteral("UPDATE untoldrevision SET revision = COALESCE((SELECT revision FROM "
                                        "executionrevision WHERE executionId = :of), revision) WHERE executionId = :id"),
                         {{QStringLiteral(":id"), executionId}, {QStringLiteral(":of"), executionId}})
            && transaction.commit();
    }
    return storeTaken(executionId,
                      QStringLiteral("COALESCE((SELECT revision FROM executionrevision WHERE executionId = :of), 0)"),
                      boost::none)
        && transaction.commit();
}

bool UnsentExecutions::writeDerived(int executionId, const std::function<bool()> &write)
{
    const Standing before = standingOf(executionId);
    const bool written = write();
    // A write refused whole changed nothing, and what refused it stays the failure the page is told of.
    if (written && !keepTaken(executionId, before))
        qWarning() << "Execution" << executionId << "is counted as unsent after rows derived from what it holds";
    return written;
}

bool UnsentExecutions::writeMade(int executionId, const std::function<bool()> &write)
{
    if (NewerServerCopies::standingOf(executionId).kind == NewerServerCopies::Standing::Kind::Reloadable)
        return writeDerived(executionId, write);
    const Standing before = standingOf(executionId);
    // The revision rises with the write, as for the inspector's: a send on its way whose body lacks the value leaves
    // it unsent, and a content an older release left untold is told apart from it.
    const bool written = write();
    if (!written || !before.held)
        return written;
    SqlTransaction transaction;
    if (!execBound(QStringLiteral("UPDATE heldexecution SET revision = %1 WHERE executionId = :id")
                       .arg(currentRevision.arg(QStringLiteral(":of"))),
                   {{QStringLiteral(":id"), executionId}, {QStringLiteral(":of"), executionId}})
        || !transaction.commit())
        qWarning() << "Execution" << executionId << "is no longer held for the inspector after a value made for it";
    return written;
}

QString UnsentExecutions::waitingText(const WaitingWork &work)
{
    switch (work.waiting) {
    case Waiting::ForNetwork:
        return QCoreApplication::translate("UnsentExecutions",
                                           "Не отправлено: отправится само, когда сервер будет доступен");
    case Waiting::ForSend:
        return QCoreApplication::translate("UnsentExecutions",
                                           "Не отправлено: нажмите «Отправить» на экране выполнения задания");
    case Waiting::Refused:
        return QCoreApplication::translate("UnsentExecutions", "Не будет отправлено автоматически: %1")
            .arg(work.reason);
    case Waiting::ForInspector:
        return QCoreApplication::translate("UnsentExecutions", "Не отправлено и само не отправится: %1")
            .arg(work.reason);
    case Waiting::Nothing:
        break;
    }
    return QString();
}

QString UnsentExecutions::closedWithUnsentText(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << QCoreApplication::translate("UnsentExecutions",
                                             "Задание %1 завершено на сервере, но ваши ответы по нему не отправлены. "
                                             "Они сохранены на телефоне, задание осталось в списке.")
                     .arg(name);
    return lines.join(QLatin1Char('\n'));
}

QString UnsentExecutions::newerOverUnsentText(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << QCoreApplication::translate("UnsentExecutions",
                                             "Задание %1: на сервере более новые ответы, принятые после того, как "
                                             "задание было загружено на телефон, а ваши ответы по нему не "
                                             "отправлены. Они сохранены на телефоне и сами не отправятся: откройте "
                                             "задание и нажмите «Отправить», ответы телефона заменят ответы сервера.")
                     .arg(name);
    return lines.join(QLatin1Char('\n'));
}

QString UnsentExecutions::mayBeOwnOverUnsentText(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << QCoreApplication::translate("UnsentExecutions",
                                             "Задание %1: на сервере ответы, принятые после того, как задание было "
                                             "загружено на телефон. Это могут быть ответы, отправленные с этого "
                                             "телефона, когда связь прервалась, а могут быть ответы другого "
                                             "устройства. Ответы телефона сохранены на телефоне и сами не отправятся: "
                                             "откройте задание и нажмите «Отправить», ответы телефона заменят ответы "
                                             "сервера.")
                     .arg(name);
    return lines.join(QLatin1Char('\n'));
}
