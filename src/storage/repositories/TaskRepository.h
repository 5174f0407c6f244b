#pragma once

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "model/tasks/TaskItem.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/states/VertexKey.h"
#include "model/tasks/states/VertexState.h"

#include <QList>
#include <QMap>
#include <QStringList>

class DatabaseManager;
struct TaskDbItem;

/**
 * The cached task lists. Unallocated tasks ("new", "TYPE_TESTS_NEW") live only in memory, keyed by
 * execution id; every other task goes to the task cache. Also forwards the task states and the
 * meeting request, so that its users need no database access.
 */
class TaskRepository
{
public:
    explicit TaskRepository(DatabaseManager *database);

    /**
     * False when a task could not be stored (its number belongs to another execution, or a write failed). A task's
     * completion never goes back: a row keeps the later of the stored one and the one given.
     */
    [[nodiscard]] bool saveTasks(const QList<TaskItem> &tasks);
    [[nodiscard]] bool saveTask(const TaskItem &task);

    /** The stored task with its children, else the in-memory copy; empty when neither exists. */
    QList<TaskItem> getTasksByExecutionId(int executionId);
    QList<TaskItem> getTaskBySExecutionId(const QString &sExecutionId, int standardEntityId);
    QList<TaskItem> getTasksByStatuses(const QStringList &types);
    QList<TaskItem> getAllocatedTasks();
    /** The in-memory tasks in ascending execution id; the database is not read. */
    QList<TaskItem> getUnallocatedTasks() const;
    QList<TaskItem> getButtonTasks();

    /** Stores the task as "in_progress"; an in-memory copy stays as it was. False when not stored. */
    [[nodiscard]] bool markTaskInProgress(int executionId);

    // Removals pass UnsentWorkGate: a task whose execution holds work the server has not taken stays, and
    // goes to kept when asked. False only when a removal failed.

    /** From the database only. */
    [[nodiscard]] bool deleteTasks(const QList<TaskItem> &tasks, QList<TaskItem> *kept = nullptr);
    /** From the database and from memory. */
    [[nodiscard]] bool removeTasks(const QList<TaskItem> &tasks, QList<TaskItem> *kept = nullptr);
    /** From memory only; gives the number of entries removed. */
    int removeTaskFromCache(const TaskItem &task);
    [[nodiscard]] bool deleteTasksByTypes(const QStringList &types, QList<TaskItem> *kept = nullptr);

    [[nodiscard]] bool saveTaskStates(const QMap<VertexKey, VertexState> &states);
    QMap<VertexKey, VertexState> getTaskStates();
    [[nodiscard]] bool saveVksMeetingRequest(const VksMeetingRequest &request);

    // The activity cache, forwarded to the task DAO.

    /** An empty page writes nothing. The activities take the downloaded flag as stored. */
    [[nodiscard]] bool saveActivities(int activityTypeId, QList<ServerActivityData> &activities);
    [[nodiscard]] bool saveActivity(int activityTypeId, const ServerActivityData &activity);
    [[nodiscard]] bool saveActivityEvents(int activityTypeId, const QString &appealId, ServerActivityEventsData &events);
    bool loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    bool loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    /** The stored activity with its child lists; a default record when none is stored. */
    ServerActivityData getActivity(int activityTypeId, const QString &vaskId);
    [[nodiscard]] bool setActivityDownloaded(const QString &vaskId);
    bool isActivityDownloaded(const ServerActivityData &activity);
    [[nodiscard]] bool setActivityTaskDownloaded(const ServerEventTaskData &task);
    ServerActivityEventsData loadActivityEvents(int activityTypeId, const QString &appealId);

private:
    static bool isUnallocated(const TaskItem &task);
    TaskItem readWithChildren(TaskDbItem row);

    DatabaseManager *m_database;
    QMap<int, TaskItem> m_unallocatedTasks;
};
