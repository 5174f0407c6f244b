#include "TaskDao.h"

#include "common/constants/FilterKeys.h"
#include "common/constants/TaskKinds.h"
#include "common/utils/SqlUtils.h"
#include "storage/dao/ActivityRowMappers.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/CacheTableStatements.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <functional>

namespace {

const QString insertError = QStringLiteral("INSERT ERROR:");
const QString insertIntoError = QStringLiteral("INSERT INTO ERROR:");
const QString selectError = QStringLiteral("SELECT ERROR:");
const QString deleteError = QStringLiteral("DELETE ERROR:");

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

boost::optional<qint64> optionalInt64(const QVariant &value)
{
    if (value.isNull())
        return boost::none;
    return value.toLongLong();
}

/**
 * Writes the rows of one child table: its CREATE statement, then one INSERT per row until the
 * first failure. A row for which skip is true is not written.
 */
template<typename Row>
void writeChildRows(const QString &createStatement, const QString &table, const QStringList &columns,
                    bool replace, const QList<Row> &rows,
                    const std::function<QVariantList(const Row &)> &values, const QString &context,
                    const std::function<bool(const Row &)> &skip = {})
{
    QSqlQuery query;
    query.exec(createStatement);
    if (!query.prepare(DaoQueries::insertStatement(replace, table, columns))) {
        DaoQueries::logFailure(context, insertError, query);
        return;
    }
    for (const Row &row : rows) {
        if (skip && skip(row))
            continue;
        const QVariantList rowValues = values(row);
        for (int i = 0; i < columns.size(); ++i)
            query.bindValue(QLatin1Char(':') + columns.at(i), rowValues.value(i));
        if (!query.exec()) {
            DaoQueries::logFailure(context, insertError, query);
            return;
        }
    }
}

TaskDbItem readTaskRow(const QSqlQuery &query)
{
    const auto value = [&query](const char *column) { return ColumnIndexes::value(query, QLatin1String(column)); };

    TaskDbItem row;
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
    const QVariant docId = value("docId");
    if (!docId.isNull())
        row.docId = docId.toString();
    row.taskSource = value("taskSource").toString();
    return row;
}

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

void warnUnlessOne(const QList<TaskDbItem> &rows)
{
    if (rows.size() != 1)
        qWarning().noquote() << "SELECT ERROR: We expect 1 object, got: " << rows.size();
}

/** Reads rows of one child table whose owner column is in the ids. */
template<typename Row>
QList<Row> readByIds(const QString &table, const QString &ownerColumn, const QList<int> &ids,
                     const QString &context, const std::function<Row(const QSqlQuery &)> &read)
{
    QList<Row> rows;
    DaoQueries::execIn(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ")
                               + ownerColumn + QStringLiteral(" IN ("),
                           QStringLiteral(")"), {}, DaoQueries::intsToVariants(ids), context, selectError,
                           [&rows, &read](const QSqlQuery &query) { rows.append(read(query)); });
    return rows;
}

template<typename Point>
Point readPointRow(const QSqlQuery &query)
{
    return Point(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                 ColumnIndexes::value(query, QLatin1String("lat")).toDouble(),
                 ColumnIndexes::value(query, QLatin1String("lng")).toDouble(),
                 ColumnIndexes::value(query, QLatin1String("taskId")).toInt());
}

QVariantList pointValues(const TaskPointDbItem &point)
{
    return {point.lat, point.lng, point.taskId};
}

void beginTransaction()
{
    QSqlDatabase::database().transaction();
}

void commitTransaction()
{
    QSqlDatabase::database().commit();
}

const QString completeStatus = QStringLiteral("'complete'");

QVariant optionalBool(const boost::optional<bool> &value)
{
    return value ? QVariant(*value) : QVariant(QVariant::Bool);
}

void writeValueRows(const QString &createStatement, const QString &table, const QStringList &columns, bool replace,
                    const QList<QVariantList> &rows, const QString &context)
{
    writeChildRows<QVariantList>(createStatement, table, columns, replace, rows,
                                 [](const QVariantList &row) { return row; }, context);
}

void deleteActivityChildren(const QString &table, const QString &vaskId)
{
    QSqlQuery query;
    DaoQueries::exec(query, QStringLiteral("DELETE FROM %1 WHERE vaskId=:vaskId").arg(table),
                   {{QStringLiteral("vaskId"), vaskId}}, QStringLiteral("Delete %1 with vaskId: %2").arg(table, vaskId),
                   deleteError);
}

/** Ordinary rows only: platform rows (with an sExecutionId) are never deleted by list type. */
const QString ordinaryTasksOfTypes = QStringLiteral(
    "SELECT task.executionId FROM taskdbitem task WHERE (task.sExecutionId IS NULL OR task.sExecutionId = '') "
    "AND task.type IN (");

} // namespace

bool TaskDao::saveTasks(const QList<TaskDbItem> &tasks)
{
    beginTransaction();
    const QList<QPair<int, int>> written = writeTaskRows(tasks, true);

    // Children follow the key their row was stored under; the children of a row that could not
    // be written would only fail their foreign key.
    QList<int> keys;
    QList<TaskFileAttachmentDbItem> files;
    QList<MeasureDbItem> measures;
    QList<DimensionDbItem> dimensions;
    QList<TaskTrackDbItem> routePoints;
    QList<TaskPolygonDbItem> polygonPoints;
    QList<VksMeetingRequestDbItem> meetingRequests;
    for (const auto &[index, key] : written) {
        keys.append(key);
        TaskDbItem task = tasks.at(index);
        task.setStoredKey(key);
        files += task.fileAttachments;
        measures += task.measures;
        dimensions += task.dimensions;
        routePoints += task.routePoints;
        polygonPoints += task.polygonPoints;
        meetingRequests.append(task.meetingRequest);
    }

    insertFileAttachments(files, true);
    insertMeasures(measures, true);
    insertDimensions(dimensions, true);
    // Points get new ids on every write: the earlier ones would stay beside them.
    deleteTaskPoints(keys);
    insertTrackPoints(routePoints, true);
    insertPolygonPoints(polygonPoints, true);
    deleteVksMeetingRequestsByIds(keys);
    insertVksMeetingRequests(meetingRequests, true);
    commitTransaction();
    return written.size() == tasks.size();
}

bool TaskDao::insertTaskRows(const QList<TaskDbItem> &tasks, bool replace)
{
    beginTransaction();
    const bool whole = writeTaskRows(tasks, replace).size() == tasks.size();
    commitTransaction();
    return whole;
}

