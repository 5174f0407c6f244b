#include "NewerServerCopies.h"

#include "storage/dao/SqlTransaction.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/Migration_NewerServerCopies.h"
#include "storage/database/Migration_NewerServerCopyFiles.h"
#include "storage/database/Migration_NewerServerCopyInstances.h"
#include "storage/database/UnsentExecutions.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>

namespace {

// The revision an execution has now; 0 for one never written to.
const QString currentRevision =
    QStringLiteral("COALESCE((SELECT revision FROM executionrevision WHERE executionId = :of), 0)");

bool execBound(QSqlQuery &query, const QString &statement, const QVariantMap &values)
{
    query.prepare(statement);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (query.exec())
        return true;
    qWarning().noquote() << "The newer server copies could not be written or read:" << query.lastError().text();
    return false;
}

bool execBound(const QString &statement, const QVariantMap &values)
{
    QSqlQuery query;
    return execBound(query, statement, values);
}

// A schema an update has not reached yet (a start without space left it so) has no tables to record in: nothing
// is known newer there, and nothing is to be forgotten.
bool isSchemaBehind()
{
    return MigrationManager::currentVersion() < Migration_NewerServerCopies().version();
}

// Before the update that records files taken out, a Send joins a files answer whole, as it did.
bool recordsFiles()
{
    return MigrationManager::currentVersion() >= Migration_NewerServerCopyFiles().version();
}

// Before the update that records instances added and removed, such a write makes a Send send the phone's answers.
bool recordsInstances()
{
    return MigrationManager::currentVersion() >= Migration_NewerServerCopyInstances().version();
}

// The execution's revision follows a write made at revisionBefore, provided every write since it was found newer was
// one followed so; followed says whether it did.
bool advanced(int executionId, qint64 revisionBefore, bool *followed)
{
    QSqlQuery query;
    if (!execBound(query,
                   QStringLiteral("UPDATE newerservercopy SET revision = %1 WHERE executionId = :id "
                                  "AND revision = :before")
                       .arg(currentRevision),
                   {{QStringLiteral(":id"), executionId},
                    {QStringLiteral(":of"), executionId},
                    {QStringLiteral(":before"), revisionBefore}}))
        return false;
    *followed = query.numRowsAffected() > 0;
    return true;
}

// A place below 1 for the record of an instance removed, that none of the chain's records holds.
boost::optional<int> placeBelowOne(int executionId, int chainId)
{
    QSqlQuery query;
    if (!execBound(query,
                   QStringLiteral("SELECT MIN(0, COALESCE(MIN(answeredPosition), 0)) - 1 FROM newerservercopyinstance "
                                  "WHERE executionId = :id AND chainId = :chain"),
                   {{QStringLiteral(":id"), executionId}, {QStringLiteral(":chain"), chainId}})
        || !query.next())
        return boost::none;
    return query.value(0).toInt();
}

// Records of instances removed that were kept at their place (as an earlier release did) make way for the instances
// given it: each goes to a place of its own below 1.
bool removedMadeWay(int executionId, int chainId)
{
    const QVariantMap chain{{QStringLiteral(":id"), executionId}, {QStringLiteral(":chain"), chainId}};
    QSqlQuery removed;
    if (!execBound(removed,
                   QStringLiteral("SELECT answeredPosition FROM newerservercopyinstance WHERE executionId = :id "
                                  "AND chainId = :chain AND added = 0 AND answeredPosition > 0"),
                   chain))
        return false;
    QList<int> places;
    while (removed.next())
        places << removed.value(0).toInt();
    for (const int place : qAsConst(places)) {
        const boost::optional<int> own = placeBelowOne(executionId, chainId);
        QVariantMap values = chain;
        values.insert(QStringLiteral(":from"), place);
        values.insert(QStringLiteral(":to"), own.value_or(0));
        if (!own
            || !execBound(QStringLiteral("UPDATE newerservercopyinstance SET answeredPosition = :to WHERE executionId = "
                                         ":id AND chainId = :chain AND answeredPosition = :from"),
                          values))
            return false;
    }
    return true;
}

// The records at the places of the chain's instances a write moved follow them, in the order of the moves: the page's
// saves in them, those added, and those of managers inside them.
bool movedRecords(int executionId, int chainId, const QList<QPair<int, int>> &moved)
{
    for (const QPair<int, int> &move : moved) {
        const QVariantMap values{{QStringLiteral(":id"), executionId},
                                 {QStringLiteral(":chain"), chainId},
                                 {QStringLiteral(":from"), move.first},
                                 {QStringLiteral(":to"), move.second}};
        if (!execBound(QStringLiteral("UPDATE newerservercopyinstance SET answeredPosition = :to WHERE executionId = :id "
                                      "AND chainId = :chain AND answeredPosition = :from"),
                       values)
            || !execBound(QStringLiteral("UPDATE newerservercopyinstance SET managerPosition = :to WHERE executionId = "
                                         ":id AND managerChainId = :chain AND managerPosition = :from"),
                          values)
            || !execBound(QStringLiteral("UPDATE newerservercopyanswer SET answeredPosition = :to WHERE executionId = :id "
                                         "AND chainId = :chain AND answeredPosition = :from"),
                          values))
            return false;
    }
    return true;
}

// The file record of the id replaces the one of the opposite id: a document added is recorded by its id negated, one
// taken out by its id, and taken out after it was added it is no more than never added.
bool fileRecorded(const ComponentIdItem &key, int recorded, int replaced)
{
    QSqlQuery dropped;
    if (!execBound(dropped,
                   QStringLiteral("DELETE FROM newerservercopyfile WHERE executionId = :id AND componentId = :component "
                                  "AND serverId = :replaced"),
                   {{QStringLiteral(":id"), key.executionId},
                    {QStringLiteral(":component"), key.componentId},
                    {QStringLiteral(":replaced"), replaced}}))
        return false;
    if (recorded > 0 && dropped.numRowsAffected() > 0)
        return true;
    return execBound(QStringLiteral("INSERT OR IGNORE INTO newerservercopyfile (executionId, componentId, serverId) "
                                    "VALUES (:id, :component, :file)"),
                     {{QStringLiteral(":id"), key.executionId},
                      {QStringLiteral(":component"), key.componentId},
                      {QStringLiteral(":file"), recorded}});
}

} // namespace

