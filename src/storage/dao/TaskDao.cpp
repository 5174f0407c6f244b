/*
 * Saves, loads and deletes task rows together with their child rows, and passes the remaining
 * calls on to the class that owns the tables. Work that spans several tables is done here inside a
 * SqlTransaction: a step that fails leaves the method before commit, and the destructor takes back
 * what was written. The key under which a task row is stored ties it to its children, so saveTasks
 * writes the task rows first, while the deletes go the other way, children before tasks. Reading
 * by types collects the keys first and then asks for the child rows of all tasks together.
 */
#include "TaskDao.h"

#include "storage/dao/ActivityCacheTables.h"
#include "storage/dao/ActivityEventTables.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskChildTables.h"
#include "storage/dao/TaskDaoSql.h"
#include "storage/dao/TaskFilterTables.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/TaskRowTable.h"
#include "storage/dao/TaskStateTable.h"

#include <QDebug>

// The task rows and their child tables are written and read together here; each group of tables
// has its own class, to which the rest delegates.

using namespace TaskDaoSql;

namespace {

/** Own rows only: platform rows (with an sExecutionId) are never deleted by list type. */
QString ordinaryTasksOfTypes()
{
    // Leaves two brackets open, the list of types here and the IN of the DELETE it is put into, so
    // deleteTasksByTypes closes with two. The own-task condition stands before the type list, and
    // the binds must follow that order.
    return QStringLiteral("SELECT task.executionId FROM taskdbitem task WHERE ") + ownTaskCondition()
           + QStringLiteral(" AND task.type IN (");
}

} // namespace

// A false result has two meanings. If a step fails, the whole call is rolled back. If a row was
// refused, the rest is committed all the same: of 3 tasks with one refused, 2 are stored with
// their children and the result is false, since written holds 2 entries and tasks 3.
bool TaskDao::saveTasks(const QList<TaskDbItem> &tasks)
{
    // Opened before the first write, so that the return below and a failed step in the chain
    // further down both end in the destructor's rollback. Inside a caller's unit it nests, and the
    // outer commit decides.
    SqlTransaction transaction;
    // Pairs of the position in tasks and the key the row was stored under: (2, 57) means that
    // tasks.at(2) is now row 57. A refused task has no pair.
    QList<QPair<int, int>> written;
    if (!writeTaskRows(tasks, true, written))
        return false;

    // Children follow the key their row was stored under; the children of a row that could not
    // be written would only fail their foreign key.
    QList<int> keys;
    QList<TaskFileAttachmentDbItem> files;
    QList<MeasureDbItem> measures;
    QList<DimensionDbItem> dimensions;
    QList<TaskTrackDbItem> routePoints;
    QList<TaskPolygonDbItem> polygonPoints;
    QList<VksMeetingRequestDbItem> meetingRequests;
    // Goes over what was written, not over tasks, so refused rows bring in no children. In the
    // chain after the loop the order matters: points and requests are deleted by key before the
    // new ones go in; the other way round the fresh rows would be deleted too.
    for (const auto &[index, key] : written) {
        keys.append(key);
        // A copy, as the caller's list is const and setStoredKey changes the task. The key has to
        // be set before the child lists are read below: the task as passed in can carry another
        // key than the one in the database, and children gathered with that key would miss their
        // row.
        TaskDbItem task = tasks.at(index);
        task.setStoredKey(key);
        files += task.fileAttachments;
        measures += task.measures;
        dimensions += task.dimensions;
        routePoints += task.routePoints;
        polygonPoints += task.polygonPoints;
        // Added even when the task has no request; insertVksMeetingRequests leaves out those with
        // vksRequestId 0. The task's key is still in keys, so an old stored request is deleted in
        // the chain below.
        meetingRequests.append(task.meetingRequest);
    }

    // Points get new ids on every write: the earlier ones would stay beside them.
    const bool stored = insertFileAttachments(files, true) && insertMeasures(measures, true)
                        && insertDimensions(dimensions, true) && deleteTaskPoints(keys)
                        && insertTrackPoints(routePoints, true) && insertPolygonPoints(polygonPoints, true)
                        && deleteVksMeetingRequestsByIds(keys) && insertVksMeetingRequests(meetingRequests, true)
                        && transaction.commit();
    // A row refused as another execution's number leaves the others stored, and the list not whole.
    return stored && written.size() == tasks.size();
}