bool TaskDao::isKeyOfAnotherExecution(int key, const QString &sExecutionId)
{
    // A task row or a header under this number for another server execution ("-" is an ordinary one).
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT 1 FROM taskdbitem WHERE executionId=:key "
                                 "AND IFNULL(sExecutionId, '')<>:sExecutionId"));
    query.bindValue(QStringLiteral(":key"), key);
    query.bindValue(QStringLiteral(":sExecutionId"), sExecutionId.isNull() ? QString(QLatin1String("")) : sExecutionId);
    if (query.exec() && query.next())
        return true;
    QSqlQuery header;
    header.prepare(QStringLiteral("SELECT 1 FROM executiondata WHERE id=:key AND sId<>:sId"));
    header.bindValue(QStringLiteral(":key"), key);
    header.bindValue(QStringLiteral(":sId"), sExecutionId.isEmpty() ? QStringLiteral("-") : sExecutionId);
    // A missing header table holds no number.
    return header.exec() && header.next();
}

QList<QPair<int, int>> TaskDao::writeTaskRows(const QList<TaskDbItem> &tasks, bool replace)
{
    QList<QPair<int, int>> keys;
    QSqlQuery query;
    query.exec(CacheTableStatements::taskdbitem);

    QStringList updates;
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
    if (!query.prepare(statement)) {
        DaoQueries::logFailure(context, errorPrefix, query);
        return keys;
    }

    for (int index = 0; index < tasks.size(); ++index) {
        const TaskDbItem &task = tasks.at(index);
        // A task the server numbered takes no local number: it would only use up the local range.
        const bool local = task.executionId == 0 || !task.sExecutionId.isEmpty();
        const int autoId = local ? autoIdFor(task.sExecutionId, task.standardEntityId) : 0;
        const int key = task.executionId != 0 ? task.executionId : autoId;
        if (isKeyOfAnotherExecution(key, task.sExecutionId)) {
            qWarning() << "Task" << task.sExecutionId << "not saved: execution" << key
                       << "belongs to another server execution";
            continue;
        }

        QString type = task.type;
        if (type.isEmpty()) {
            QSqlQuery stored;
            stored.prepare(QStringLiteral("SELECT type FROM taskdbitem WHERE sExecutionId=:sExecutionId "
                                          "AND standardEntityId=:standardEntityId"));
            stored.bindValue(QStringLiteral(":sExecutionId"), task.sExecutionId);
            stored.bindValue(QStringLiteral(":standardEntityId"), task.standardEntityId);
            type = stored.exec() && stored.next() ? stored.value(0).toString() : TaskListKinds::newTask;
        }

        const QVariantList values = taskRowValues(task, key, type, autoId);
        for (int i = 0; i < taskColumns.size(); ++i)
            query.bindValue(QLatin1Char(':') + taskColumns.at(i), values.at(i));
        if (!query.exec()) {
            DaoQueries::logFailure(context, errorPrefix, query);
            break;
        }
        keys.append(qMakePair(index, key));
    }
    return keys;
}

void TaskDao::insertFileAttachments(const QList<TaskFileAttachmentDbItem> &files, bool replace)
{
    writeChildRows<TaskFileAttachmentDbItem>(
        CacheTableStatements::taskfileattachmentdbitem, QStringLiteral("taskfileattachmentdbitem"),
        {QStringLiteral("executionId"), QStringLiteral("position"), QStringLiteral("filePath"),
         QStringLiteral("name"), QStringLiteral("srtUrl"), QStringLiteral("type"),
         QStringLiteral("duration")},
        replace, files,
        [](const TaskFileAttachmentDbItem &file) {
            return QVariantList{file.executionId, file.position, file.filePath, file.name,
                                file.srtUrl, file.type, DaoQueries::optionalOrNull(file.duration, QVariant::Int)};
        },
        QStringLiteral("Inserting attachments data"));
}

void TaskDao::insertMeasures(const QList<MeasureDbItem> &measures, bool replace)
{
    writeChildRows<MeasureDbItem>(
        CacheTableStatements::taskmeasuredbitem, QStringLiteral("taskmeasuredbitem"),
        {QStringLiteral("dbId"), QStringLiteral("taskId"), QStringLiteral("entityId"),
         QStringLiteral("entityName"), QStringLiteral("type"), QStringLiteral("entityValueId"),
         QStringLiteral("entityValueName")},
        replace, measures,
        [](const MeasureDbItem &measure) {
            return QVariantList{measure.dbId, measure.taskId, measure.entityId, measure.entityName,
                                measure.type, measure.entityValueId, measure.entityValueName};
        },
        QStringLiteral("Inserting measures"));
}

void TaskDao::insertDimensions(const QList<DimensionDbItem> &dimensions, bool replace)
{
    writeChildRows<DimensionDbItem>(
        CacheTableStatements::taskdimensiondbitem, QStringLiteral("taskdimensiondbitem"),
        {QStringLiteral("dbId"), QStringLiteral("taskId"), QStringLiteral("entityId"),
         QStringLiteral("entityName"), QStringLiteral("type"), QStringLiteral("entityValueId"),
         QStringLiteral("entityValueName"), QStringLiteral("valueAttributeId")},
        replace, dimensions,
        [](const DimensionDbItem &dimension) {
            return QVariantList{dimension.dbId, dimension.ownerId, dimension.entityId,
                                dimension.entityName, dimension.type, dimension.entityValueId,
                                dimension.entityValueName, dimension.valueAttributeId};
        },
        QStringLiteral("Inserting dimensions"));
}

void TaskDao::insertTrackPoints(const QList<TaskTrackDbItem> &points, bool replace)
{
    writeChildRows<TaskTrackDbItem>(
        CacheTableStatements::tasktrackdbitem, QStringLiteral("tasktrackdbitem"),
        {QStringLiteral("lat"), QStringLiteral("lng"), QStringLiteral("taskId")}, replace, points,
        pointValues, QStringLiteral("Inserting tracks"));
}

void TaskDao::insertPolygonPoints(const QList<TaskPolygonDbItem> &points, bool replace)
{
    // A NULL id makes the database number every point anew.
    writeChildRows<TaskPolygonDbItem>(
        CacheTableStatements::taskpolygondbitem, QStringLiteral("taskpolygondbitem"),
        {QStringLiteral("id"), QStringLiteral("lat"), QStringLiteral("lng"), QStringLiteral("taskId")},
        replace, points,
        [](const TaskPolygonDbItem &point) { return QVariantList{QVariant()} + pointValues(point); },
        QStringLiteral("Inserting polygon"));
}

void TaskDao::insertVksMeetingRequests(const QList<VksMeetingRequestDbItem> &requests, bool replace)
{
    const QString context = QStringLiteral("Inserting vksMeetingRequest");
    writeChildRows<VksMeetingRequestDbItem>(
        CacheTableStatements::vksmeetingrequestdbitem, QStringLiteral("vksmeetingrequestdbitem"),
        {QStringLiteral("executionId"), QStringLiteral("vksRequestId"), QStringLiteral("actorId"),
         QStringLiteral("createdAt"), QStringLiteral("executionIdInsideStruct"),
         QStringLiteral("meetingTime"), QStringLiteral("status"), QStringLiteral("updatedAt")},
        replace, requests,
        [](const VksMeetingRequestDbItem &request) {
            return QVariantList{request.executionId, request.vksRequestId, request.actorId,
                                request.createdAt, request.executionIdInsideStruct,
                                request.meetingTime, request.status, request.updatedAt};
        },
        context, [](const VksMeetingRequestDbItem &request) { return request.vksRequestId == 0; });
}

