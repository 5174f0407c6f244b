/*
 * Divides tasks between the task DAO and a map in memory, and brings them together again for
 * callers. saveTasks chooses the store by task type; a read by execution id asks the database
 * first and the map second. Bulk removals first ask UnsentWorkGate which tasks may go, and then
 * act on its answer. Task states, meeting requests and activities pass straight through to the
 * DAO.
 */
#include "TaskRepository.h"

#include "common/constants/TaskKinds.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/UnsentWorkGate.h"

#include <QSet>

TaskRepository::TaskRepository(DatabaseManager *database) : m_database(database) {}

bool TaskRepository::isUnallocated(const TaskItem &task)
{
    // The type alone decides the store, so a task whose type changes is routed differently at its
    // next save.
    return newTaskListTypes().contains(task.type);
}

bool TaskRepository::saveTasks(const QList<TaskItem> &tasks)
{
    if (tasks.isEmpty())
        return true;

    QList<TaskDbItem> rows;
    for (const TaskItem &task : tasks) {
        // The map holds one task per execution id, so a later one replaces an earlier one. The
        // insertion comes before the database write and stays even when that write fails.
        if (isUnallocated(task))
            m_unallocatedTasks.insert(task.executionId, task);
        else
            rows.append(toTaskDbItem(task));
    }

    // A platform task whose execution is already stored is kept under that execution's id; the
    // task cache moves its children there with it.
    for (TaskDbItem &row : rows) {
        // Without the server's string id there is nothing to match a stored execution by, so the
        // row keeps the id it came with.
        if (row.sExecutionId.isEmpty())
            continue;
        const QList<ExecutionData> executions =
            m_database->executionDao()->getExecutionsBySIdAndStandardEntity(row.sExecutionId,
                                                                            row.standardEntityId);
        // A row that arrives with execution id 40 while the matching stored execution has id 7 is
        // saved under 7.
        if (!executions.isEmpty())
            row.executionId = executions.first().id;
    }

    // The row shows the latest completion the server listed: a list asked before another and answered after it names
    // an older one. What the phone knows the server took from it is kept apart (UnsentExecutions::knownCompletion).
    for (TaskDbItem &row : rows) {
        // This must follow the loop above, because the stored row is looked up by the final
        // execution id. A stored 12:00 against a given 11:00 leaves 12:00, and a row not stored
        // yet keeps its own time.
        for (const TaskDbItem &stored : m_database->taskDao()->taskByExecutionId(row.executionId))
            row.completionTime = qMax(row.completionTime, stored.completionTime);
    }

    // No rows here means that every task went to memory, where there is no write to fail.
    return rows.isEmpty() || m_database->taskDao()->saveTasks(rows);
}

bool TaskRepository::saveTask(const TaskItem &task)
{
    return saveTasks({task});
}

// Takes the row by value because readChildren completes it in place before the conversion.
TaskItem TaskRepository::readWithChildren(TaskDbItem row)
{
    m_database->taskDao()->readChildren(row);
    return toTaskItem(row);
}

QList<TaskItem> TaskRepository::getTasksByExecutionId(int executionId)
{
    QList<TaskItem> tasks;
    for (const TaskDbItem &row : m_database->taskDao()->taskByExecutionId(executionId))
        tasks.append(readWithChildren(row));
    // A stored row hides the copy in memory. So after markTaskInProgress this gives the stored
    // task, although the older copy is still in the map.
    if (tasks.isEmpty() && m_unallocatedTasks.contains(executionId))
        tasks.append(m_unallocatedTasks.value(executionId));
    return tasks;
}

QList<TaskItem> TaskRepository::getTaskBySExecutionId(const QString &sExecutionId, int standardEntityId)
{
    QList<TaskItem> tasks;
    // The rows are converted as they come: this path makes no readChildren call, unlike the read
    // by execution id.
    for (const TaskDbItem &row : m_database->taskDao()->taskBySExecutionId(sExecutionId, standardEntityId))
        tasks.append(toTaskItem(row));
    return tasks;
}