// Makes seven reads, one for the tasks and one per child table, however many tasks there are,
// where readChildren makes six for a single task. The bundles come back in the order of the task
// rows.
QList<TaskDbItemWithChildren> TaskDao::tasksWithChildrenByTypes(const QStringList &types)
{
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

    // The first request of each execution, in read order.
    QHash<int, VksMeetingRequestDbItem> firstRequests;
    for (const VksMeetingRequestDbItem &request : requests) {
        // QHash::insert replaces a value already there, so without this check the last request
        // would win. readChildren takes the first one too, so both ways of loading a task agree.
        if (!firstRequests.contains(request.executionId))
            firstRequests.insert(request.executionId, request);
    }

    // A key that repeats keeps its child rows on its first row only; the request goes with each.
    QList<TaskDbItemWithChildren> result;
    result.reserve(rows.size());
    for (const TaskDbItem &row : rows) {
        TaskDbItemWithChildren bundle;
        bundle.task = row;
        // take moves the list out of the hash and gives an empty one for a key that is not there.
        // With two rows of key 7 and three measures, the first bundle gets all three and the
        // second none.
        bundle.measures = measures.take(row.executionId);
        bundle.dimensions = dimensions.take(row.executionId);
        bundle.routePoints = routePoints.take(row.executionId);
        bundle.polygonPoints = polygonPoints.take(row.executionId);
        bundle.fileAttachments = files.take(row.executionId);
        // Looked up and not taken, so that rows with the same key all get the request. The end
        // check must come before the iterator is read; without a request the bundle keeps its
        // default one.
        const auto request = firstRequests.constFind(row.executionId);
        if (request != firstRequests.constEnd())
            bundle.meetingRequest = *request;
        result.append(bundle);
    }
    return result;
}

// Works on the ids as given, without the own-task condition of deleteTasksByTypes, so platform
// rows go too when their key is listed.
bool TaskDao::deleteTasksByIds(const QList<int> &executionIds)
{
    // One list of binds serves all four deletes, as executionId and taskId hold the same key.
    const QVariantList ids = DaoQueries::intsToVariants(executionIds);
    const QString close = QStringLiteral(")");
    SqlTransaction transaction;
    // The children go first, while their task rows still exist. The || stops at the first failure,
    // and the return leaves the unit uncommitted for the destructor to roll back.
    if (!DaoQueries::execIn(QStringLiteral("DELETE FROM taskfileattachmentdbitem WHERE executionId IN ("), close, {},
                            ids, QStringLiteral("Deleting file attachments with ids"), deleteError)
        || !DaoQueries::execIn(QStringLiteral("DELETE FROM taskdimensiondbitem WHERE taskId IN ("), close, {}, ids,
                               QStringLiteral("Deleting dimension with ids"), deleteError))
        return false;
    // Kept in a variable so that the log line can show it. A failure is not lost by that: the
    // return below tests it first and then runs neither the task delete nor the commit.
    const bool measuresDeleted = DaoQueries::execIn(
        QStringLiteral("DELETE FROM taskmeasuredbitem WHERE taskId IN ("), close, {}, ids,
        QStringLiteral("Deleting measures with ids"), deleteError);
    qDebug() << "Deleting measures with ids - done, successful = " << measuresDeleted;
    // Route, polygon and meeting request rows go with their task rows.
    return measuresDeleted
           && DaoQueries::execIn(QStringLiteral("DELETE FROM taskdbitem WHERE executionId IN ("), close, {}, ids,
                                 QStringLiteral("Deleting tasks with ids"), deleteError)
           && transaction.commit();
}

