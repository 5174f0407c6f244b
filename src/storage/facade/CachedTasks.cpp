/*
 * Answers questions about a cached task by reading its rows through the task DAO on each call,
 * without keeping a copy. Lookups for a single task share one step that takes the first row of the
 * execution, then convert that row or pick fields out of it. The two bool lookups log a miss as
 * well as returning false.
 */
#include "CachedTasks.h"

#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/DatabaseManager.h"

#include <QDebug>

CachedTasks::CachedTasks(DatabaseManager *database)
    : m_database(database)
{
}

TaskDao *CachedTasks::taskDao() const
{
    return m_database->taskDao();
}

boost::optional<TaskDbItem> CachedTasks::cachedTaskRow(int executionId) const
{
    const QList<TaskDbItem> rows = taskDao()->taskByExecutionId(executionId);
    if (rows.isEmpty())
        return boost::none;
    return rows.first();
}

boost::optional<TaskItem> CachedTasks::findTaskItem(int executionId) const
{
    boost::optional<TaskDbItem> row = cachedTaskRow(executionId);
    if (!row)
        return boost::none;
    // This has to come before the conversion, since toTaskItem is handed nothing but this row.
    taskDao()->readChildren(*row);
    return toTaskItem(*row);
}

bool CachedTasks::getTaskCoordinates(int executionId, double &latitude, double &longitude) const
{
    const boost::optional<TaskDbItem> row = cachedTaskRow(executionId);
    // Both values must be above 0: a row with 55.7 and 0 counts as having no coordinates.
    if (row && row->coordX > 0 && row->coordY > 0) {
        latitude = row->coordX;
        longitude = row->coordY;
        return true;
    }
    qInfo().noquote() << QStringLiteral("Отсутствуют координаты задания %1").arg(executionId);
    return false;
}

bool CachedTasks::getOrganizationName(int executionId, QString &name) const
{
    const boost::optional<TaskDbItem> row = cachedTaskRow(executionId);
    if (row && !row->roomOrganization.isEmpty()) {
        name = row->roomOrganization;
        return true;
    }
    // Without an organisation on the row, its server id leads to one: "a1_7" is cut to "a1", and
    // an id without an underscore is used whole.
    if (row && !row->sExecutionId.isEmpty()) {
        // A step's server id starts with its activity's id: "<activity>_<step>".
        const QString activityId = row->sExecutionId.split(QLatin1Char('_')).first();
        const QList<ServerSubjectData> subjects = taskDao()->subjectsByVaskId(activityId);
        if (!subjects.isEmpty()) {
            // The first subject settles the result even if it has no name: the caller then gets
            // true and an empty string.
            name = subjects.first().name.value_or(QString());
            return true;
        }
    }
    qInfo().noquote() << QStringLiteral("Отсутствует название организации %1").arg(executionId);
    return false;
}

QList<TaskItem> CachedTasks::getTasksOfType(const QString &type) const
{
    QList<TaskItem> tasks;
    for (const TaskDbItem &row : taskDao()->tasksByTypes({type}))
        tasks.append(toTaskItem(row));
    return tasks;
}

QList<TrackPoint> CachedTasks::getTaskTrackPoints(const ComponentIdItem &key) const
{
    QList<TrackPoint> points;
    for (const TaskTrackDbItem &row : taskDao()->trackByTaskId(key.executionId))
        points.append(toAnsweredTrackPoint(row));
    return points;
}
