/*
 * Stores and reads execution headers in executiondata and the queued notice of an execution in
 * queuednoticedata. An ExecutionData becomes a map of column names to values on the way in and is
 * rebuilt from the query row on the way out, so both conversions have to name the same columns. A
 * header is identified by its local id together with its server id, with "-" filling in for an
 * empty server id. Saving a header that already exists leaves its ready-to-send columns alone;
 * these are changed by a separate update.
 */
#include "ExecutionHeaderTable.h"

#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

// The header of an execution without a server id is stored under this one.
const QString noServerId = QStringLiteral("-");

// The keys are the column names, and saveExecution also builds its update clause from them. An
// empty sId is written as "-", and executionFromRow does not turn it back, so an execution saved
// without a server id is read with sId "-". Saving that one again keeps "-" and meets the same
// header.
QVariantMap executionRow(const ExecutionData &execution)
{
    return binds({
        {"id", execution.id},
        {"issueTaskId", execution.issueTaskId},
        {"stageId", execution.stageId},
        {"projectId", execution.projectId},
        {"actorId", execution.actorId},
        {"firstChainId", execution.firstChainId},
        {"firstAnsweredChainId", execution.firstAnsweredChainId},
        {"isStale", execution.isStale},
        {"isReadyToSend", execution.isReadyToSend},
        {"backup", execution.backup},
        {"sId", execution.sId.isEmpty() ? noServerId : execution.sId},
        {"status", execution.status},
        {"createdAt", execution.createdAt},
        {"sActorId", execution.sActorId},
        {"sProjectId", execution.sProjectId},
        {"completedAt", execution.completedAt},
        {"rollbackable", execution.rollbackable},
        {"isCanCancel", execution.isCanCancel},
        {"standardEntityId", execution.standardEntityId},
        {"isReadyToSendAt", optionalOrNull(execution.isReadyToSendAt, QVariant::LongLong)},
    });
}

// The constructor takes its arguments by position, and many neighbours share a type, so two
// swapped ids would still compile. The order is not that of executionRow: here sId comes before
// backup. completedAt and isReadyToSendAt are read as 64-bit numbers.
ExecutionData executionFromRow(const QSqlQuery &query)
{
    return ExecutionData(intOf(query, "id"), intOf(query, "issueTaskId"), intOf(query, "stageId"),
                         intOf(query, "projectId"), intOf(query, "actorId"), intOf(query, "firstChainId"),
                         intOf(query, "firstAnsweredChainId"), boolOf(query, "isStale"),
                         boolOf(query, "isReadyToSend"), textOf(query, "sId"), boolOf(query, "backup"),
                         textOf(query, "status"), textOf(query, "createdAt"), textOf(query, "sActorId"),
                         textOf(query, "sProjectId"), int64Of(query, "completedAt"), boolOf(query, "rollbackable"),
                         boolOf(query, "isCanCancel"), intOf(query, "standardEntityId"),
                         optionalOf<qint64>(query, "isReadyToSendAt"));
}

// The table name is spelled out again in saveExecution and updateExecutionReadyToSend, so a rename
// has to reach all of them.
const TableReader<ExecutionData> executions{QStringLiteral("executiondata"),
                                            QStringLiteral("Reading ExecutionData from local DB"), executionFromRow};

} // namespace

bool ExecutionHeaderTable::saveExecution(const ExecutionData &execution, bool replace)
{
    // Content received again must not take an execution out of the sending queue: only
    // updateExecutionReadyToSend changes the ready-to-send columns of a stored header.
    QStringList assignments;
    // A default-constructed execution serves only to obtain the column names. A column added to
    // executionRow therefore joins the update without a change here.
    for (const QString &column : executionRow(ExecutionData()).keys()) {
        // id and sId are the conflict key and already equal in both rows. Of the 20 columns 16
        // remain, each giving a piece such as status=excluded.status, where excluded is the row
        // that could not be inserted.
        if (column != QLatin1String("id") && column != QLatin1String("sId") && column != QLatin1String("isReadyToSend")
            && column != QLatin1String("isReadyToSendAt"))
            assignments.append(column + QStringLiteral("=excluded.") + column);
    }
    // The conflict clause needs a unique key over exactly id and sId in the table. The same id
    // with another sId is no conflict and becomes a second header. A new header takes its
    // ready-to-send values from the given execution.
    return insertRecords(ExecutionTableStatements::executiondata, replace, QStringLiteral("executiondata"),
                  QList<ExecutionData>{execution}, executionRow, QStringLiteral("Inserting executiondata"),
                  QStringLiteral("ON CONFLICT(id, sId) DO UPDATE SET ") + assignments.join(QStringLiteral(", "))
                      + QStringLiteral(" ;"));
}