bool TaskDao::deleteTasksByTypes(const QStringList &types)
{
    QVariantList words;
    for (const QString &type : types)
        words.append(type);
    const QString closeSelect = QStringLiteral("))");

    // The child rows first: their sub-select reads the task rows.
    const QList<QPair<QString, QString>> deletions = {
        {QStringLiteral("DELETE FROM taskfileattachmentdbitem WHERE executionId IN ("),
         QStringLiteral("Deleting file attachments with types")},
        {QStringLiteral("DELETE FROM taskdimensiondbitem WHERE taskId IN ("),
         QStringLiteral("Deleting dimensions with types")},
        {QStringLiteral("DELETE FROM taskmeasuredbitem WHERE taskId IN ("), QStringLiteral("Deleting measures with types")},
        {QStringLiteral("DELETE FROM taskdbitem WHERE executionId IN ("), QStringLiteral("Deleting tasks with types")},
    };
    // One unit around all four deletes: a stop after the second would otherwise leave tasks
    // without files and dimensions but with measures. The task rows come last in the list, for
    // once they are gone the sub-select finds nothing and their measures could no longer be picked
    // by type.
    SqlTransaction transaction;
    for (const auto &[head, context] : deletions) {
        // The statement is put together from head, sub-select, types and both closing brackets.
        // ownTaskBinds comes before the types because its condition stands before the type list.
        if (!DaoQueries::execIn(head + ordinaryTasksOfTypes(), closeSelect, ownTaskBinds(), words, context,
                                deleteError))
            return false;
    }
    return transaction.commit();
}

bool TaskDao::insertTaskRows(const QList<TaskDbItem> &tasks, bool replace)
{
    return TaskRowTable::insertTaskRows(tasks, replace);
}

// written receives the index and key of the stored rows. True does not mean that all tasks were
// stored: saveTasks compares the sizes to find that out.
bool TaskDao::writeTaskRows(const QList<TaskDbItem> &tasks, bool replace, QList<QPair<int, int>> &written)
{
    return TaskRowTable::writeTaskRows(tasks, replace, written);
}

bool TaskDao::isKeyOfAnotherExecution(int key, const QString &sExecutionId)
{
    return TaskRowTable::isKeyOfAnotherExecution(key, sExecutionId);
}

// Callers that write several child tables need one SqlTransaction around the calls, as in
// saveTasks, since a failure here takes back nothing that an earlier call wrote.
bool TaskDao::insertFileAttachments(const QList<TaskFileAttachmentDbItem> &files, bool replace)
{
    return TaskChildTables::insertFileAttachments(files, replace);
}

bool TaskDao::insertMeasures(const QList<MeasureDbItem> &measures, bool replace)
{
    return TaskChildTables::insertMeasures(measures, replace);
}

bool TaskDao::insertDimensions(const QList<DimensionDbItem> &dimensions, bool replace)
{
    return TaskChildTables::insertDimensions(dimensions, replace);
}

// Adds points beside the stored ones, whatever replace says. To exchange a track, call
// deleteTaskPoints first; it removes the polygon of the task as well, so both have to be written
// again.
bool TaskDao::insertTrackPoints(const QList<TaskTrackDbItem> &points, bool replace)
{
    return TaskChildTables::insertTrackPoints(points, replace);
}

bool TaskDao::insertPolygonPoints(const QList<TaskPolygonDbItem> &points, bool replace)
{
    return TaskChildTables::insertPolygonPoints(points, replace);
}

bool TaskDao::insertVksMeetingRequests(const QList<VksMeetingRequestDbItem> &requests, bool replace)
{
    return TaskChildTables::insertVksMeetingRequests(requests, replace);
}

bool TaskDao::deleteVksMeetingRequestsByIds(const QList<int> &executionIds)
{
    return TaskChildTables::deleteVksMeetingRequestsByIds(executionIds);
}

bool TaskDao::saveVksMeetingRequest(const VksMeetingRequest &request)
{
    return TaskChildTables::saveVksMeetingRequest(request);
}

int TaskDao::autoIdFor(const QString &sExecutionId, int standardEntityId)
{
    return TaskRowTable::autoIdFor(sExecutionId, standardEntityId);
}

QList<TaskDbItem> TaskDao::taskByExecutionId(int executionId)
{
    return TaskRowTable::taskByExecutionId(executionId);
}