bool NewerServerCopies::recordListedNewer(const QList<int> &executionIds)
{
    if (executionIds.isEmpty() || isSchemaBehind())
        return true;
    SqlTransaction transaction;
    for (const int executionId : executionIds) {
        // Where the phone holds unsent work its rows stay whatever the server holds: nothing to load again.
        if (UnsentExecutions::holdsUnsent(executionId))
            continue;
        if (!execBound(QStringLiteral("INSERT OR IGNORE INTO newerservercopy (executionId, revision) "
                                      "SELECT id, %1 FROM executiondata WHERE id = :id LIMIT 1")
                           .arg(currentRevision),
                       {{QStringLiteral(":id"), executionId}, {QStringLiteral(":of"), executionId}}))
            return false;
    }
    return transaction.commit();
}

bool NewerServerCopies::recordNewerOverUnsent(int executionId)
{
    if (isSchemaBehind())
        return true;
    // No revision is below 0: the phone's writes since are never taken for the page's saves alone.
    SqlTransaction transaction;
    const QVariantMap id{{QStringLiteral(":id"), executionId}};
    return execBound(QStringLiteral("DELETE FROM newerservercopyanswer WHERE executionId = :id"), id)
        && (!recordsInstances()
            || execBound(QStringLiteral("DELETE FROM newerservercopyinstance WHERE executionId = :id"), id))
        && execBound(QStringLiteral("INSERT INTO newerservercopy (executionId, revision) VALUES (:id, -1) "
                                    "ON CONFLICT(executionId) DO UPDATE SET revision = -1"),
                     id)
        && transaction.commit();
}

bool NewerServerCopies::followSave(const ComponentIdItem &key, qint64 revisionBefore)
{
    return followFiles(key, revisionBefore, {}, {});
}

