/*
 * Reads and writes the task rows of the taskdbitem table. A save goes through writeTaskRows, which
 * picks a key for each task, refuses a key that belongs to another server execution, fills in a
 * missing type and upserts the row; insertTaskRows wraps that in a transaction. Tasks without a
 * server number get a negative local one from autoIdFor, which looks at the rows and execution
 * headers stored so far, so tasks have to be written one at a time and in turn. The reading
 * methods differ in their conditions but all build their results with readTaskRow. The column
 * list, the value list and the row reader describe the same columns and must be changed together.
 */
#include "TaskRowTable.h"

#include "common/constants/TaskKinds.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDaoSql.h"
#include "storage/database/CacheTableStatements.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

using namespace TaskDaoSql;

namespace {

// The order matters: taskRowValues lists its values in the same sequence. A new column needs an
// entry here, a value at the same place there and a line in readTaskRow, and it is overwritten by
// later saves unless it is also put in keptTaskColumns.
const QStringList taskColumns = {
    QStringLiteral("executionId"), QStringLiteral("type"), QStringLiteral("issueTaskId"),
    QStringLiteral("actorId"), QStringLiteral("coordX"), QStringLiteral("coordY"),
    QStringLiteral("markerId"), QStringLiteral("name"), QStringLiteral("address"),
    QStringLiteral("markerColor"), QStringLiteral("markerImage"), QStringLiteral("markerPriority"),
    QStringLiteral("iconColor"), QStringLiteral("research"), QStringLiteral("reservationTime"),
    QStringLiteral("completionTime"), QStringLiteral("deathTime"), QStringLiteral("deathTimeType"),
    QStringLiteral("localCreatedAt"), QStringLiteral("startTime"), QStringLiteral("endTime"),
    QStringLiteral("instruction"), QStringLiteral("state"), QStringLiteral("phone"),
    QStringLiteral("position"), QStringLiteral("isInProgress"), QStringLiteral("plannedStartTime"),
    QStringLiteral("planTime"), QStringLiteral("plannedFinishTime"), QStringLiteral("canCancel"),
    QStringLiteral("distance"), QStringLiteral("cleaningType"), QStringLiteral("backup"),
    QStringLiteral("mediaServerUrl"), QStringLiteral("roomCreated"), QStringLiteral("roomId"),
    QStringLiteral("roomName"), QStringLiteral("roomPin"), QStringLiteral("roomUid"),
    QStringLiteral("roomOrganization"), QStringLiteral("mediaSchedule"),
    QStringLiteral("mediaConnectionType"), QStringLiteral("isDownloadedWithServer"),
    QStringLiteral("sExecutionId"), QStringLiteral("taskType"), QStringLiteral("kind"),
    QStringLiteral("required"), QStringLiteral("canPerform"), QStringLiteral("standardEntityId"),
    QStringLiteral("vaskType"), QStringLiteral("taskSource"), QStringLiteral("docId"),
    QStringLiteral("autoId"),
};

/** Columns a later save of the same task leaves as the first save stored them. */
const QStringList keptTaskColumns = {
    QStringLiteral("executionId"), QStringLiteral("sExecutionId"), QStringLiteral("required"),
    QStringLiteral("canPerform"), QStringLiteral("standardEntityId"), QStringLiteral("vaskType"),
    QStringLiteral("taskSource"), QStringLiteral("docId"), QStringLiteral("autoId"),
};

// Keeps NULL apart from a stored 0, which toLongLong alone would merge; a missing time stays
// missing.
boost::optional<qint64> optionalInt64(const QVariant &value)
{
    if (value.isNull())
        return boost::none;
    return value.toLongLong();
}

// Columns are looked up by name, not by position, so the SELECT * statements do not depend on the
// column order of the table.
TaskDbItem readTaskRow(const QSqlQuery &query)
{
    const auto value = [&query](const char *column) { return ColumnIndexes::value(query, QLatin1String(column)); };

    TaskDbItem row;
    // A row stored without an execution id is known by its local number, so callers still get a
    // usable key. A row with executionId 0 and autoId -2 is returned with executionId -2.
    row.executionId = value("executionId").toInt();
    if (row.executionId == 0)
        row.executionId = value("autoId").toInt();
    row.type = value("type").toString();
    row.issueTaskId = value("issueTaskId").toInt();
    row.actorId = value("actorId").toInt();
    row.coordX = value("coordX").toDouble();
    row.coordY = value("coordY").toDouble();
    row.markerId = value("markerId").toInt();
    row.name = value("name").toString();
    row.address = value("address").toString();
    row.markerColor = value("markerColor").toString();
    row.markerImage = value("markerImage").toString();
    row.markerPriority = value("markerPriority").toInt();
    row.iconColor = value("iconColor").toString();
    row.research = value("research").toBool();
    row.reservationTime = value("reservationTime").toLongLong();
    row.completionTime = value("completionTime").toLongLong();
    row.deathTime = value("deathTime").toLongLong();
    row.deathTimeType = value("deathTimeType").toString();
    row.localCreatedAt = optionalInt64(value("localCreatedAt"));
    row.startTime = value("startTime").toLongLong();
    row.endTime = value("endTime").toLongLong();
    row.instruction = value("instruction").toString();
    row.state = value("state").toInt();
    row.phone = value("phone").toString();
    row.position = value("position").toInt();
    row.isInProgress = value("isInProgress").toBool();
    row.plannedStartTime = optionalInt64(value("plannedStartTime"));
    row.planTime = value("planTime").toLongLong();
    row.plannedFinishTime = optionalInt64(value("plannedFinishTime"));
    row.canCancel = value("canCancel").toBool();
    // Left unset for NULL, so an unknown distance is not taken for a distance of 0.
    const QVariant distance = value("distance");
    if (!distance.isNull())
        row.distance = distance.toDouble();
    row.cleaningType = value("cleaningType").toString();
    row.backup = value("backup").toBool();
    row.mediaServerUrl = value("mediaServerUrl").toString();
    row.roomCreated = value("roomCreated").toString();
    row.roomId = value("roomId").toInt();
    row.roomName = value("roomName").toString();
    row.roomPin = value("roomPin").toInt();
    row.roomUid = value("roomUid").toInt();
    row.roomOrganization = value("roomOrganization").toString();
    row.mediaSchedule = value("mediaSchedule").toInt();
    row.mediaConnectionType = value("mediaConnectionType").toString();
    row.isDownloadedWithServer = value("isDownloadedWithServer").toBool();
    row.sExecutionId = value("sExecutionId").toString();
    row.taskType = value("taskType").toString();
    row.kind = value("kind").toString();
    row.required = value("required").toBool();
    row.canPerform = value("canPerform").toBool();
    row.standardEntityId = value("standardEntityId").toInt();
    row.vaskType = value("vaskType").toString();
    // An absent docId stays unset, distinct from an empty text, and goes back to the table as
    // NULL.
    const QVariant docId = value("docId");
    if (!docId.isNull())
        row.docId = docId.toString();
    row.taskSource = value("taskSource").toString();
    return row;
}

// Key, type and autoId are parameters because writeTaskRows settles them for each row; the task's
// own executionId and type are not used here. The other values come straight from the row, and
// unset optionals become typed NULLs.
QVariantList taskRowValues(const TaskDbItem &row, int key, const QString &type, int autoId)
{
    return {key,
            type,
            row.issueTaskId,
            row.actorId,
            row.coordX,
            row.coordY,
            row.markerId,
            row.name,
            row.address,
            row.markerColor,
            row.markerImage,
            row.markerPriority,
            row.iconColor,
            row.research,
            row.reservationTime,
            row.completionTime,
            row.deathTime,
            row.deathTimeType,
            DaoQueries::optionalOrNull(row.localCreatedAt, QVariant::LongLong),
            row.startTime,
            row.endTime,
            row.instruction,
            row.state,
            row.phone,
            row.position,
            row.isInProgress,
            DaoQueries::optionalOrNull(row.plannedStartTime, QVariant::LongLong),
            row.planTime,
            DaoQueries::optionalOrNull(row.plannedFinishTime, QVariant::LongLong),
            row.canCancel,
            DaoQueries::optionalOrNull(row.distance, QVariant::Double),
            row.cleaningType,
            row.backup,
            row.mediaServerUrl,
            row.roomCreated,
            row.roomId,
            row.roomName,
            row.roomPin,
            row.roomUid,
            row.roomOrganization,
            row.mediaSchedule,
            row.mediaConnectionType,
            row.isDownloadedWithServer,
            row.sExecutionId,
            row.taskType,
            row.kind,
            row.required,
            row.canPerform,
            row.standardEntityId,
            row.vaskType,
            row.taskSource,
            DaoQueries::optionalOrNull(row.docId, QVariant::String),
            autoId};
}

// A failed statement gives an empty list, just as a statement without matches does, so callers
// cannot tell the two apart from the result.
QList<TaskDbItem> readTaskRows(const QString &statement, const QVariantMap &binds, const QString &context)
{
    QList<TaskDbItem> rows;
    QSqlQuery query;
    if (DaoQueries::exec(query, statement, binds, context, selectError)) {
        const ColumnIndexes columns(query);
        while (query.next())
            rows.append(readTaskRow(query));
    }
    return rows;
}

// Only logs. Both no row and several rows trigger it, and the caller still returns whatever was
// read.
void warnUnlessOne(const QList<TaskDbItem> &rows)
{
    if (rows.size() != 1)
        qWarning().noquote() << "SELECT ERROR: We expect 1 object, got: " << rows.size();
}

} // namespace