void TaskDao::deleteVksMeetingRequestsByIds(const QList<int> &executionIds)
{
    DaoQueries::execIn(QStringLiteral("DELETE FROM vksmeetingrequestdbitem WHERE executionId IN ("),
                           QStringLiteral(")"), {}, DaoQueries::intsToVariants(executionIds),
                           QStringLiteral("Deleting vksmeetingrequestdbitem with ids"), deleteError);
}

void TaskDao::saveVksMeetingRequest(const VksMeetingRequest &request)
{
    insertVksMeetingRequests({toVksMeetingRequestDbItem(request.executionId, request)}, true);
}

int TaskDao::autoIdFor(const QString &sExecutionId, int standardEntityId)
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
    if (query.exec(QStringLiteral("SELECT MIN(IFNULL(MIN(autoId), 0), IFNULL(MIN(executionId), 0)) FROM taskdbitem"))
        && query.next())
        lowest = std::min(lowest, query.value(0).toInt());
    QSqlQuery headers;
    if (headers.exec(QStringLiteral("SELECT IFNULL(MIN(id), 0) FROM executiondata")) && headers.next())
        lowest = std::min(lowest, headers.value(0).toInt());
    return lowest - 1;
}

QList<TaskDbItem> TaskDao::taskByExecutionId(int executionId)
{
    const QList<TaskDbItem> rows =
        readTaskRows(QStringLiteral("SELECT * FROM taskdbitem WHERE executionId=:executionId"),
                     {{QStringLiteral("executionId"), executionId}},
                     QStringLiteral("Select taskdbitem task with executionId: %1").arg(executionId));
    warnUnlessOne(rows);
    return rows;
}

QList<TaskDbItem> TaskDao::taskBySExecutionId(const QString &sExecutionId, int standardEntityId)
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

QList<TaskDbItem> TaskDao::tasksByTypes(const QStringList &types)
{
    QVariantList words;
    for (const QString &type : types)
        words.append(type);
    if (words.isEmpty())
        words.append(QString(QLatin1String("")));

    QList<TaskDbItem> rows;
    DaoQueries::execIn(QStringLiteral("SELECT * FROM taskdbitem task WHERE task.type IN ("),
                           QStringLiteral(")"), {}, words, QStringLiteral("Reading tasks from local DB"),
                           selectError,
                           [&rows](const QSqlQuery &query) { rows.append(readTaskRow(query)); });
    return rows;
}

QList<TaskDbItem> TaskDao::tasksExceptTypes(const QString &firstType, const QString &secondType)
{
    return readTaskRows(
        QStringLiteral("SELECT * FROM taskdbitem WHERE type!=:firstType AND type!=:secondType"),
        {{QStringLiteral("firstType"), firstType}, {QStringLiteral("secondType"), secondType}},
        QStringLiteral("Select taskdbitem task not with this type: %1,%2").arg(firstType, secondType));
}

QList<TaskDbItem> TaskDao::buttonTasks()
{
    return readTaskRows(
        QStringLiteral("SELECT * FROM taskdbitem WHERE taskType = :taskType AND type != :type"),
        {{QStringLiteral("taskType"), QStringLiteral("button")},
         {QStringLiteral("type"), TaskListKinds::executed}},
        QStringLiteral("Select taskdbitem task with taskType = 'button'"));
}

QList<TaskDbItemWithChildren> TaskDao::tasksWithChildrenByTypes(const QStringList &types)
{
    beginTransaction();
    const QList<TaskDbItem> rows = tasksByTypes(types);
    QList<int> ids;
    for (const TaskDbItem &row : rows)
        ids.append(row.executionId);
    QHash<int, QList<MeasureDbItem>> measures = groupByTask(measuresByTaskIds(ids));
    QHash<int, QList<DimensionDbItem>> dimensions = groupByTask(dimensionsByTaskIds(ids));
    QHash<int, QList<TaskTrackDbItem>> routePoints = groupByTask(trackByTaskIds(ids));
    QHash<int, QList<TaskPolygonDbItem>> polygonPoints = groupByTask(polygonByTaskIds(ids));
    QHash<int, QList<TaskFileAttachmentDbItem>> files = groupByTask(fileAttachmentsByExecutionIds(ids));
    const QList<VksMeetingRequestDbItem> requests = vksMeetingRequestsByExecutionIds(ids);
    commitTransaction();

    // The first request of each execution, in read order.
    QHash<int, VksMeetingRequestDbItem> firstRequests;
    for (const VksMeetingRequestDbItem &request : requests) {
        if (!firstRequests.contains(request.executionId))
            firstRequests.insert(request.executionId, request);
    }

    // A key that repeats keeps its child rows on its first row only; the request goes with each.
    QList<TaskDbItemWithChildren> result;
    result.reserve(rows.size());
    for (const TaskDbItem &row : rows) {
        TaskDbItemWithChildren bundle;
        bundle.task = row;
        bundle.measures = measures.take(row.executionId);
        bundle.dimensions = dimensions.take(row.executionId);
        bundle.routePoints = routePoints.take(row.executionId);
        bundle.polygonPoints = polygonPoints.take(row.executionId);
        bundle.fileAttachments = files.take(row.executionId);
        const auto request = firstRequests.constFind(row.executionId);
        if (request != firstRequests.constEnd())
            bundle.meetingRequest = *request;
        result.append(bundle);
    }
    return result;
}

