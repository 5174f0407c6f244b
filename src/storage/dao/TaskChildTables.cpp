/*
 * Writes, reads and deletes the rows that hang on a task row in six child tables. The insert
 * methods hand writeChildRows a table, its column names and a function that turns an item into
 * values; the list readers go through readByIds, which runs the select and maps the rows as they
 * come. The single-id readers are the list readers with one id, and readChildren joins them to
 * fill a whole task row. The key is the same number in all six tables, called taskId in four and
 * executionId in two.
 */
#include "TaskChildTables.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDaoSql.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/CacheTableStatements.h"

#include <QSqlQuery>
#include <QVariant>

#include <functional>

using namespace TaskDaoSql;

namespace {

/** Reads rows of one child table whose owner column is in the ids. */
template<typename Row>
QList<Row> readByIds(const QString &table, const QString &ownerColumn, const QList<int> &ids,
                     const QString &context, const std::function<Row(const QSqlQuery &)> &read)
{
    QList<Row> rows;
    // The statement stops after the open bracket, for selectIn to add the ids. Table and column
    // names cannot be bound as parameters, so they are joined in as text and must come from
    // constants. The rows keep the order in which the query gives them; no ORDER BY sets one.
    DaoQueries::selectIn(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + ownerColumn
                             + QStringLiteral(" IN ("),
                         {}, DaoQueries::intsToVariants(ids), context,
                           [&rows, &read](const QSqlQuery &query) { rows.append(read(query)); });
    return rows;
}

// Serves both point tables: Point needs a constructor taking id, lat, lng and taskId in this
// order. lat and lng are both doubles, so the compiler would not notice a swap.
template<typename Point>
Point readPointRow(const QSqlQuery &query)
{
    return Point(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                 ColumnIndexes::value(query, QLatin1String("lat")).toDouble(),
                 ColumnIndexes::value(query, QLatin1String("lng")).toDouble(),
                 ColumnIndexes::value(query, QLatin1String("taskId")).toInt());
}

// The shared part of both point writers, in the order of their column lists. The id is left out
// here; insertPolygonPoints puts a NULL for it in front, which gives four values for its four
// columns.
QVariantList pointValues(const TaskPointDbItem &point)
{
    return {point.lat, point.lng, point.taskId};
}

} // namespace

bool TaskChildTables::insertFileAttachments(const QList<TaskFileAttachmentDbItem> &files, bool replace)
{
    return writeChildRows<TaskFileAttachmentDbItem>(
        CacheTableStatements::taskfileattachmentdbitem, QStringLiteral("taskfileattachmentdbitem"),
        {QStringLiteral("executionId"), QStringLiteral("position"), QStringLiteral("filePath"),
         QStringLiteral("name"), QStringLiteral("srtUrl"), QStringLiteral("type"),
         QStringLiteral("duration")},
        replace, files,
        [](const TaskFileAttachmentDbItem &file) {
            // The values are matched to the column names above by position, so a new column goes
            // to the same place in both lists. A missing duration is stored as NULL and the reader
            // turns that into 0, so missing and 0 look the same once read back.
            return QVariantList{file.executionId, file.position, file.filePath, file.name,
                                file.srtUrl, file.type, DaoQueries::optionalOrNull(file.duration, QVariant::Int)};
        },
        QStringLiteral("Inserting attachments data"));
}