// True means that each given task was written and committed. If some task was skipped for its key,
// the others are still committed but the result is false, so false does not mean that nothing was
// stored.
bool TaskRowTable::insertTaskRows(const QList<TaskDbItem> &tasks, bool replace)
{
    SqlTransaction transaction;
    QList<QPair<int, int>> written;
    // The commit is reached only when writeTaskRows got through the whole list; an SQL error on
    // any row leaves the transaction uncommitted.
    const bool stored = writeTaskRows(tasks, replace, written) && transaction.commit();
    return stored && written.size() == tasks.size();
}

// Looks in two places, since a number may be taken by a task row or by an execution header. A
// query that fails counts as finding nothing, so the answer is then false.
bool TaskRowTable::isKeyOfAnotherExecution(int key, const QString &sExecutionId)
{
    // A task row or a header under this number for another server execution ("-" is an ordinary one).
    QSqlQuery query;
    // IFNULL turns a missing stored id into an empty text, because a comparison with NULL is never
    // true in SQL and such a row would go unnoticed.
    query.prepare(QStringLiteral("SELECT 1 FROM taskdbitem WHERE executionId=:key "
                                 "AND IFNULL(sExecutionId, '')<>:sExecutionId"));
    query.bindValue(QStringLiteral(":key"), key);
    // A null QString would be bound as NULL and make the comparison fail for every row, so it is
    // swapped for an empty but non-null text.
    query.bindValue(QStringLiteral(":sExecutionId"), sExecutionId.isNull() ? QString(QLatin1String("")) : sExecutionId);
    if (query.exec() && query.next())
        return true;
    QSqlQuery header;
    header.prepare(QStringLiteral("SELECT 1 FROM executiondata WHERE id=:key AND sId<>:sId"));
    header.bindValue(QStringLiteral(":key"), key);
    // Headers are compared with "-" when the task has no server execution id, whereas the task
    // table is compared with an empty text. A header whose sId is "-" is therefore no conflict for
    // such a task.
    header.bindValue(QStringLiteral(":sId"), sExecutionId.isEmpty() ? QStringLiteral("-") : sExecutionId);
    // A missing header table holds no number.
    return header.exec() && header.next();
}