QList<MeasureDbItem> TaskDao::measuresByTaskIds(const QList<int> &taskIds)
{
    return readByIds<MeasureDbItem>(
        QStringLiteral("taskmeasuredbitem"), QStringLiteral("taskId"), taskIds,
        QStringLiteral("Reading measures from local DB"), [](const QSqlQuery &query) {
            return MeasureDbItem(ColumnIndexes::value(query, QLatin1String("dbId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("taskId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("entityId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("entityName")).toString(),
                                 ColumnIndexes::value(query, QLatin1String("type")).toString(),
                                 ColumnIndexes::value(query, QLatin1String("entityValueId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("entityValueName")).toString());
        });
}

QList<MeasureDbItem> TaskDao::measuresByTaskId(int taskId)
{
    return measuresByTaskIds({taskId});
}

DimensionDbItem TaskDao::readDimensionRow(const QSqlQuery &query, const QString &ownerColumn)
{
    return DimensionDbItem(ColumnIndexes::value(query, QLatin1String("dbId")).toInt(),
                           ColumnIndexes::value(query, ownerColumn).toInt(),
                           ColumnIndexes::value(query, QLatin1String("entityId")).toInt(),
                           ColumnIndexes::value(query, QLatin1String("entityName")).toString(),
                           ColumnIndexes::value(query, QLatin1String("type")).toString(),
                           ColumnIndexes::value(query, QLatin1String("entityValueId")).toInt(),
                           ColumnIndexes::value(query, QLatin1String("entityValueName")).toString(),
                           ColumnIndexes::value(query, QLatin1String("valueAttributeId")).toInt());
}

QList<DimensionDbItem> TaskDao::dimensionsByTaskIds(const QList<int> &taskIds)
{
    const QString ownerColumn = QStringLiteral("taskId");
    return readByIds<DimensionDbItem>(
        QStringLiteral("taskdimensiondbitem"), ownerColumn, taskIds,
        QStringLiteral("Reading dimensions from local DB"),
        [&ownerColumn](const QSqlQuery &query) { return readDimensionRow(query, ownerColumn); });
}

QList<DimensionDbItem> TaskDao::dimensionsByTaskId(int taskId)
{
    return dimensionsByTaskIds({taskId});
}

QList<TaskTrackDbItem> TaskDao::trackByTaskIds(const QList<int> &taskIds)
{
    return readByIds<TaskTrackDbItem>(QStringLiteral("tasktrackdbitem"), QStringLiteral("taskId"),
                                      taskIds, QStringLiteral("Reading location from local DB"),
                                      readPointRow<TaskTrackDbItem>);
}

QList<TaskTrackDbItem> TaskDao::trackByTaskId(int taskId)
{
    return trackByTaskIds({taskId});
}

QList<TaskPolygonDbItem> TaskDao::polygonByTaskIds(const QList<int> &taskIds)
{
    return readByIds<TaskPolygonDbItem>(QStringLiteral("taskpolygondbitem"), QStringLiteral("taskId"),
                                        taskIds, QStringLiteral("Reading polygon from local DB"),
                                        readPointRow<TaskPolygonDbItem>);
}

QList<TaskPolygonDbItem> TaskDao::polygonByTaskId(int taskId)
{
    return polygonByTaskIds({taskId});
}

QList<TaskFileAttachmentDbItem> TaskDao::fileAttachmentsByExecutionIds(const QList<int> &executionIds)
{
    return readByIds<TaskFileAttachmentDbItem>(
        QStringLiteral("taskfileattachmentdbitem"), QStringLiteral("executionId"), executionIds,
        QStringLiteral("Reading task details from local DB"), [](const QSqlQuery &query) {
            // Every stored duration counts as given; NULL reads as 0.
            return TaskFileAttachmentDbItem(ColumnIndexes::value(query, QLatin1String("executionId")).toInt(),
                                            ColumnIndexes::value(query, QLatin1String("position")).toInt(),
                                            ColumnIndexes::value(query, QLatin1String("filePath")).toString(),
                                            ColumnIndexes::value(query, QLatin1String("name")).toString(),
                                            ColumnIndexes::value(query, QLatin1String("srtUrl")).toString(),
                                            ColumnIndexes::value(query, QLatin1String("type")).toString(),
                                            ColumnIndexes::value(query, QLatin1String("duration")).toInt());
        });
}

QList<TaskFileAttachmentDbItem> TaskDao::fileAttachmentsByExecutionId(int executionId)
{
    return fileAttachmentsByExecutionIds({executionId});
}

QList<VksMeetingRequestDbItem> TaskDao::vksMeetingRequestsByExecutionIds(const QList<int> &executionIds)
{
    return readByIds<VksMeetingRequestDbItem>(
        QStringLiteral("vksmeetingrequestdbitem"), QStringLiteral("executionId"), executionIds,
        QStringLiteral("Reading vksMeetingRequest from local DB"), [](const QSqlQuery &query) {
            return VksMeetingRequestDbItem(ColumnIndexes::value(query, QLatin1String("executionId")).toInt(),
                                           ColumnIndexes::value(query, QLatin1String("actorId")).toInt(),
                                           ColumnIndexes::value(query, QLatin1String("createdAt")).toLongLong(),
                                           ColumnIndexes::value(query, QLatin1String("executionIdInsideStruct"))
                                               .toInt(),
                                           ColumnIndexes::value(query, QLatin1String("vksRequestId")).toInt(),
                                           ColumnIndexes::value(query, QLatin1String("meetingTime")).toLongLong(),
                                           ColumnIndexes::value(query, QLatin1String("status")).toString(),
                                           ColumnIndexes::value(query, QLatin1String("updatedAt")).toLongLong());
        });
}

QList<VksMeetingRequestDbItem> TaskDao::vksMeetingRequestsByExecutionId(int executionId)
{
    return vksMeetingRequestsByExecutionIds({executionId});
}

void TaskDao::deleteTasksByIds(const QList<int> &executionIds)
{
    const QVariantList ids = DaoQueries::intsToVariants(executionIds);
    const QString close = QStringLiteral(")");
    beginTransaction();
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskfileattachmentdbitem WHERE executionId IN ("),
                           close, {}, ids, QStringLiteral("Deleting file attachments with ids"), deleteError);
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskdimensiondbitem WHERE taskId IN ("), close, {},
                           ids, QStringLiteral("Deleting dimension with ids"), deleteError);
    const bool measuresDeleted = DaoQueries::execIn(
        QStringLiteral("DELETE FROM taskmeasuredbitem WHERE taskId IN ("), close, {}, ids,
        QStringLiteral("Deleting measures with ids"), deleteError);
    qDebug() << "Deleting measures with ids - done, successful = " << measuresDeleted;
    // Route, polygon and meeting request rows go with their task rows.
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskdbitem WHERE executionId IN ("), close, {},
                           ids, QStringLiteral("Deleting tasks with ids"), deleteError);
    commitTransaction();
}

void TaskDao::deleteTasksByTypes(const QStringList &types)
{
    QVariantList words;
    for (const QString &type : types)
        words.append(type);
    const QString closeSelect = QStringLiteral("))");

    // The child rows first: their sub-select reads the task rows.
    beginTransaction();
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskfileattachmentdbitem WHERE executionId IN (")
                               + ordinaryTasksOfTypes,
                           closeSelect, {}, words, QStringLiteral("Deleting file attachments with types"),
                           deleteError);
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskdimensiondbitem WHERE taskId IN (")
                               + ordinaryTasksOfTypes,
                           closeSelect, {}, words, QStringLiteral("Deleting dimensions with types"),
                           deleteError);
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskmeasuredbitem WHERE taskId IN (")
                               + ordinaryTasksOfTypes,
                           closeSelect, {}, words, QStringLiteral("Deleting measures with types"),
                           deleteError);
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskdbitem WHERE executionId IN (")
                               + ordinaryTasksOfTypes,
                           closeSelect, {}, words, QStringLiteral("Deleting tasks with types"), deleteError);
    commitTransaction();
}

void TaskDao::readChildren(TaskDbItem &row)
{
    const int id = row.executionId;
    row.measures = measuresByTaskId(id);
    row.dimensions = dimensionsByTaskId(id);
    row.routePoints = trackByTaskId(id);
    row.polygonPoints = polygonByTaskId(id);
    const QList<VksMeetingRequestDbItem> requests = vksMeetingRequestsByExecutionId(id);
    if (!requests.isEmpty())
        row.meetingRequest = requests.first();

    QList<ServerAcceptanceFileData> files;
    for (const TaskFileAttachmentDbItem &file : fileAttachmentsByExecutionId(id))
        files.append(toAcceptanceFile(file));
    row.acceptance = ServerAcceptanceData(files);
}

void TaskDao::deleteTaskPoints(const QList<int> &taskIds)
{
    const QVariantList ids = DaoQueries::intsToVariants(taskIds);
    DaoQueries::execIn(QStringLiteral("DELETE FROM tasktrackdbitem WHERE taskId IN ("),
                           QStringLiteral(")"), {}, ids, QStringLiteral("Deleting tracks with ids"),
                           deleteError);
    DaoQueries::execIn(QStringLiteral("DELETE FROM taskpolygondbitem WHERE taskId IN ("),
                           QStringLiteral(")"), {}, ids, QStringLiteral("Deleting polygon with ids"),
                           deleteError);
}

void TaskDao::clearFilters()
{
    QSqlQuery query;
    DaoQueries::exec(query, QStringLiteral("DELETE FROM FilterItem"), {}, QStringLiteral("Clear Filters"),
                   deleteError);
}

void TaskDao::insertFilter(const FilterItem &filter)
{
    QSqlQuery query;
    const bool ok = DaoQueries::exec(
        query,
        QStringLiteral("INSERT INTO FilterItem (`id`, `name`, `type`, `attribute`) "
                       "VALUES (:id, :name, :type, :attribute)"),
        {{QStringLiteral("id"), filter.id},
         {QStringLiteral("name"), filter.name},
         // Kind 0 is stored as the empty word, not as NULL.
         {QStringLiteral("type"), filter.type.isValid() ? filter.type.toString() : QStringLiteral("")},
         {QStringLiteral("attribute"), filter.filterAttribute}},
        QStringLiteral("Inserting Filters"), insertIntoError);
    if (ok)
        insertFilterValues(filter.values, filter.id);
}

void TaskDao::insertFilterValues(const QList<FilterItemValue> &values, int filterId)
{
    const QString context = QStringLiteral("Inserting FilterValues");
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("INSERT OR REPLACE INTO FilterItemValue (`id`, `id_filterItem`, "
                                      "`name`, `position`) VALUES (:id, :id_filterItem, :name, :position)"))) {
        DaoQueries::logFailure(context, insertIntoError, query);
        return;
    }
    for (const FilterItemValue &value : values) {
        query.bindValue(QStringLiteral(":id"), value.id);
        query.bindValue(QStringLiteral(":id_filterItem"), filterId);
        query.bindValue(QStringLiteral(":name"), value.name);
        query.bindValue(QStringLiteral(":position"), value.position);
        if (!query.exec()) {
            DaoQueries::logFailure(context, insertIntoError, query);
            return;
        }
    }
}

QList<FilterItem> TaskDao::getFilters()
{
    QList<FilterItem> filters;
    QSqlQuery query;
    const bool ok = DaoQueries::exec(
        query,
        QStringLiteral("SELECT f.id f_id, f.name f_name, f.type, f.attribute, v.id v_id, v.name v_name, "
                       "v.position FROM FilterItem f inner join FilterItemValue v on f.id = v.id_filterItem"),
        {}, QStringLiteral("Reading filters from local DB"), selectError);
    if (!ok)
        return filters;

    const ColumnIndexes columns(query);

    while (query.next()) {
        const int filterId = ColumnIndexes::value(query, QLatin1String("f_id")).toInt();
        const FilterItemValue value(ColumnIndexes::value(query, QLatin1String("v_id")).toInt(),
                                    ColumnIndexes::value(query, QLatin1String("v_name")).toString(),
                                    ColumnIndexes::value(query, QLatin1String("position")).toInt());
        auto found = std::find_if(filters.begin(), filters.end(),
                                  [filterId](const FilterItem &filter) { return filter.id == filterId; });
        if (found != filters.end()) {
            found->values.append(value);
            continue;
        }
        filters.append(FilterItem(filterId, ColumnIndexes::value(query, QLatin1String("f_name")).toString(),
                                  ColumnIndexes::value(query, QLatin1String("type")).toString(),
                                  ColumnIndexes::value(query, QLatin1String("attribute")).toInt(), {value}));
    }
    return filters;
}

void TaskDao::refreshFilters(const FiltersItem &filters)
{
    clearFilters();
    for (const FilterItem &filter : filters.filters) {
        const QString name = filter.name.toLower();
        if (filter.type.value() == FilterType::List
            && (name == FilterKeys::importanceName || name == FilterKeys::filterName))
            insertFilter(filter);
    }
}

void TaskDao::saveTaskStates(const QMap<VertexKey, VertexState> &states)
{
    constexpr int columns = 3;
    QVariantList values;
    values.reserve(states.size() * columns);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        values << it.key().first << it.value().doneCount << it.value().totalCount;

    // Whole rows per statement, in map order, so a later key of the same id still wins.
    const int rowsPerStatement = sqlMaxBoundValues / columns;
    for (const QVariantList &chunk : sqlBindChunks(values, rowsPerStatement * columns)) {
        QSqlQuery query;
        bool ok = query.prepare(QStringLiteral("INSERT OR REPLACE INTO TaskState (`executionId`, `done`, "
                                               "`total`) VALUES ")
                                + sqlValuesPlaceholders(chunk.size() / columns, columns));
        if (ok) {
            for (const QVariant &value : chunk)
                query.addBindValue(value);
            ok = query.exec();
        }
        if (!ok)
            DaoQueries::logFailure(QStringLiteral("Inserting taskState"), insertIntoError, query);
    }
}

QMap<VertexKey, VertexState> TaskDao::getTaskStates()
{
    QMap<VertexKey, VertexState> states;
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM TaskState"), {},
                        QStringLiteral("Reading tasks states from local DB"), selectError))
        return states;
    const ColumnIndexes columns(query);
    while (query.next()) {
        const int done = ColumnIndexes::value(query, QLatin1String("done")).toInt();
        const int total = ColumnIndexes::value(query, QLatin1String("total")).toInt();
        states.insert(VertexKey(ColumnIndexes::value(query, QLatin1String("executionId")).toInt()),
                      VertexState(done, total, total, 0));
    }
    return states;
}


void TaskDao::saveActivities(int activityTypeId, QList<ServerActivityData> &activities)
{
    beginTransaction();
    insertActivityRows(activityTypeId, activities, true);
    for (const ServerActivityData &activity : qAsConst(activities)) {
        // A list that shrank on the server must not keep its old tail here.
        deleteActivityChildren(QStringLiteral("subjectdbitem"), activity.vaskId);
        deleteActivityChildren(QStringLiteral("objectdbitem"), activity.vaskId);
        deleteActivityChildren(QStringLiteral("inspectordbitem"), activity.vaskId);
        deleteActivityChildren(QStringLiteral("documentsfiledbitem"), activity.vaskId);
        insertActivitySubjects(activityTypeId, activity.vaskId, activity.subjects, true);
        insertActivityObjects(activityTypeId, activity.vaskId, activity.objects, true);
        insertActivityInspectors(activityTypeId, activity.vaskId, activity.inspectors, true);
        insertActivityDocumentFiles(activityTypeId, activity.vaskId, activity.documents, true);
        insertActivityMediaFiles(activityTypeId, activity.vaskId, activity.mediaFiles, true);
    }
    commitTransaction();
}

void TaskDao::saveActivity(int activityTypeId, const ServerActivityData &activity)
{
    beginTransaction();
    QList<ServerActivityData> rows = {activity};
    insertActivityRows(activityTypeId, rows, true);
    deleteActivityChildren(QStringLiteral("subjectdbitem"), activity.vaskId);
    deleteActivityChildren(QStringLiteral("inspectordbitem"), activity.vaskId);
    deleteActivityChildren(QStringLiteral("documentsfiledbitem"), activity.vaskId);
    insertActivitySubjects(activityTypeId, activity.vaskId, activity.subjects, true);
    insertActivityInspectors(activityTypeId, activity.vaskId, activity.inspectors, true);
    insertActivityDocumentFiles(activityTypeId, activity.vaskId, activity.documents, true);
    insertActivityMediaFiles(activityTypeId, activity.vaskId, activity.mediaFiles, true);
    commitTransaction();
}

void TaskDao::insertActivityRows(int activityTypeId, QList<ServerActivityData> &activities, bool replace)
{
    createActivityTable();

    // A re-saved activity is updated in place, so that its child rows survive; the status code is
    // updated too, or a completed activity would never leave the uncompleted list.
    QStringList updates;
    for (const QString &column : ActivityRowMappers::activityColumns) {
        if (column != QLatin1String("vaskId"))
            updates.append(column + QStringLiteral("=excluded.") + column);
    }
    const QString statement = DaoQueries::insertStatement(
        replace, QStringLiteral("activitydbitem"), ActivityRowMappers::activityColumns,
        QStringLiteral(" ON CONFLICT(vaskId) DO UPDATE SET ") + updates.join(QStringLiteral(", ")) + QLatin1Char(';'));

    QSqlQuery insert;
    if (!insert.prepare(statement)) {
        DaoQueries::logFailure(QStringLiteral("Inserting activities"), insertIntoError, insert);
        return;
    }
    for (ServerActivityData &activity : activities) {
        QSqlQuery check;
        if (!check.prepare(QStringLiteral(
                "SELECT COUNT(*), isDownloadedActivity FROM activitydbitem WHERE vaskId = :vaskId;"))) {
            qWarning().noquote() << "Проверка наличия существующей записи не удалась:" << check.lastError().text();
            return;
        }
        check.bindValue(QStringLiteral(":vaskId"), activity.vaskId);
        if (!check.exec() || !check.next()) {
            qWarning().noquote() << "Проверка наличия существующей записи не удалась:" << check.lastError().text();
            return;
        }
        const bool downloaded = check.value(0).toInt() > 0 && check.value(1).toBool();
        activity.isDownloadedActivity = downloaded;

        const QVariantList values = ActivityRowMappers::activityValues(activity, activityTypeId, downloaded);
        for (int i = 0; i < ActivityRowMappers::activityColumns.size(); ++i)
            insert.bindValue(QLatin1Char(':') + ActivityRowMappers::activityColumns.at(i), values.at(i));
        if (!insert.exec()) {
            DaoQueries::logFailure(QStringLiteral("Inserting activities"), insertIntoError, insert);
            return;
        }
    }
}

void TaskDao::insertActivitySubjects(int activityTypeId, const QString &vaskId,
                                     const QList<ServerSubjectData> &subjects, bool replace)
{
    writeValueRows(CacheTableStatements::subjectdbitem, QStringLiteral("subjectdbitem"),
                   ActivityRowMappers::subjectColumns, replace,
                   ActivityRowMappers::subjectRows(subjects, activityTypeId, vaskId),
                   QStringLiteral("Inserting subjects"));
}

void TaskDao::insertActivityObjects(int activityTypeId, const QString &vaskId, const QList<ServerObjectData> &objects,
                                    bool replace)
{
    writeValueRows(CacheTableStatements::objectdbitem, QStringLiteral("objectdbitem"),
                   ActivityRowMappers::objectColumns, replace,
                   ActivityRowMappers::objectRows(objects, activityTypeId, vaskId), QStringLiteral("Inserting objects"));
}

void TaskDao::insertActivityInspectors(int activityTypeId, const QString &vaskId,
                                       const QList<ServerInspectorData> &inspectors, bool replace)
{
    writeValueRows(CacheTableStatements::inspectordbitem, QStringLiteral("inspectordbitem"),
                   ActivityRowMappers::inspectorColumns, replace,
                   ActivityRowMappers::inspectorRows(inspectors, activityTypeId, vaskId),
                   QStringLiteral("Inserting inspectors"));
}

void TaskDao::insertActivityDocumentFiles(int activityTypeId, const QString &vaskId,
                                          const QList<ServerActivityDocumentData> &documents, bool replace)
{
    writeValueRows(CacheTableStatements::documentsfiledbitem, QStringLiteral("documentsfiledbitem"),
                   ActivityRowMappers::documentFileColumns, replace,
                   ActivityRowMappers::documentFileRows(documents, activityTypeId, vaskId),
                   QStringLiteral("Inserting documents"));
}

void TaskDao::insertActivityMediaFiles(int activityTypeId, const QString &vaskId,
                                       const QList<ServerMediaFileData> &files, bool replace)
{
    createMediaFileTable();
    writeValueRows(CacheTableStatements::mediafiledbitem, QStringLiteral("mediafiledbitem"),
                   ActivityRowMappers::mediaFileColumns, replace,
                   ActivityRowMappers::mediaFileRows(files, activityTypeId, vaskId), QStringLiteral("Inserting media"));
}

void TaskDao::createActivityTable()
{
    QSqlQuery query;
    query.exec(CacheTableStatements::activitydbitem);
}

void TaskDao::createMediaFileTable()
{
    QSqlQuery query;
    query.exec(CacheTableStatements::mediafiledbitem);
}

QList<ServerActivityData> TaskDao::activitiesByType(int activityTypeId, bool completed)
{
    return DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE activityTypeId=:activityTypeId AND statusCode")
            + (completed ? QStringLiteral("=") : QStringLiteral("!=")) + completeStatus,
        {{QStringLiteral("activityTypeId"), activityTypeId}},
        QStringLiteral("Select activitydbitem with activityTypeId: %1").arg(activityTypeId),
        &ActivityRowMappers::readActivity);
}

QList<ServerActivityData> TaskDao::downloadedActivitiesByType(int activityTypeId, bool completed)
{
    return DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE activityTypeId=:activityTypeId "
                       "AND isDownloadedActivity=:isDownloadedActivity AND statusCode")
            + (completed ? QStringLiteral("=") : QStringLiteral("!=")) + completeStatus,
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("isDownloadedActivity"), true}},
        QStringLiteral("Select activitydbitem with activityTypeId: %1").arg(activityTypeId),
        &ActivityRowMappers::readActivity);
}