bool TaskChildTables::insertMeasures(const QList<MeasureDbItem> &measures, bool replace)
{
    return writeChildRows<MeasureDbItem>(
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

bool TaskChildTables::insertDimensions(const QList<DimensionDbItem> &dimensions, bool replace)
{
    return writeChildRows<DimensionDbItem>(
        CacheTableStatements::taskdimensiondbitem, QStringLiteral("taskdimensiondbitem"),
        {QStringLiteral("dbId"), QStringLiteral("taskId"), QStringLiteral("entityId"),
         QStringLiteral("entityName"), QStringLiteral("type"), QStringLiteral("entityValueId"),
         QStringLiteral("entityValueName"), QStringLiteral("valueAttributeId")},
        replace, dimensions,
        [](const DimensionDbItem &dimension) {
            // The owner goes to the column taskId although the item calls it ownerId: the same
            // item type is also read from tables of other owners, see readDimensionRow.
            return QVariantList{dimension.dbId, dimension.ownerId, dimension.entityId,
                                dimension.entityName, dimension.type, dimension.entityValueId,
                                dimension.entityValueName, dimension.valueAttributeId};
        },
        QStringLiteral("Inserting dimensions"));
}

// The id is not among the columns, so the database numbers the points and replace finds no earlier
// row to take the place of. Saving a track of 5 points twice leaves 10 rows unless
// deleteTaskPoints runs in between, as it does in saveTasks.
bool TaskChildTables::insertTrackPoints(const QList<TaskTrackDbItem> &points, bool replace)
{
    return writeChildRows<TaskTrackDbItem>(
        CacheTableStatements::tasktrackdbitem, QStringLiteral("tasktrackdbitem"),
        {QStringLiteral("lat"), QStringLiteral("lng"), QStringLiteral("taskId")}, replace, points,
        pointValues, QStringLiteral("Inserting tracks"));
}

bool TaskChildTables::insertPolygonPoints(const QList<TaskPolygonDbItem> &points, bool replace)
{
    // A NULL id makes the database number every point anew.
    return writeChildRows<TaskPolygonDbItem>(
        CacheTableStatements::taskpolygondbitem, QStringLiteral("taskpolygondbitem"),
        {QStringLiteral("id"), QStringLiteral("lat"), QStringLiteral("lng"), QStringLiteral("taskId")},
        replace, points,
        [](const TaskPolygonDbItem &point) { return QVariantList{QVariant()} + pointValues(point); },
        QStringLiteral("Inserting polygon"));
}

// The last lambda tells which items to leave out. saveTasks relies on it, as it passes the meeting
// request of every written task, also of those that have none and hold vksRequestId 0.
bool TaskChildTables::insertVksMeetingRequests(const QList<VksMeetingRequestDbItem> &requests, bool replace)
{
    const QString context = QStringLiteral("Inserting vksMeetingRequest");
    return writeChildRows<VksMeetingRequestDbItem>(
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

// saveTasks runs this before the insert. A task that has lost its request gives no row to write,
// so without the delete its old request would stay and be read back.
bool TaskChildTables::deleteVksMeetingRequestsByIds(const QList<int> &executionIds)
{
    return DaoQueries::execIn(QStringLiteral("DELETE FROM vksmeetingrequestdbitem WHERE executionId IN ("),
                           QStringLiteral(")"), {}, DaoQueries::intsToVariants(executionIds),
                           QStringLiteral("Deleting vksmeetingrequestdbitem with ids"), deleteError);
}

bool TaskChildTables::saveVksMeetingRequest(const VksMeetingRequest &request)
{
    // If the insert fails, the && skips the commit and the destructor rolls back. Inside a
    // caller's unit the commit releases the savepoint into that unit, so the row lasts only if the
    // outer one is kept too.
    SqlTransaction transaction;
    return insertVksMeetingRequests({toVksMeetingRequestDbItem(request.executionId, request)}, true)
           && transaction.commit();
}

QList<MeasureDbItem> TaskChildTables::measuresByTaskIds(const QList<int> &taskIds)
{
    return readByIds<MeasureDbItem>(
        QStringLiteral("taskmeasuredbitem"), QStringLiteral("taskId"), taskIds,
        QStringLiteral("Reading measures from local DB"), [](const QSqlQuery &query) {
            // Columns are read by name, so the order of SELECT * does not matter, but the
            // constructor takes them by position. A NULL comes out of QVariant as 0 or an empty
            // string.
            return MeasureDbItem(ColumnIndexes::value(query, QLatin1String("dbId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("taskId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("entityId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("entityName")).toString(),
                                 ColumnIndexes::value(query, QLatin1String("type")).toString(),
                                 ColumnIndexes::value(query, QLatin1String("entityValueId")).toInt(),
                                 ColumnIndexes::value(query, QLatin1String("entityValueName")).toString());
        });
}

QList<MeasureDbItem> TaskChildTables::measuresByTaskId(int taskId)
{
    return measuresByTaskIds({taskId});
}

// ownerColumn fills the second constructor argument, whatever the table calls it. The query must
// already stand on a row, and the other seven columns must bear these names in the table read.
DimensionDbItem TaskChildTables::readDimensionRow(const QSqlQuery &query, const QString &ownerColumn)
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

QList<DimensionDbItem> TaskChildTables::dimensionsByTaskIds(const QList<int> &taskIds)
{
    // One name serves both the WHERE and the row mapping, so the column filtered on is the one
    // that ends up as the owner. The lambda may hold it by reference, as readByIds is done with
    // the callback before this method returns.
    const QString ownerColumn = QStringLiteral("taskId");
    return readByIds<DimensionDbItem>(
        QStringLiteral("taskdimensiondbitem"), ownerColumn, taskIds,
        QStringLiteral("Reading dimensions from local DB"),
        [&ownerColumn](const QSqlQuery &query) { return readDimensionRow(query, ownerColumn); });
}

QList<DimensionDbItem> TaskChildTables::dimensionsByTaskId(int taskId)
{
    return dimensionsByTaskIds({taskId});
}

QList<TaskTrackDbItem> TaskChildTables::trackByTaskIds(const QList<int> &taskIds)
{
    return readByIds<TaskTrackDbItem>(QStringLiteral("tasktrackdbitem"), QStringLiteral("taskId"),
                                      taskIds, QStringLiteral("Reading location from local DB"),
                                      readPointRow<TaskTrackDbItem>);
}

QList<TaskTrackDbItem> TaskChildTables::trackByTaskId(int taskId)
{
    return trackByTaskIds({taskId});
}

QList<TaskPolygonDbItem> TaskChildTables::polygonByTaskIds(const QList<int> &taskIds)
{
    return readByIds<TaskPolygonDbItem>(QStringLiteral("taskpolygondbitem"), QStringLiteral("taskId"),
                                        taskIds, QStringLiteral("Reading polygon from local DB"),
                                        readPointRow<TaskPolygonDbItem>);
}

QList<TaskPolygonDbItem> TaskChildTables::polygonByTaskId(int taskId)
{
    return polygonByTaskIds({taskId});
}

QList<TaskFileAttachmentDbItem> TaskChildTables::fileAttachmentsByExecutionIds(const QList<int> &executionIds)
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

QList<TaskFileAttachmentDbItem> TaskChildTables::fileAttachmentsByExecutionId(int executionId)
{
    return fileAttachmentsByExecutionIds({executionId});
}

QList<VksMeetingRequestDbItem> TaskChildTables::vksMeetingRequestsByExecutionIds(const QList<int> &executionIds)
{
    return readByIds<VksMeetingRequestDbItem>(
        QStringLiteral("vksmeetingrequestdbitem"), QStringLiteral("executionId"), executionIds,
        QStringLiteral("Reading vksMeetingRequest from local DB"), [](const QSqlQuery &query) {
            // The argument order is the constructor's: vksRequestId comes fifth here but second in
            // the insert, so the two lists cannot be copied from one another. The three times are
            // read with toLongLong, since an int would not hold values beyond 32 bits.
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

QList<VksMeetingRequestDbItem> TaskChildTables::vksMeetingRequestsByExecutionId(int executionId)
{
    return vksMeetingRequestsByExecutionIds({executionId});
}

// Makes one read per child table, six for one row, so 100 rows would take 600. For a list of tasks
// TaskDao::tasksWithChildrenByTypes asks for the children of all ids together.
void TaskChildTables::readChildren(TaskDbItem &row)
{
    const int id = row.executionId;
    row.measures = measuresByTaskId(id);
    row.dimensions = dimensionsByTaskId(id);
    row.routePoints = trackByTaskId(id);
    row.polygonPoints = polygonByTaskId(id);
    const QList<VksMeetingRequestDbItem> requests = vksMeetingRequestsByExecutionId(id);
    // With no stored request the row keeps the one it came with, while the lists above are
    // replaced even by empty ones. Pass in a fresh row if no earlier request may remain.
    if (!requests.isEmpty())
        row.meetingRequest = requests.first();

    // The file rows go into the acceptance and not into row.fileAttachments, which stays as it
    // was. Without files the acceptance is still replaced, by one made from an empty list.
    QList<ServerAcceptanceFileData> files;
    for (const TaskFileAttachmentDbItem &file : fileAttachmentsByExecutionId(id))
        files.append(toAcceptanceFile(file));
    row.acceptance = ServerAcceptanceData(files);
}

bool TaskChildTables::deleteTaskPoints(const QList<int> &taskIds)
{
    const QVariantList ids = DaoQueries::intsToVariants(taskIds);
    // The && stops at a failed track delete, so the polygon rows are then untouched. The two
    // deletes have no unit of their own: if the second fails, the caller's SqlTransaction is what
    // brings the tracks back.
    return DaoQueries::execIn(QStringLiteral("DELETE FROM tasktrackdbitem WHERE taskId IN ("),
                           QStringLiteral(")"), {}, ids, QStringLiteral("Deleting tracks with ids"),
                           deleteError)
        && DaoQueries::execIn(QStringLiteral("DELETE FROM taskpolygondbitem WHERE taskId IN ("),
                           QStringLiteral(")"), {}, ids, QStringLiteral("Deleting polygon with ids"),
                           deleteError);
}