bool NewerServerCopies::followFiles(const ComponentIdItem &key, qint64 revisionBefore, const QList<int> &removed,
                                    const QList<int> &added)
{
    if (isSchemaBehind())
        return true;
    SqlTransaction transaction;
    bool followed = false;
    if (!advanced(key.executionId, revisionBefore, &followed))
        return false;
    // Not found newer, or written to otherwise since: nothing of the page's to keep apart.
    if (!followed)
        return true;
    if (recordsFiles()) {
        // The server's ids are above 0: a record below it is a document added.
        for (const int serverId : removed) {
            if (serverId > 0 && !fileRecorded(key, serverId, -serverId))
                return false;
        }
        for (const int serverId : added) {
            if (serverId > 0 && !fileRecorded(key, -serverId, serverId))
                return false;
        }
    }
    return execBound(QStringLiteral("INSERT OR IGNORE INTO newerservercopyanswer (executionId, componentId, chainId, "
                                    "answeredPosition, questionId) VALUES (:id, :component, :chain, :position, "
                                    ":question)"),
                     {{QStringLiteral(":id"), key.executionId},
                      {QStringLiteral(":component"), key.componentId},
                      {QStringLiteral(":chain"), key.chainId},
                      {QStringLiteral(":position"), key.answeredPosition},
                      {QStringLiteral(":question"), key.questionId}})
        && transaction.commit();
}

bool NewerServerCopies::followInstance(const Instance &instance, qint64 revisionBefore)
{
    // Not recorded, the write counts as one made otherwise: the execution's revision is left behind.
    if (isSchemaBehind() || !recordsInstances())
        return true;
    const int executionId = instance.manager.executionId;
    const QVariantMap place{{QStringLiteral(":id"), executionId},
                            {QStringLiteral(":chain"), instance.chainId},
                            {QStringLiteral(":position"), instance.answeredPosition}};
    SqlTransaction transaction;
    QSqlQuery addedHere;
    if (!execBound(addedHere,
                   QStringLiteral("SELECT 1 FROM newerservercopyinstance WHERE executionId = :id AND chainId = :chain "
                                  "AND answeredPosition = :position AND added = 1"),
                   place))
        return false;
    const bool wasAdded = addedHere.next();
    // One removed that names nothing on the server's copy cannot be taken out of it.
    if (!instance.added && !wasAdded && instance.uuids.isEmpty())
        return true;
    bool followed = false;
    if (!advanced(executionId, revisionBefore, &followed))
        return false;
    if (!followed)
        return true;
    if (!removedMadeWay(executionId, instance.chainId))
        return false;
    // Removed after it was added here, the instance is no more than never added: the server never held it.
    if (!instance.added && wasAdded)
        return execBound(QStringLiteral("DELETE FROM newerservercopyinstance WHERE executionId = :id "
                                        "AND chainId = :chain AND answeredPosition = :position"),
                         place)
            && movedRecords(executionId, instance.chainId, instance.moved) && transaction.commit();
    QVariantMap values = place;
    // The place of one removed is given to the instances after it.
    if (!instance.added) {
        const boost::optional<int> own = placeBelowOne(executionId, instance.chainId);
        if (!own)
            return false;
        values.insert(QStringLiteral(":position"), *own);
    }
    values.insert(QStringLiteral(":manager"), instance.manager.componentId);
    values.insert(QStringLiteral(":managerChain"), instance.manager.chainId);
    values.insert(QStringLiteral(":managerPosition"), instance.manager.answeredPosition);
    values.insert(QStringLiteral(":managerQuestion"), instance.manager.questionId);
    values.insert(QStringLiteral(":added"), instance.added ? 1 : 0);
    // Never NULL: one added names no uuid.
    values.insert(QStringLiteral(":uuids"),
                  instance.uuids.isEmpty() ? QStringLiteral("") : instance.uuids.join(QLatin1Char(' ')));
    return execBound(QStringLiteral("INSERT OR REPLACE INTO newerservercopyinstance (executionId, chainId, "
                                    "answeredPosition, managerId, managerChainId, managerPosition, managerQuestionId, "
                                    "added, uuids) VALUES (:id, :chain, :position, :manager, :managerChain, "
                                    ":managerPosition, :managerQuestion, :added, :uuids)"),
                     values)
        && movedRecords(executionId, instance.chainId, instance.moved) && transaction.commit();
}