bool TaskDao::loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed)
{
    activities = activitiesByType(activityTypeId, completed);
    fillActivityChildren(activities);
    return !activities.isEmpty();
}

bool TaskDao::loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed)
{
    activities = downloadedActivitiesByType(activityTypeId, completed);
    fillActivityChildren(activities);
    return !activities.isEmpty();
}

void TaskDao::fillActivityChildren(QList<ServerActivityData> &activities)
{
    for (ServerActivityData &activity : activities) {
        activity.subjects = subjectsByVaskId(activity.vaskId);
        activity.objects = objectsByVaskId(activity.vaskId);
        activity.inspectors = inspectorsByVaskId(activity.vaskId);
        activity.documents = documentFilesByVaskId(activity.vaskId);
        activity.mediaFiles = mediaFilesByVaskId(activity.vaskId);
    }
}

bool TaskDao::activityByNum(ServerActivityData &activity, int num)
{
    const QList<ServerActivityData> found = DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE num=:num"), {{QStringLiteral("num"), num}},
        QStringLiteral("Select activitydbitem with num: %1").arg(num), &ActivityRowMappers::readActivity);
    if (found.isEmpty())
        return false;
    activity = found.first();
    return true;
}

ServerActivityData TaskDao::activityByVaskId(int activityTypeId, const QString &vaskId)
{
    QList<ServerActivityData> found = DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE activityTypeId=:activityTypeId AND vaskId=:vaskId"),
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("vaskId"), vaskId}},
        QStringLiteral("Select activitydbitem with vaskId: ") + vaskId, &ActivityRowMappers::readActivity);
    if (found.isEmpty())
        return ServerActivityData();
    found.erase(found.begin() + 1, found.end());
    fillActivityChildren(found);
    return found.first();
}