bool ExecutionHeaderTable::updateExecutionReadyToSend(const ExecutionData &execution)
{
    // The condition names the id alone, so headers that share the id but differ in sId are marked
    // together.
    return change(QStringLiteral("UPDATE executiondata SET isReadyToSend=:isReadyToSend , "
                          "isReadyToSendAt=:isReadyToSendAt WHERE id=:id;"),
           binds({{"isReadyToSend", execution.isReadyToSend},
                  {"isReadyToSendAt", optionalOrNull(execution.isReadyToSendAt, QVariant::LongLong)},
                  {"id", execution.id}}),
           QStringLiteral("Update execution"), QStringLiteral("UPDATE:"));
}
QList<ExecutionData> ExecutionHeaderTable::getExecutionsById(int executionId) const
{
    return executions.where(QStringLiteral("id=:executionId"), binds({{"executionId", executionId}}));
}

// The server id is compared as given. Headers saved without one carry "-", so that is the text to
// pass for them, not an empty one.
QList<ExecutionData> ExecutionHeaderTable::getExecutionsBySIdAndStandardEntity(const QString &sExecutionId,
                                                                               int standardEntityId) const
{
    return executions.where(QStringLiteral("sId=:sExecutionId AND standardEntityId=:standardEntityId"),
                            binds({{"sExecutionId", sExecutionId}, {"standardEntityId", standardEntityId}}));
}

QList<ExecutionData> ExecutionHeaderTable::getExecutionsReadyToSend() const
{
    return executions.where(QStringLiteral("isReadyToSend=true"), {});
}
bool ExecutionHeaderTable::saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId)
{
    // Both queries here run on Qt's default database connection, which must be open. The result of
    // the create statement is not checked, because without the table the insert that follows fails
    // and its result is returned.
    QSqlQuery create;
    create.exec(ExecutionTableStatements::queuednoticedata);
    return change(QStringLiteral("INSERT OR REPLACE INTO queuednoticedata (executionId, noticeKey, submissionId) "
                                 "VALUES (:executionId, :noticeKey, :submissionId)"),
                  binds({{"executionId", executionId}, {"noticeKey", noticeKey}, {"submissionId", submissionId}}),
                  QStringLiteral("Saving the queued notice of execution %1").arg(executionId),
                  QStringLiteral("INSERT ERROR:"));
}

boost::optional<QPair<QString, QString>> ExecutionHeaderTable::queuedNotice(int executionId) const
{
    QSqlQuery query;
    // Nothing creates the table on this path. Before the first saveQueuedNotice it may not exist;
    // the query then fails and the answer is none.
    query.prepare(QStringLiteral("SELECT noticeKey, submissionId FROM queuednoticedata WHERE executionId=:executionId"));
    query.bindValue(QStringLiteral(":executionId"), executionId);
    // A fresh result stands before its first row, so next() has to succeed before value() can be
    // read. A failed query and an absent row give the same answer.
    if (!query.exec() || !query.next())
        return boost::none;
    return qMakePair(query.value(0).toString(), query.value(1).toString());
}

bool ExecutionHeaderTable::isExecutionOfAnotherServerId(int executionId, const QString &sExecutionId) const
{
    // Applies the same substitution as executionRow, otherwise an empty id would differ from the
    // stored "-" of its own header.
    const QString sId = sExecutionId.isEmpty() ? noServerId : sExecutionId;
    // One differing header is enough. With "-" stored under id 5, asking for "abc" gives true and
    // asking for an empty id gives false. With both "-" and "abc" stored, either question gives
    // true. Without headers the answer is false.
    for (const ExecutionData &header : getExecutionsById(executionId)) {
        if (header.sId != sId)
            return true;
    }
    return false;
}