// Appends to written a pair of the task's index in the input and the key it was stored under.
// Skipped tasks have no pair, so the indexes may have gaps and callers must use them instead of
// the position in written. The method opens no transaction itself; rows written before an error
// are for the caller to commit or not.
bool TaskRowTable::writeTaskRows(const QList<TaskDbItem> &tasks, bool replace, QList<QPair<int, int>> &written)
{
    QSqlQuery query;
    // Run before the upsert is prepared, because preparing fails when the table does not exist.
    query.exec(CacheTableStatements::taskdbitem);

    QStringList updates;
    // Builds assignments such as type=excluded.type, where excluded is the row that was to be
    // inserted. Columns in keptTaskColumns get no assignment and so keep their stored value on a
    // conflict.
    for (const QString &column : taskColumns) {
        if (!keptTaskColumns.contains(column))
            updates.append(column + QStringLiteral("=excluded.") + column);
    }
    const QString statement = DaoQueries::insertStatement(
        replace, QStringLiteral("taskdbitem"), taskColumns,
        QStringLiteral("ON CONFLICT(executionId) DO UPDATE SET ") + updates.join(QStringLiteral(", "))
            + QStringLiteral(" ;"));
    const QString context = QStringLiteral("Inserting tasks");
    const QString errorPrefix = QStringLiteral("INSERT INTO taskdbitem ERROR:");
    // Prepared once and executed again for each task with new values; the lookups inside the loop
    // use queries of their own so that this one stays prepared.
    if (!query.prepare(statement)) {
        DaoQueries::logFailure(context, errorPrefix, query);
        return false;
    }

    for (int index = 0; index < tasks.size(); ++index) {
        const TaskDbItem &task = tasks.at(index);
        // A task the server numbered takes no local number: it would only use up the local range.
        const bool local = task.executionId == 0 || !task.sExecutionId.isEmpty();
        // A task with a server execution id gets a local number even when it also has an
        // executionId. With 42 and "abc" the row has key 42 and a local autoId; with 42 and no
        // text id, autoId is 0; with 0, the local number becomes the key.
        const int autoId = local ? autoIdFor(task.sExecutionId, task.standardEntityId) : 0;
        const int key = task.executionId != 0 ? task.executionId : autoId;
        // Checked before the upsert, since a conflict on executionId would otherwise overwrite the
        // other execution's row with this task's data.
        if (isKeyOfAnotherExecution(key, task.sExecutionId)) {
            qWarning() << "Task" << task.sExecutionId << "not saved: execution" << key
                       << "belongs to another server execution";
            // One refused task does not stop the rest; only its pair in written is missing.
            continue;
        }

        QString type = task.type;
        // The type is among the columns the upsert overwrites, so an empty one would erase the
        // stored type. The stored type is looked up by server execution id and standard entity,
        // and a task that has no stored row starts as a new task.
        if (type.isEmpty()) {
            QSqlQuery stored;
            stored.prepare(QStringLiteral("SELECT type FROM taskdbitem WHERE sExecutionId=:sExecutionId "
                                          "AND standardEntityId=:standardEntityId"));
            stored.bindValue(QStringLiteral(":sExecutionId"), task.sExecutionId);
            stored.bindValue(QStringLiteral(":standardEntityId"), task.standardEntityId);
            type = stored.exec() && stored.next() ? stored.value(0).toString() : TaskListKinds::newTask;
        }

        const QVariantList values = taskRowValues(task, key, type, autoId);
        bindColumns(query, taskColumns, values);
        // An SQL error ends the whole run, unlike a refused key, which skips just one task.
        if (!query.exec()) {
            DaoQueries::logFailure(context, errorPrefix, query);
            return false;
        }
        written.append(qMakePair(index, key));
    }
    return true;
}