QList<ServerSubjectData> TaskDao::subjectsByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerSubjectData>(QStringLiteral("SELECT * FROM subjectdbitem WHERE vaskId=:vaskId"),
                                         {{QStringLiteral("vaskId"), vaskId}}, vaskId,
                                         &ActivityRowMappers::readSubject);
}

QList<ServerObjectData> TaskDao::objectsByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerObjectData>(QStringLiteral("SELECT * FROM objectdbitem WHERE vaskId=:vaskId"),
                                        {{QStringLiteral("vaskId"), vaskId}},
                                        QStringLiteral("Select objectdbitem with vaskId: ") + vaskId,
                                        &ActivityRowMappers::readObject);
}

QList<ServerInspectorData> TaskDao::inspectorsByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerInspectorData>(QStringLiteral("SELECT * FROM inspectordbitem WHERE vaskId=:vaskId"),
                                           {{QStringLiteral("vaskId"), vaskId}},
                                           QStringLiteral("Select inspectordbitem with vaskId: ") + vaskId,
                                           &ActivityRowMappers::readInspector);
}

QList<ServerActivityDocumentData> TaskDao::documentFilesByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerActivityDocumentData>(
        QStringLiteral("SELECT * FROM documentsfiledbitem WHERE vaskId=:vaskId"), {{QStringLiteral("vaskId"), vaskId}},
        QStringLiteral("Select documentsfiledbitem with vaskId: ") + vaskId, &ActivityRowMappers::readDocumentFile);
}

