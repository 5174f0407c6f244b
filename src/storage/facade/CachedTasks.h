#pragma once

#include "model/content/answers/TrackPoint.h"
#include "model/tasks/TaskItem.h"
#include "storage/dao/TaskDbItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

class DatabaseManager;
class TaskDao;
struct ComponentIdItem;

/** What is read of the cached task of an execution: the task itself, its place, organisation and route. */
class CachedTasks
{
public:
    explicit CachedTasks(DatabaseManager *database);

    boost::optional<TaskItem> findTaskItem(int executionId) const;
    /** False, outputs untouched, when the task is not cached or lacks a coordinate above 0. */
    bool getTaskCoordinates(int executionId, double &latitude, double &longitude) const;
    /** The task's organisation, else the first subject of its activity; false (name untouched) when none. */
    bool getOrganizationName(int executionId, QString &name) const;
    QList<TaskItem> getTasksOfType(const QString &type) const;
    /** The route of the task of key's execution, as points of that execution. */
    QList<TrackPoint> getTaskTrackPoints(const ComponentIdItem &key) const;

private:
    TaskDao *taskDao() const;
    /** The first cached task row of the execution, if any. */
    boost::optional<TaskDbItem> cachedTaskRow(int executionId) const;

    DatabaseManager *m_database;
};