// Gives the number already stored for the same server execution id and standard entity, so a
// repeated save keeps its local number; otherwise it gives one below the lowest in use. Nothing is
// reserved: the number counts as taken only once the row is written. Two new local tasks saved in
// turn into empty tables therefore get -2 and -3.
int TaskRowTable::autoIdFor(const QString &sExecutionId, int standardEntityId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT autoId FROM taskdbitem WHERE sExecutionId=:sExecutionId "
                                 "AND standardEntityId=:standardEntityId"));
    query.bindValue(QStringLiteral(":sExecutionId"), sExecutionId);
    query.bindValue(QStringLiteral(":standardEntityId"), standardEntityId);
    if (query.exec() && query.next())
        return query.value(0).toInt();
    // Server execution ids are positive and grow: a local number taken from their range would
    // become a server task's id one day. Local numbers count down from -2 (-1 stands for "none"
    // in several callers), below every number a task row or an execution header holds.
    int lowest = -1;
    // The inner MIN calls are aggregates and give NULL on an empty table, and the outer
    // two-argument MIN gives NULL if either side is NULL, hence IFNULL on both. A positive minimum
    // has no effect, as lowest starts at -1.
    if (query.exec(QStringLiteral("SELECT MIN(IFNULL(MIN(autoId), 0), IFNULL(MIN(executionId), 0)) FROM taskdbitem"))
        && query.next())
        lowest = std::min(lowest, query.value(0).toInt());
    // Headers may hold numbers that no task row has. If the lowest task number is -4 and the
    // lowest header id is -7, the result is -8. A query that fails leaves lowest as it was.
    QSqlQuery headers;
    if (headers.exec(QStringLiteral("SELECT IFNULL(MIN(id), 0) FROM executiondata")) && headers.next())
        lowest = std::min(lowest, headers.value(0).toInt());
    return lowest - 1;
}