QList<ServerMediaFileData> TaskDao::mediaFilesByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerMediaFileData>(QStringLiteral("SELECT * FROM mediafiledbitem WHERE vaskId=:vaskId"),
                                           {{QStringLiteral("vaskId"), vaskId}},
                                           QStringLiteral("Select mediafiledbitem with vaskId: ") + vaskId,
                                           &ActivityRowMappers::readMediaFile);
}

bool TaskDao::isActivityDownloaded(const QString &vaskId)
{
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT isDownloadedActivity FROM activitydbitem WHERE vaskId = :vaskId;"),
                        {{QStringLiteral("vaskId"), vaskId}},
                        QStringLiteral("Select isDownloadedActivity with vaskId: ") + vaskId, selectError))
        return false;
    if (!query.next()) {
        qWarning().noquote() << "No results for vaskId:" << vaskId;
        return false;
    }
    return query.value(0).toBool();
}

void TaskDao::setActivityDownloaded(const QString &vaskId)
{
    beginTransaction();
    QSqlQuery query;
    DaoQueries::exec(query,
                   QStringLiteral("UPDATE activitydbitem SET isDownloadedActivity=:isDownloadedActivity "
                                  "WHERE vaskId=:vaskId"),
                   {{QStringLiteral("vaskId"), vaskId}, {QStringLiteral("isDownloadedActivity"), true}},
                   QStringLiteral("Update activitydbitem"), QStringLiteral("UPDATE ERROR:"));
    commitTransaction();
}

void TaskDao::saveActivityEvents(int activityTypeId, const QString &appealId, ServerActivityEventsData &events)
{
    beginTransaction();
    insertActivityActiveTask(activityTypeId, events.activeTasks, true);
    insertActivityEvent(activityTypeId, events.events, true);
    insertActivityTasks(appealId, true, boost::none, events.activeTasks.completed, true);
    insertActivityTasks(appealId, false, boost::none, events.activeTasks.active, true);
    insertActivityTasks(appealId, boost::none, true, events.events.events, true);
    commitTransaction();
}

void TaskDao::insertActivityTasks(const QString &appealId, boost::optional<bool> isCompleted,
                                  boost::optional<bool> isEvent, QList<ServerEventTaskData> &tasks, bool replace)
{
    QSqlQuery create;
    create.exec(CacheTableStatements::activitytaskdbitem);

    QSqlQuery insert;
    if (!insert.prepare(DaoQueries::insertStatement(replace, QStringLiteral("activitytaskdbitem"),
                                                  ActivityRowMappers::activityTaskColumns))) {
        DaoQueries::logFailure(QStringLiteral("Inserting activity task"), insertIntoError, insert);
        return;
    }
    for (ServerEventTaskData &task : tasks) {
        QSqlQuery check;
        const bool checked =
            check.prepare(QStringLiteral("SELECT COUNT(*), downloadedActivity FROM activitytaskdbitem "
                                         "WHERE id = :id AND executionId = :executionId;"));
        check.bindValue(QStringLiteral(":id"), task.id);
        check.bindValue(QStringLiteral(":executionId"), task.executionId);
        if (!checked || !check.exec() || !check.next()) {
            qWarning().noquote() << "Проверка наличия существующей записи не удалась:" << check.lastError().text();
            return;
        }
        const bool downloaded = check.value(0).toInt() > 0 && check.value(1).toBool();
        task.downloadedActivity = downloaded;

        const QVariantList values = ActivityRowMappers::activityTaskValues(
            task, appealId, optionalBool(isCompleted), optionalBool(isEvent), downloaded);
        for (int i = 0; i < ActivityRowMappers::activityTaskColumns.size(); ++i)
            insert.bindValue(QLatin1Char(':') + ActivityRowMappers::activityTaskColumns.at(i), values.at(i));
        if (!insert.exec()) {
            DaoQueries::logFailure(QStringLiteral("Inserting activity task"), insertIntoError, insert);
            return;
        }
    }
}