QList<TaskDbItem> TaskDao::taskBySExecutionId(const QString &sExecutionId, int standardEntityId)
{
    return TaskRowTable::taskBySExecutionId(sExecutionId, standardEntityId);
}

QList<TaskDbItem> TaskDao::tasksByTypes(const QStringList &types)
{
    return TaskRowTable::tasksByTypes(types);
}

QList<TaskDbItem> TaskDao::tasksExceptTypes(const QString &firstType, const QString &secondType)
{
    return TaskRowTable::tasksExceptTypes(firstType, secondType);
}

QList<TaskDbItem> TaskDao::buttonTasks()
{
    return TaskRowTable::buttonTasks();
}

QList<MeasureDbItem> TaskDao::measuresByTaskIds(const QList<int> &taskIds)
{
    return TaskChildTables::measuresByTaskIds(taskIds);
}

QList<MeasureDbItem> TaskDao::measuresByTaskId(int taskId)
{
    return TaskChildTables::measuresByTaskId(taskId);
}

QList<DimensionDbItem> TaskDao::dimensionsByTaskIds(const QList<int> &taskIds)
{
    return TaskChildTables::dimensionsByTaskIds(taskIds);
}

QList<DimensionDbItem> TaskDao::dimensionsByTaskId(int taskId)
{
    return TaskChildTables::dimensionsByTaskId(taskId);
}

QList<TaskTrackDbItem> TaskDao::trackByTaskIds(const QList<int> &taskIds)
{
    return TaskChildTables::trackByTaskIds(taskIds);
}

QList<TaskTrackDbItem> TaskDao::trackByTaskId(int taskId)
{
    return TaskChildTables::trackByTaskId(taskId);
}

QList<TaskPolygonDbItem> TaskDao::polygonByTaskIds(const QList<int> &taskIds)
{
    return TaskChildTables::polygonByTaskIds(taskIds);
}

QList<TaskPolygonDbItem> TaskDao::polygonByTaskId(int taskId)
{
    return TaskChildTables::polygonByTaskId(taskId);
}

QList<TaskFileAttachmentDbItem> TaskDao::fileAttachmentsByExecutionIds(const QList<int> &executionIds)
{
    return TaskChildTables::fileAttachmentsByExecutionIds(executionIds);
}

QList<TaskFileAttachmentDbItem> TaskDao::fileAttachmentsByExecutionId(int executionId)
{
    return TaskChildTables::fileAttachmentsByExecutionId(executionId);
}

QList<VksMeetingRequestDbItem> TaskDao::vksMeetingRequestsByExecutionIds(const QList<int> &executionIds)
{
    return TaskChildTables::vksMeetingRequestsByExecutionIds(executionIds);
}

QList<VksMeetingRequestDbItem> TaskDao::vksMeetingRequestsByExecutionId(int executionId)
{
    return TaskChildTables::vksMeetingRequestsByExecutionId(executionId);
}

// Leaves the row's fileAttachments alone: the files arrive in its acceptance.
// tasksWithChildrenByTypes hands them out as fileAttachments instead, so code that moves from one
// to the other must look for them elsewhere.
void TaskDao::readChildren(TaskDbItem &row)
{
    TaskChildTables::readChildren(row);
}

DimensionDbItem TaskDao::readDimensionRow(const QSqlQuery &query, const QString &ownerColumn)
{
    return TaskChildTables::readDimensionRow(query, ownerColumn);
}

bool TaskDao::clearFilters()
{
    return TaskFilterTables::clearFilters();
}

bool TaskDao::insertFilter(const FilterItem &filter)
{
    return TaskFilterTables::insertFilter(filter);
}

bool TaskDao::insertFilterValues(const QList<FilterItemValue> &values, int filterId)
{
    return TaskFilterTables::insertFilterValues(values, filterId);
}

QList<FilterItem> TaskDao::getFilters()
{
    return TaskFilterTables::getFilters();
}

bool TaskDao::refreshFilters(const FiltersItem &filters)
{
    return TaskFilterTables::refreshFilters(filters);
}

bool TaskDao::saveTaskStates(const QMap<VertexKey, VertexState> &states)
{
    return TaskStateTable::saveTaskStates(states);
}