// Matches the executionId column, under which writeTaskRows stores local keys as well, so negative
// numbers are found too.
QList<TaskDbItem> TaskRowTable::taskByExecutionId(int executionId)
{
    const QList<TaskDbItem> rows =
        readTaskRows(QStringLiteral("SELECT * FROM taskdbitem WHERE executionId=:executionId"),
                     {{QStringLiteral("executionId"), executionId}},
                     QStringLiteral("Select taskdbitem task with executionId: %1").arg(executionId));
    warnUnlessOne(rows);
    return rows;
}

// Both values are needed to name one task: the same server execution id may be stored with
// different standard entities, and autoIdFor looks rows up by the same pair.
QList<TaskDbItem> TaskRowTable::taskBySExecutionId(const QString &sExecutionId, int standardEntityId)
{
    const QList<TaskDbItem> rows = readTaskRows(
        QStringLiteral("SELECT * FROM taskdbitem WHERE sExecutionId=:sExecutionId "
                       "AND standardEntityId=:standardEntityId"),
        {{QStringLiteral("sExecutionId"), sExecutionId},
         {QStringLiteral("standardEntityId"), standardEntityId}},
        QStringLiteral("Select taskdbitem task with sExecutionId: ") + sExecutionId);
    warnUnlessOne(rows);
    return rows;
}

QList<TaskDbItem> TaskRowTable::tasksByTypes(const QStringList &types)
{
    QVariantList words;
    for (const QString &type : types)
        words.append(type);
    // Keeps the IN list from being empty when no types are given. The text is empty but not null,
    // so it is bound as a text and not as NULL.
    if (words.isEmpty())
        words.append(QString(QLatin1String("")));

    // The task lists, the map and the planning list show the inspector's own tasks.
    QList<TaskDbItem> rows;
    // The statement stops at the open bracket and the words are passed separately from the named
    // binds. The alias task is part of the statement, and the type condition relies on it.
    DaoQueries::selectIn(QStringLiteral("SELECT * FROM taskdbitem task WHERE ") + TaskDaoSql::ownTaskCondition()
                             + QStringLiteral(" AND task.type IN ("),
                         TaskDaoSql::ownTaskBinds(), words,
                         QStringLiteral("Reading tasks from local DB"),
                           [&rows](const QSqlQuery &query) { rows.append(readTaskRow(query)); });
    return rows;
}

// Not limited to the inspector's own tasks, unlike tasksByTypes. A row whose type is NULL is left
// out, because != with NULL is not true in SQL.
QList<TaskDbItem> TaskRowTable::tasksExceptTypes(const QString &firstType, const QString &secondType)
{
    return readTaskRows(
        QStringLiteral("SELECT * FROM taskdbitem WHERE type!=:firstType AND type!=:secondType"),
        {{QStringLiteral("firstType"), firstType}, {QStringLiteral("secondType"), secondType}},
        QStringLiteral("Select taskdbitem task not with this type: %1,%2").arg(firstType, secondType));
}

// Filters on two different columns: taskType has to be "button", while type, the list the task
// belongs to, must not be the executed one. Like tasksExceptTypes, it applies no own-task
// condition.
QList<TaskDbItem> TaskRowTable::buttonTasks()
{
    return readTaskRows(
        QStringLiteral("SELECT * FROM taskdbitem WHERE taskType = :taskType AND type != :type"),
        {{QStringLiteral("taskType"), QStringLiteral("button")},
         {QStringLiteral("type"), TaskListKinds::executed}},
        QStringLiteral("Select taskdbitem task with taskType = 'button'"));
}