QList<TaskItem> TaskRepository::getTasksByStatuses(const QStringList &types)
{
    QList<TaskItem> tasks;
    // The selection is by list type, whatever the method's name says, and each bundle already
    // brings the children.
    for (const TaskDbItemWithChildren &bundle : m_database->taskDao()->tasksWithChildrenByTypes(types))
        tasks.append(toTaskItemWithChildren(bundle));
    return tasks;
}

QList<TaskItem> TaskRepository::getAllocatedTasks()
{
    QList<TaskItem> tasks;
    const QList<TaskDbItem> rows =
        m_database->taskDao()->tasksExceptTypes(TaskListKinds::newTask, TaskListKinds::testsNew);
    // The rows serve only for their ids here. Each task is read again through
    // getTasksByExecutionId, which adds the children.
    for (const TaskDbItem &row : rows)
        tasks += getTasksByExecutionId(row.executionId);
    return tasks;
}

QList<TaskItem> TaskRepository::getUnallocatedTasks() const
{
    QList<TaskItem> tasks;
    for (const TaskItem &task : m_unallocatedTasks) {
        if (isUnallocated(task))
            tasks.append(task);
    }
    return tasks;
}

QList<TaskItem> TaskRepository::getButtonTasks()
{
    QList<TaskItem> tasks;
    for (const TaskDbItem &row : m_database->taskDao()->buttonTasks())
        tasks.append(toTaskItem(row));
    return tasks;
}

bool TaskRepository::markTaskInProgress(int executionId)
{
    bool stored = true;
    // Works on copies. The new type is what makes saveTask choose the database instead of the map.
    // An unknown id gives an empty list, and the answer is then true.
    for (TaskItem task : getTasksByExecutionId(executionId)) {
        task.type = TaskListKinds::inProgress;
        // saveTask stands before the && so that an earlier failure does not keep the next task
        // from being saved.
        stored = saveTask(task) && stored;
    }
    return stored;
}

bool TaskRepository::deleteTasks(const QList<TaskItem> &tasks, QList<TaskItem> *kept)
{
    // The gate gives back the tasks that may go and puts the others into kept. The map is not
    // touched, so a copy in memory can still be found by its id afterwards.
    const QList<TaskItem> going = UnsentWorkGate::removable(tasks, kept);
    if (going.isEmpty())
        return true;
    QList<int> ids;
    for (const TaskItem &task : going)
        ids.append(task.executionId);
    return m_database->taskDao()->deleteTasksByIds(ids);
}

bool TaskRepository::removeTasks(const QList<TaskItem> &tasks, QList<TaskItem> *kept)
{
    const QList<TaskItem> going = UnsentWorkGate::removable(tasks, kept);
    QList<int> ids;
    for (const TaskItem &task : going)
        ids.append(task.executionId);
    // Works from the ids the gate let through, so a held task stays in memory as well. The entries
    // leave the map before the database is asked, whatever it then answers.
    for (int id : qAsConst(ids))
        m_unallocatedTasks.remove(id);
    return m_database->taskDao()->deleteTasksByIds(ids);
}

// Does not pass the gate, and a stored row with the same id stays.
int TaskRepository::removeTaskFromCache(const TaskItem &task)
{
    return m_unallocatedTasks.remove(task.executionId);
}