NewerServerCopies::Standing NewerServerCopies::standingOf(int executionId)
{
    Standing standing;
    if (isSchemaBehind())
        return standing;
    QSqlQuery query;
    if (!execBound(query,
                   QStringLiteral("SELECT revision = %1, revision FROM newerservercopy WHERE executionId = :id")
                       .arg(currentRevision),
                   {{QStringLiteral(":id"), executionId}, {QStringLiteral(":of"), executionId}})) {
        standing.kind = Standing::Kind::Blocked;
        return standing;
    }
    if (!query.next())
        return standing;
    if (!query.value(0).toBool()) {
        standing.kind = Standing::Kind::Blocked;
        standing.overUnsent = query.value(1).toLongLong() < 0;
        return standing;
    }
    QSqlQuery answers;
    if (!execBound(answers,
                   QStringLiteral("SELECT componentId, chainId, answeredPosition, questionId FROM newerservercopyanswer "
                                  "WHERE executionId = :id ORDER BY chainId, answeredPosition, questionId, componentId"),
                   {{QStringLiteral(":id"), executionId}})) {
        standing.kind = Standing::Kind::Blocked;
        return standing;
    }
    while (answers.next()) {
        standing.pageAnswers.append(ComponentIdItem(answers.value(0).toInt(), answers.value(1).toInt(),
                                                    answers.value(2).toInt(), answers.value(3).toInt(), executionId));
    }
    QSqlQuery files;
    if (recordsFiles()
        && !execBound(files,
                      QStringLiteral("SELECT componentId, serverId FROM newerservercopyfile WHERE executionId = :id"),
                      {{QStringLiteral(":id"), executionId}})) {
        standing.pageAnswers.clear();
        standing.kind = Standing::Kind::Blocked;
        return standing;
    }
    while (files.isActive() && files.next()) {
        const int serverId = files.value(1).toInt();
        if (serverId < 0)
            standing.addedDocuments[files.value(0).toInt()].insert(-serverId);
        else
            standing.removedFiles[files.value(0).toInt()].insert(serverId);
    }
    QSqlQuery instances;
    if (recordsInstances()
        && !execBound(instances,
                      QStringLiteral("SELECT chainId, answeredPosition, managerId, managerChainId, managerPosition, "
                                     "managerQuestionId, added, uuids FROM newerservercopyinstance "
                                     "WHERE executionId = :id ORDER BY chainId, answeredPosition"),
                      {{QStringLiteral(":id"), executionId}})) {
        standing.pageAnswers.clear();
        standing.removedFiles.clear();
        standing.addedDocuments.clear();
        standing.kind = Standing::Kind::Blocked;
        return standing;
    }
    while (instances.isActive() && instances.next()) {
        Instance instance;
        instance.chainId = instances.value(0).toInt();
        instance.answeredPosition = instances.value(1).toInt();
        instance.manager = ComponentIdItem(instances.value(2).toInt(), instances.value(3).toInt(),
                                           instances.value(4).toInt(), instances.value(5).toInt(), executionId);
        instance.added = instances.value(6).toBool();
        instance.uuids = instances.value(7).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        standing.instances.append(instance);
    }
    standing.kind = Standing::Kind::Reloadable;
    return standing;
}

boost::optional<bool> NewerServerCopies::isRecorded(int executionId)
{
    if (isSchemaBehind())
        return false;
    QSqlQuery query;
    if (!execBound(query, QStringLiteral("SELECT COUNT(*) FROM newerservercopy WHERE executionId = :id"),
                   {{QStringLiteral(":id"), executionId}})
        || !query.next())
        return boost::none;
    return query.value(0).toLongLong() > 0;
}

bool NewerServerCopies::forget(int executionId)
{
    if (isSchemaBehind())
        return true;
    SqlTransaction transaction;
    const QVariantMap id{{QStringLiteral(":id"), executionId}};
    return execBound(QStringLiteral("DELETE FROM newerservercopyanswer WHERE executionId = :id"), id)
        && (!recordsFiles() || execBound(QStringLiteral("DELETE FROM newerservercopyfile WHERE executionId = :id"), id))
        && (!recordsInstances()
            || execBound(QStringLiteral("DELETE FROM newerservercopyinstance WHERE executionId = :id"), id))
        && execBound(QStringLiteral("DELETE FROM newerservercopy WHERE executionId = :id"), id)
        && transaction.commit();
}