void TaskDao::insertActivityActiveTask(int activityTypeId, const ServerSubserviceProcessData &process, bool replace)
{
    writeValueRows(CacheTableStatements::activityactivetaskdbitem, QStringLiteral("activityactivetaskdbitem"),
                   ActivityRowMappers::processColumns, replace,
                   {ActivityRowMappers::processValues(process, activityTypeId)},
                   QStringLiteral("Inserting activity active task"));
}

void TaskDao::insertActivityEvent(int activityTypeId, const ServerEventData &event, bool replace)
{
    writeValueRows(CacheTableStatements::activityeventdbitem, QStringLiteral("activityeventdbitem"),
                   ActivityRowMappers::eventColumns, replace, {ActivityRowMappers::eventValues(event, activityTypeId)},
                   QStringLiteral("Inserting activity event"));
}

ServerActivityEventsData TaskDao::loadActivityEvents(int activityTypeId, const QString &appealId)
{
    ServerActivityEventsData events;
    const QList<ServerSubserviceProcessData> processes = activeTasksByTypeAndAppeal(activityTypeId, appealId);
    const QList<ServerEventData> stored = activityEventsByTypeAndAppeal(activityTypeId, appealId);
    if (!processes.isEmpty()) {
        events.activeTasks = processes.first();
        events.activeTasks.completed = activityTasksByAppeal(appealId, true, boost::none);
        events.activeTasks.active = activityTasksByAppeal(appealId, false, boost::none);
    }
    if (!stored.isEmpty()) {
        events.events = stored.first();
        events.events.events = activityTasksByAppeal(appealId, boost::none, true);
    }
    return events;
}

QList<ServerEventTaskData> TaskDao::activityTasksByAppeal(const QString &appealId, boost::optional<bool> isCompleted,
                                                         boost::optional<bool> isEvent)
{
    return DaoQueries::selectList<ServerEventTaskData>(
        QStringLiteral("SELECT * FROM activitytaskdbitem WHERE appealId=:appealId "
                       "AND (isCompleted=:isCompleted OR isCompleted IS NULL) AND (isEvent=:isEvent OR isEvent IS NULL)"),
        {{QStringLiteral("appealId"), appealId},
         {QStringLiteral("isCompleted"), optionalBool(isCompleted)},
         {QStringLiteral("isEvent"), optionalBool(isEvent)}},
        QStringLiteral("Select activitytaskdbitem with appealId: ") + appealId,
        &ActivityRowMappers::readActivityTask);
}

QMap<QString, ServerEventTaskData> TaskDao::activityTasksById(const QString &taskId)
{
    QMap<QString, ServerEventTaskData> tasks;
    DaoQueries::select(QStringLiteral("SELECT * FROM activitytaskdbitem WHERE id=:id"), {{QStringLiteral("id"), taskId}},
                       QStringLiteral("Select activitytaskdbitem with id: ") + taskId, [&tasks](const QSqlQuery &query) {
                           tasks.insert(ColumnIndexes::value(query, QLatin1String("appealId")).toString(),
                                        ActivityRowMappers::readActivityTask(query));
                       });
    return tasks;
}

QList<ServerSubserviceProcessData> TaskDao::activeTasksByTypeAndAppeal(int activityTypeId, const QString &appealId)
{
    return DaoQueries::selectList<ServerSubserviceProcessData>(
        QStringLiteral("SELECT * FROM activityactivetaskdbitem WHERE activityTypeId=:activityTypeId "
                       "AND appealId=:appealId"),
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("appealId"), appealId}},
        QStringLiteral("Select activityactivetaskdbitem with appealId: ") + appealId,
        &ActivityRowMappers::readProcess);
}

QMap<int, ServerSubserviceProcessData> TaskDao::activeTasksByAppeal(const QString &appealId)
{
    QMap<int, ServerSubserviceProcessData> processes;
    DaoQueries::select(QStringLiteral("SELECT * FROM activityactivetaskdbitem WHERE appealId=:appealId"),
                       {{QStringLiteral("appealId"), appealId}},
                       QStringLiteral("Select activityactivetaskdbitem with appealId: ") + appealId,
                       [&processes](const QSqlQuery &query) {
                           processes.insert(ColumnIndexes::value(query, QLatin1String("activityTypeId")).toInt(),
                                            ActivityRowMappers::readProcess(query));
                       });
    return processes;
}

QList<ServerEventData> TaskDao::activityEventsByTypeAndAppeal(int activityTypeId, const QString &appealId)
{
    return DaoQueries::selectList<ServerEventData>(
        QStringLiteral("SELECT * FROM activityeventdbitem WHERE activityTypeId=:activityTypeId AND appealId=:appealId"),
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("appealId"), appealId}},
        QStringLiteral("Select activityeventdbitem with appealId: ") + appealId, &ActivityRowMappers::readEvent);
}

void TaskDao::setActivityTaskAutocomplete(const QString &taskId, bool autocomplete)
{
    beginTransaction();
    QSqlQuery query;
    DaoQueries::exec(query, QStringLiteral("UPDATE activitytaskdbitem SET autocomplete=:autocomplete WHERE id=:id"),
                   {{QStringLiteral("autocomplete"), autocomplete}, {QStringLiteral("id"), taskId}},
                   QStringLiteral("Update activitytaskdbitem"), QStringLiteral("UPDATE:"));
    commitTransaction();
}

void TaskDao::setActivityTaskDownloaded(const ServerEventTaskData &task)
{
    beginTransaction();
    QSqlQuery query;
    DaoQueries::exec(query,
                   QStringLiteral("UPDATE activitytaskdbitem SET downloadedActivity=:downloadedActivity "
                                  "WHERE id=:id AND executionId=:executionId"),
                   {{QStringLiteral("downloadedActivity"), true},
                    {QStringLiteral("id"), task.id},
                    {QStringLiteral("executionId"), task.executionId}},
                   QStringLiteral("Update activitytaskdbitem"), QStringLiteral("UPDATE:"));
    commitTransaction();
}