bool TaskRepository::deleteTasksByTypes(const QStringList &types, QList<TaskItem> *kept)
{
    if (types.isEmpty())
        return true;
    // Platform rows (with a server's string id) are never deleted by list type.
    QList<TaskItem> candidates;
    for (const TaskDbItem &row : m_database->taskDao()->tasksByTypes(types)) {
        if (row.sExecutionId.isEmpty())
            candidates.append(toTaskItem(row));
    }
    // Tasks in memory join the rows from the database, so that one pass of the gate judges both.
    for (const TaskItem &task : qAsConst(m_unallocatedTasks)) {
        if (types.contains(task.type))
            candidates.append(task);
    }
    QList<TaskItem> held;
    // The held tasks are collected locally, not straight into kept, because their ids are needed
    // below even when the caller passed no list.
    const QList<TaskItem> going = UnsentWorkGate::removable(candidates, &held);
    if (kept)
        *kept += held;
    QSet<int> heldIds;
    for (const TaskItem &task : qAsConst(held))
        heldIds.insert(task.executionId);

    bool deleted = true;
    // With nothing held, one deletion by type is enough. Otherwise the rows go by id: of
    // candidates 3, 5 and 8 with 5 held, only 3 and 8 are deleted. When all are held, the DAO is
    // not called and the result is true.
    if (heldIds.isEmpty()) {
        deleted = m_database->taskDao()->deleteTasksByTypes(types);
    } else {
        QList<int> ids;
        for (const TaskItem &task : going)
            ids.append(task.executionId);
        deleted = ids.isEmpty() || m_database->taskDao()->deleteTasksByIds(ids);
    }
    // erase gives the iterator of the next entry, so the loop advances by itself only when nothing
    // was erased. Held ids are passed over here too, which keeps both stores in agreement.
    for (auto it = m_unallocatedTasks.begin(); it != m_unallocatedTasks.end();) {
        if (types.contains(it->type) && !heldIds.contains(it.key()))
            it = m_unallocatedTasks.erase(it);
        else
            ++it;
    }
    return deleted;
}

bool TaskRepository::saveTaskStates(const QMap<VertexKey, VertexState> &states)
{
    return m_database->taskDao()->saveTaskStates(states);
}

QMap<VertexKey, VertexState> TaskRepository::getTaskStates()
{
    return m_database->taskDao()->getTaskStates();
}

bool TaskRepository::saveVksMeetingRequest(const VksMeetingRequest &request)
{
    return m_database->taskDao()->saveVksMeetingRequest(request);
}

bool TaskRepository::saveActivities(int activityTypeId, QList<ServerActivityData> &activities)
{
    if (activities.isEmpty())
        return true;
    return m_database->taskDao()->saveActivities(activityTypeId, activities);
}

bool TaskRepository::saveActivity(int activityTypeId, const ServerActivityData &activity)
{
    return m_database->taskDao()->saveActivity(activityTypeId, activity);
}

bool TaskRepository::saveActivityEvents(int activityTypeId, const QString &appealId, ServerActivityEventsData &events)
{
    return m_database->taskDao()->saveActivityEvents(activityTypeId, appealId, events);
}

bool TaskRepository::loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed)
{
    return m_database->taskDao()->loadActivities(activities, activityTypeId, completed);
}

bool TaskRepository::loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId,
                                              bool completed)
{
    return m_database->taskDao()->loadDownloadedActivities(activities, activityTypeId, completed);
}

bool TaskRepository::setActivityDownloaded(const QString &vaskId)
{
    return m_database->taskDao()->setActivityDownloaded(vaskId);
}

ServerActivityData TaskRepository::getActivity(int activityTypeId, const QString &vaskId)
{
    return m_database->taskDao()->activityByVaskId(activityTypeId, vaskId);
}

bool TaskRepository::isActivityDownloaded(const ServerActivityData &activity)
{
    // Looked up by vaskId alone, so a downloaded flag in the record handed in plays no part.
    return m_database->taskDao()->isActivityDownloaded(activity.vaskId);
}

bool TaskRepository::setActivityTaskDownloaded(const ServerEventTaskData &task)
{
    return m_database->taskDao()->setActivityTaskDownloaded(task);
}

ServerActivityEventsData TaskRepository::loadActivityEvents(int activityTypeId, const QString &appealId)
{
    return m_database->taskDao()->loadActivityEvents(activityTypeId, appealId);
}
