#pragma once

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/filters/FilterItem.h"
#include "model/tasks/filters/FiltersItem.h"
#include "model/tasks/states/VertexKey.h"
#include "model/tasks/states/VertexState.h"
#include "storage/dao/TaskDbItem.h"
#include "storage/dao/TaskDbItemWithChildren.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <boost/optional.hpp>

class QSqlQuery;

/**
 * The offline task lists (taskdbitem and its six child tables), the cached task filters and the
 * task states, on the default connection. It holds no data: the tables are the state. Every write is
 * one unit (SqlTransaction), kept whole or not at all, and gives whether it was kept; inside a caller's
 * unit it commits into that one. Failures are logged; a failed read gives an empty result.
 */
class TaskDao
{
public:
    // Task rows and their children.

    /**
     * Stores the tasks with their children under the key each row gets, in one transaction. False
     * when a row was not written (refused as another execution's number, or failed).
     */
    [[nodiscard]] bool saveTasks(const QList<TaskDbItem> &tasks);
    /** Task rows only, in their own transaction; false when a row was not written. */
    [[nodiscard]] bool insertTaskRows(const QList<TaskDbItem> &tasks, bool replace);
    /**
     * Writes task rows inside the caller's unit until the first failure (false); appends (index in
     * tasks, stored key) of every row written to written, the key being its execution id, or the
     * autoId of its platform pair when that is 0.
     */
    [[nodiscard]] bool writeTaskRows(const QList<TaskDbItem> &tasks, bool replace, QList<QPair<int, int>> &written);
    static bool isKeyOfAnotherExecution(int key, const QString &sExecutionId);
    [[nodiscard]] bool insertFileAttachments(const QList<TaskFileAttachmentDbItem> &files, bool replace);
    [[nodiscard]] bool insertMeasures(const QList<MeasureDbItem> &measures, bool replace);
    [[nodiscard]] bool insertDimensions(const QList<DimensionDbItem> &dimensions, bool replace);
    [[nodiscard]] bool insertTrackPoints(const QList<TaskTrackDbItem> &points, bool replace);
    [[nodiscard]] bool insertPolygonPoints(const QList<TaskPolygonDbItem> &points, bool replace);
    /** Rows without a request (vksRequestId 0) are skipped. */
    [[nodiscard]] bool insertVksMeetingRequests(const QList<VksMeetingRequestDbItem> &requests, bool replace);
    [[nodiscard]] bool deleteVksMeetingRequestsByIds(const QList<int> &executionIds);
    /** Stored under the request's own execution id; a request with id 0 is not written. */
    [[nodiscard]] bool saveVksMeetingRequest(const VksMeetingRequest &request);
    /** The number a platform task (no server execution id) is stored under; stable per pair. */
    int autoIdFor(const QString &sExecutionId, int standardEntityId);

    QList<TaskDbItem> taskByExecutionId(int executionId);
    QList<TaskDbItem> taskBySExecutionId(const QString &sExecutionId, int standardEntityId);
    /** An empty list matches the rows whose type is the empty text. */
    QList<TaskDbItem> tasksByTypes(const QStringList &types);
    QList<TaskDbItem> tasksExceptTypes(const QString &firstType, const QString &secondType);
    /** Button tasks that are not executed. */
    QList<TaskDbItem> buttonTasks();
    QList<TaskDbItemWithChildren> tasksWithChildrenByTypes(const QStringList &types);

    QList<MeasureDbItem> measuresByTaskIds(const QList<int> &taskIds);
    QList<MeasureDbItem> measuresByTaskId(int taskId);
    QList<DimensionDbItem> dimensionsByTaskIds(const QList<int> &taskIds);
    QList<DimensionDbItem> dimensionsByTaskId(int taskId);
    QList<TaskTrackDbItem> trackByTaskIds(const QList<int> &taskIds);
    QList<TaskTrackDbItem> trackByTaskId(int taskId);
    QList<TaskPolygonDbItem> polygonByTaskIds(const QList<int> &taskIds);
    QList<TaskPolygonDbItem> polygonByTaskId(int taskId);
    QList<TaskFileAttachmentDbItem> fileAttachmentsByExecutionIds(const QList<int> &executionIds);
    QList<TaskFileAttachmentDbItem> fileAttachmentsByExecutionId(int executionId);
    QList<VksMeetingRequestDbItem> vksMeetingRequestsByExecutionIds(const QList<int> &executionIds);
    QList<VksMeetingRequestDbItem> vksMeetingRequestsByExecutionId(int executionId);
    /**
     * Replaces the row's child lists with the stored ones; the first meeting request of the
     * execution becomes its request, and its file rows become the acceptance's files.
     */
    void readChildren(TaskDbItem &row);

    [[nodiscard]] bool deleteTasksByIds(const QList<int> &executionIds);
    /**
     * Deletes the ordinary tasks of these list types with their children. Platform rows (with an
     * sExecutionId) stay: they hold forms saved for offline work, which no task list brings back.
     */
    [[nodiscard]] bool deleteTasksByTypes(const QStringList &types);

    /** A dimension row of any owner table; ownerColumn names the owner's id column. */
    static DimensionDbItem readDimensionRow(const QSqlQuery &query, const QString &ownerColumn);

    // Cached task filters.

    [[nodiscard]] bool clearFilters();
    /** The filter row, then its values; a filter whose row fails keeps none of its values. */
    [[nodiscard]] bool insertFilter(const FilterItem &filter);
    [[nodiscard]] bool insertFilterValues(const QList<FilterItemValue> &values, int filterId);
    /** The stored filters with their values in row order; filters without values are left out. */
    QList<FilterItem> getFilters();
    /**
     * Replaces the cache with the list filters of a fetched set named "важность" or "фильтр" in any
     * letter case.
     */
    [[nodiscard]] bool refreshFilters(const FiltersItem &filters);

