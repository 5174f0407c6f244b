/*
 * Stores the process, event record and tasks of an appeal in three tables and rebuilds them as one
 * record. Tasks from three lists share one table and are told apart by two nullable marks,
 * isCompleted and isEvent, so a load must ask with the same marks that the save used. Each task's
 * stored downloaded flag is read before its row is written and is carried over.
 */
#include "ActivityEventTables.h"

#include "storage/dao/ActivityRowMappers.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDaoSql.h"
#include "storage/database/CacheTableStatements.h"

#include <QSqlQuery>
#include <QVariant>

using namespace TaskDaoSql;

namespace {

// Keeps three states apart: a set true or false becomes that bool, while an unset value becomes a
// null variant, which is bound as SQL NULL. The condition tests whether a value is set, so a set
// false does not turn into NULL.
QVariant optionalBool(const boost::optional<bool> &value)
{
    return value ? QVariant(*value) : QVariant(QVariant::Bool);
}

} // namespace

// Completed tasks are written with the marks (true, NULL), active ones with (false, NULL) and
// events with (NULL, true). The chain stops at the first failure and commit() is its last link.
// The events are not const because insertActivityTasks sets the downloaded flag in the caller's
// tasks.
bool ActivityEventTables::saveActivityEvents(int activityTypeId, const QString &appealId,
                                             ServerActivityEventsData &events)
{
    SqlTransaction transaction;
    return insertActivityActiveTask(activityTypeId, events.activeTasks, true)
           && insertActivityEvent(activityTypeId, events.events, true)
           && insertActivityTasks(appealId, true, boost::none, events.activeTasks.completed, true)
           && insertActivityTasks(appealId, false, boost::none, events.activeTasks.active, true)
           && insertActivityTasks(appealId, boost::none, true, events.events.events, true) && transaction.commit();
}

bool ActivityEventTables::insertActivityTasks(const QString &appealId, boost::optional<bool> isCompleted,
                                              boost::optional<bool> isEvent, QList<ServerEventTaskData> &tasks,
                                              bool replace)
{
    // The result of the create is not examined here; if the table is missing afterwards, the
    // prepare below fails and is logged.
    QSqlQuery create;
    create.exec(CacheTableStatements::activitytaskdbitem);

    QSqlQuery insert;
    if (!insert.prepare(DaoQueries::insertStatement(replace, QStringLiteral("activitytaskdbitem"),
                                                  ActivityRowMappers::activityTaskColumns))) {
        DaoQueries::logFailure(QStringLiteral("Inserting activity task"), insertIntoError, insert);
        return false;
    }
    for (ServerEventTaskData &task : tasks) {
        // A task is identified by its id together with its execution id. A comparison with NULL is
        // never true in SQL, so IFNULL turns a missing execution id into text first; otherwise
        // such a task would not be found and its flag would be lost. COUNT(*) gives a result row
        // for a new task too.
        const boost::optional<bool> downloaded =
            storedFlag(QStringLiteral("SELECT COUNT(*), downloadedActivity FROM activitytaskdbitem "
                                      "WHERE id = :id AND IFNULL(executionId, '') = :executionId;"),
                       {{QStringLiteral("id"), task.id},
                        {QStringLiteral("executionId"), DaoQueries::keyText(task.executionId)}});
        // An unset result ends the save; a stored false is a set value and goes on.
        if (!downloaded)
            return false;
        task.downloadedActivity = *downloaded;

        // Both marks come from the call and are the same for each task in the list.
        bindColumns(insert, ActivityRowMappers::activityTaskColumns,
                    ActivityRowMappers::activityTaskValues(task, appealId, optionalBool(isCompleted),
                                                           optionalBool(isEvent), *downloaded));
        if (!insert.exec()) {
            DaoQueries::logFailure(QStringLiteral("Inserting activity task"), insertIntoError, insert);
            return false;
        }
    }
    return true;
}

// Writes the process as a single row. Its completed and active task lists are stored separately,
// through insertActivityTasks.
bool ActivityEventTables::insertActivityActiveTask(int activityTypeId, const ServerSubserviceProcessData &process,
                                                   bool replace)
{
    return writeValueRows(CacheTableStatements::activityactivetaskdbitem, QStringLiteral("activityactivetaskdbitem"),
                   ActivityRowMappers::processColumns, replace,
                   {ActivityRowMappers::processValues(process, activityTypeId)},
                   QStringLiteral("Inserting activity active task"));
}

bool ActivityEventTables::insertActivityEvent(int activityTypeId, const ServerEventData &event, bool replace)
{
    return writeValueRows(CacheTableStatements::activityeventdbitem, QStringLiteral("activityeventdbitem"),
                   ActivityRowMappers::eventColumns, replace, {ActivityRowMappers::eventValues(event, activityTypeId)},
                   QStringLiteral("Inserting activity event"));
}