QMap<VertexKey, VertexState> TaskDao::getTaskStates()
{
    return TaskStateTable::getTaskStates();
}

// The list is a non-const reference, so the callee is free to change the caller's items;
// saveActivity below takes its item const.
bool TaskDao::saveActivities(int activityTypeId, QList<ServerActivityData> &activities)
{
    return ActivityCacheTables::saveActivities(activityTypeId, activities);
}

bool TaskDao::saveActivity(int activityTypeId, const ServerActivityData &activity)
{
    return ActivityCacheTables::saveActivity(activityTypeId, activity);
}

bool TaskDao::insertActivityRows(int activityTypeId, QList<ServerActivityData> &activities, bool replace)
{
    return ActivityCacheTables::insertActivityRows(activityTypeId, activities, replace);
}

bool TaskDao::insertActivitySubjects(int activityTypeId, const QString &vaskId,
                                     const QList<ServerSubjectData> &subjects, bool replace)
{
    return ActivityCacheTables::insertActivitySubjects(activityTypeId, vaskId, subjects, replace);
}

bool TaskDao::insertActivityObjects(int activityTypeId, const QString &vaskId, const QList<ServerObjectData> &objects,
                                    bool replace)
{
    return ActivityCacheTables::insertActivityObjects(activityTypeId, vaskId, objects, replace);
}

bool TaskDao::insertActivityInspectors(int activityTypeId, const QString &vaskId,
                                       const QList<ServerInspectorData> &inspectors, bool replace)
{
    return ActivityCacheTables::insertActivityInspectors(activityTypeId, vaskId, inspectors, replace);
}

bool TaskDao::insertActivityDocumentFiles(int activityTypeId, const QString &vaskId,
                                          const QList<ServerActivityDocumentData> &documents, bool replace)
{
    return ActivityCacheTables::insertActivityDocumentFiles(activityTypeId, vaskId, documents, replace);
}

bool TaskDao::insertActivityMediaFiles(int activityTypeId, const QString &vaskId,
                                       const QList<ServerMediaFileData> &files, bool replace)
{
    return ActivityCacheTables::insertActivityMediaFiles(activityTypeId, vaskId, files, replace);
}

bool TaskDao::createActivityTable()
{
    return ActivityCacheTables::createActivityTable();
}

bool TaskDao::createMediaFileTable()
{
    return ActivityCacheTables::createMediaFileTable();
}

QList<ServerActivityData> TaskDao::activitiesByType(int activityTypeId, bool completed)
{
    return ActivityCacheTables::activitiesByType(activityTypeId, completed);
}

QList<ServerActivityData> TaskDao::downloadedActivitiesByType(int activityTypeId, bool completed)
{
    return ActivityCacheTables::downloadedActivitiesByType(activityTypeId, completed);
}

// The activities come back through the first argument, which leaves the bool free for the outcome.
// activitiesByType returns a list alone, so its type cannot tell a failed read from an empty
// result.
bool TaskDao::loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed)
{
    return ActivityCacheTables::loadActivities(activities, activityTypeId, completed);
}

bool TaskDao::loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed)
{
    return ActivityCacheTables::loadDownloadedActivities(activities, activityTypeId, completed);
}

bool TaskDao::activityByNum(ServerActivityData &activity, int num)
{
    return ActivityCacheTables::activityByNum(activity, num);
}

// The return type has no room for a missing row, so the caller has to judge by the item itself;
// activityByNum returns a bool beside its item.
ServerActivityData TaskDao::activityByVaskId(int activityTypeId, const QString &vaskId)
{
    return ActivityCacheTables::activityByVaskId(activityTypeId, vaskId);
}

QList<ServerSubjectData> TaskDao::subjectsByVaskId(const QString &vaskId)
{
    return ActivityCacheTables::subjectsByVaskId(vaskId);
}

QList<ServerObjectData> TaskDao::objectsByVaskId(const QString &vaskId)
{
    return ActivityCacheTables::objectsByVaskId(vaskId);
}

QList<ServerInspectorData> TaskDao::inspectorsByVaskId(const QString &vaskId)
{
    return ActivityCacheTables::inspectorsByVaskId(vaskId);
}