    // Done and total counts of the task states.

    /** One row per execution id; of two keys with the same id the later one in map order stays. */
    [[nodiscard]] bool saveTaskStates(const QMap<VertexKey, VertexState> &states);
    /** Keys (execution id, 0), states made from the stored counts. */
    QMap<VertexKey, VertexState> getTaskStates();

    // The activity cache: one row per activity (by vask id) with five child lists.

    /**
     * A page of the list: activity rows, then each activity's subjects, objects, inspectors,
     * document files (earlier rows of these four are removed first) and media files (replaced by
     * id: sign requests refer to them). The caller's activities take the downloaded flag as stored.
     */
    [[nodiscard]] bool saveActivities(int activityTypeId, QList<ServerActivityData> &activities);
    /** One card: as a page save, but the card's objects are not written and the stored ones stay. */
    [[nodiscard]] bool saveActivity(int activityTypeId, const ServerActivityData &activity);
    [[nodiscard]] bool insertActivityRows(int activityTypeId, QList<ServerActivityData> &activities, bool replace);
    [[nodiscard]] bool insertActivitySubjects(int activityTypeId, const QString &vaskId, const QList<ServerSubjectData> &subjects,
                                bool replace);
    [[nodiscard]] bool insertActivityObjects(int activityTypeId, const QString &vaskId, const QList<ServerObjectData> &objects,
                               bool replace);
    [[nodiscard]] bool insertActivityInspectors(int activityTypeId, const QString &vaskId,
                                  const QList<ServerInspectorData> &inspectors, bool replace);
    [[nodiscard]] bool insertActivityDocumentFiles(int activityTypeId, const QString &vaskId,
                                     const QList<ServerActivityDocumentData> &documents, bool replace);
    [[nodiscard]] bool insertActivityMediaFiles(int activityTypeId, const QString &vaskId, const QList<ServerMediaFileData> &files,
                                  bool replace);
    [[nodiscard]] bool createActivityTable();
    [[nodiscard]] bool createMediaFileTable();

    /** Completed: status code exactly "complete"; otherwise any other code. A NULL code is in neither. */
    QList<ServerActivityData> activitiesByType(int activityTypeId, bool completed);
    QList<ServerActivityData> downloadedActivitiesByType(int activityTypeId, bool completed);
    /** Replaces the list's content by the activities with their child lists; true when any. */
    bool loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    bool loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    /** The first activity with this number, without child lists; false (activity untouched) when none. */
    bool activityByNum(ServerActivityData &activity, int num);
    /** The activity of that type and vask id with its child lists; a default record when none is stored. */
    ServerActivityData activityByVaskId(int activityTypeId, const QString &vaskId);
    QList<ServerSubjectData> subjectsByVaskId(const QString &vaskId);
    QList<ServerObjectData> objectsByVaskId(const QString &vaskId);
    QList<ServerInspectorData> inspectorsByVaskId(const QString &vaskId);
    /** One document per stored file. */
    QList<ServerActivityDocumentData> documentFilesByVaskId(const QString &vaskId);
    QList<ServerMediaFileData> mediaFilesByVaskId(const QString &vaskId);
    bool isActivityDownloaded(const QString &vaskId);
    [[nodiscard]] bool setActivityDownloaded(const QString &vaskId);

    // The steps of an appeal: its process, its event and their tasks.

    /** The caller's tasks take the downloaded flag as stored. */
    [[nodiscard]] bool saveActivityEvents(int activityTypeId, const QString &appealId, ServerActivityEventsData &events);
    /** A task keeps a stored downloaded flag (same id and execution id, whatever the appeal). */
    [[nodiscard]] bool insertActivityTasks(const QString &appealId, boost::optional<bool> isCompleted,
                             boost::optional<bool> isEvent, QList<ServerEventTaskData> &tasks, bool replace);
    [[nodiscard]] bool insertActivityActiveTask(int activityTypeId, const ServerSubserviceProcessData &process, bool replace);
    [[nodiscard]] bool insertActivityEvent(int activityTypeId, const ServerEventData &event, bool replace);
    ServerActivityEventsData loadActivityEvents(int activityTypeId, const QString &appealId);
    /** A present filter takes rows holding that value or NULL; an absent one only NULL rows. */
    QList<ServerEventTaskData> activityTasksByAppeal(const QString &appealId, boost::optional<bool> isCompleted,
                                                     boost::optional<bool> isEvent);
    /** Appeal id to the task stored under it. */
    QMap<QString, ServerEventTaskData> activityTasksById(const QString &taskId);
    QList<ServerSubserviceProcessData> activeTasksByTypeAndAppeal(int activityTypeId, const QString &appealId);
    /** Activity type to the appeal's process. */
    QMap<int, ServerSubserviceProcessData> activeTasksByAppeal(const QString &appealId);
    QList<ServerEventData> activityEventsByTypeAndAppeal(int activityTypeId, const QString &appealId);
    /** Every row of the task, whatever its appeal. */
    [[nodiscard]] bool setActivityTaskAutocomplete(const QString &taskId, bool autocomplete);
    [[nodiscard]] bool setActivityTaskDownloaded(const ServerEventTaskData &task);

private:
    void fillActivityChildren(QList<ServerActivityData> &activities);
    [[nodiscard]] bool deleteTaskPoints(const QList<int> &taskIds);
};