// Returns a default record when nothing is stored. Tasks are read only if their parent row exists,
// and of several parent rows only the first is used.
ServerActivityEventsData ActivityEventTables::loadActivityEvents(int activityTypeId, const QString &appealId)
{
    ServerActivityEventsData events;
    const QList<ServerSubserviceProcessData> processes = activeTasksByTypeAndAppeal(activityTypeId, appealId);
    const QList<ServerEventData> stored = activityEventsByTypeAndAppeal(activityTypeId, appealId);
    if (!processes.isEmpty()) {
        // The assignment replaces the whole record with its lists, so the tasks have to be filled
        // in after it.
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

// An unset argument means "the mark must be NULL", not "any value", because isEvent=NULL is never
// true and only the IS NULL half can match. Asking for (true, unset) finds a completed task stored
// as (true, NULL). It passes over an event stored as (NULL, true): the first condition holds, but
// the second fails on both halves.
QList<ServerEventTaskData> ActivityEventTables::activityTasksByAppeal(const QString &appealId,
                                                                      boost::optional<bool> isCompleted,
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

// The map is keyed by appeal id and insert() replaces an equal key, so if one appeal has two
// executions of the task, the row read last remains.
QMap<QString, ServerEventTaskData> ActivityEventTables::activityTasksById(const QString &taskId)
{
    QMap<QString, ServerEventTaskData> tasks;
    DaoQueries::select(QStringLiteral("SELECT * FROM activitytaskdbitem WHERE id=:id"), {{QStringLiteral("id"), taskId}},
                       QStringLiteral("Select activitytaskdbitem with id: ") + taskId, [&tasks](const QSqlQuery &query) {
                           tasks.insert(ColumnIndexes::value(query, QLatin1String("appealId")).toString(),
                                        ActivityRowMappers::readActivityTask(query));
                       });
    return tasks;
}

QList<ServerSubserviceProcessData> ActivityEventTables::activeTasksByTypeAndAppeal(int activityTypeId,
                                                                                   const QString &appealId)
{
    return DaoQueries::selectList<ServerSubserviceProcessData>(
        QStringLiteral("SELECT * FROM activityactivetaskdbitem WHERE activityTypeId=:activityTypeId "
                       "AND appealId=:appealId"),
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("appealId"), appealId}},
        QStringLiteral("Select activityactivetaskdbitem with appealId: ") + appealId,
        &ActivityRowMappers::readProcess);
}

// Keyed by activity type; a later row of the same type replaces the earlier one.
QMap<int, ServerSubserviceProcessData> ActivityEventTables::activeTasksByAppeal(const QString &appealId)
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

// loadActivityEvents takes the first of these records and fills in its tasks itself.
QList<ServerEventData> ActivityEventTables::activityEventsByTypeAndAppeal(int activityTypeId, const QString &appealId)
{
    return DaoQueries::selectList<ServerEventData>(
        QStringLiteral("SELECT * FROM activityeventdbitem WHERE activityTypeId=:activityTypeId AND appealId=:appealId"),
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("appealId"), appealId}},
        QStringLiteral("Select activityeventdbitem with appealId: ") + appealId, &ActivityRowMappers::readEvent);
}

// Matches by id alone, so the change reaches each row of the task, whatever its appeal or
// execution.
bool ActivityEventTables::setActivityTaskAutocomplete(const QString &taskId, bool autocomplete)
{
    return DaoQueries::change(QStringLiteral("UPDATE activitytaskdbitem SET autocomplete=:autocomplete WHERE id=:id"),
                              {{QStringLiteral("autocomplete"), autocomplete}, {QStringLiteral("id"), taskId}},
                              QStringLiteral("Update activitytaskdbitem"), QStringLiteral("UPDATE:"));
}

// Uses the same two-part key as the lookup in insertActivityTasks, so the next save finds the mark
// and keeps it. Other executions of the same task id are not marked.
bool ActivityEventTables::setActivityTaskDownloaded(const ServerEventTaskData &task)
{
    return DaoQueries::change(QStringLiteral("UPDATE activitytaskdbitem SET downloadedActivity=:downloadedActivity "
                                             "WHERE id=:id AND IFNULL(executionId, '')=:executionId"),
                              {{QStringLiteral("downloadedActivity"), true},
                               {QStringLiteral("id"), task.id},
                               {QStringLiteral("executionId"), DaoQueries::keyText(task.executionId)}},
                              QStringLiteral("Update activitytaskdbitem"), QStringLiteral("UPDATE:"));
}