QList<ServerActivityDocumentData> TaskDao::documentFilesByVaskId(const QString &vaskId)
{
    return ActivityCacheTables::documentFilesByVaskId(vaskId);
}

QList<ServerMediaFileData> TaskDao::mediaFilesByVaskId(const QString &vaskId)
{
    return ActivityCacheTables::mediaFilesByVaskId(vaskId);
}

bool TaskDao::isActivityDownloaded(const QString &vaskId)
{
    return ActivityCacheTables::isActivityDownloaded(vaskId);
}

bool TaskDao::setActivityDownloaded(const QString &vaskId)
{
    return ActivityCacheTables::setActivityDownloaded(vaskId);
}

bool TaskDao::saveActivityEvents(int activityTypeId, const QString &appealId, ServerActivityEventsData &events)
{
    return ActivityEventTables::saveActivityEvents(activityTypeId, appealId, events);
}

// The two flags have three states: true, false and not set. boost::none is not the same as false,
// so a caller must not turn an unknown value into false. Both have the same type, so swapped flags
// would still compile.
bool TaskDao::insertActivityTasks(const QString &appealId, boost::optional<bool> isCompleted,
                                  boost::optional<bool> isEvent, QList<ServerEventTaskData> &tasks, bool replace)
{
    return ActivityEventTables::insertActivityTasks(appealId, isCompleted, isEvent, tasks, replace);
}

bool TaskDao::insertActivityActiveTask(int activityTypeId, const ServerSubserviceProcessData &process, bool replace)
{
    return ActivityEventTables::insertActivityActiveTask(activityTypeId, process, replace);
}

bool TaskDao::insertActivityEvent(int activityTypeId, const ServerEventData &event, bool replace)
{
    return ActivityEventTables::insertActivityEvent(activityTypeId, event, replace);
}

ServerActivityEventsData TaskDao::loadActivityEvents(int activityTypeId, const QString &appealId)
{
    return ActivityEventTables::loadActivityEvents(activityTypeId, appealId);
}

QList<ServerEventTaskData> TaskDao::activityTasksByAppeal(const QString &appealId, boost::optional<bool> isCompleted,
                                                          boost::optional<bool> isEvent)
{
    return ActivityEventTables::activityTasksByAppeal(appealId, isCompleted, isEvent);
}

QMap<QString, ServerEventTaskData> TaskDao::activityTasksById(const QString &taskId)
{
    return ActivityEventTables::activityTasksById(taskId);
}

QList<ServerSubserviceProcessData> TaskDao::activeTasksByTypeAndAppeal(int activityTypeId, const QString &appealId)
{
    return ActivityEventTables::activeTasksByTypeAndAppeal(activityTypeId, appealId);
}

// A QMap is ordered by its key, so the order in which the rows were read is not kept;
// activeTasksByTypeAndAppeal gives a list instead.
QMap<int, ServerSubserviceProcessData> TaskDao::activeTasksByAppeal(const QString &appealId)
{
    return ActivityEventTables::activeTasksByAppeal(appealId);
}

QList<ServerEventData> TaskDao::activityEventsByTypeAndAppeal(int activityTypeId, const QString &appealId)
{
    return ActivityEventTables::activityEventsByTypeAndAppeal(activityTypeId, appealId);
}

bool TaskDao::setActivityTaskAutocomplete(const QString &taskId, bool autocomplete)
{
    return ActivityEventTables::setActivityTaskAutocomplete(taskId, autocomplete);
}

bool TaskDao::setActivityTaskDownloaded(const ServerEventTaskData &task)
{
    return ActivityEventTables::setActivityTaskDownloaded(task);
}

void TaskDao::fillActivityChildren(QList<ServerActivityData> &activities)
{
    ActivityCacheTables::fillActivityChildren(activities);
}

// Removes route and polygon points and leaves the task rows. It is made of two deletes without a
// unit of their own, so call it inside a SqlTransaction, as saveTasks does.
bool TaskDao::deleteTaskPoints(const QList<int> &taskIds)
{
    return TaskChildTables::deleteTaskPoints(taskIds);
}
