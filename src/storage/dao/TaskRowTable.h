#pragma once

#include "storage/dao/TaskDbItem.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

/**
 * The task rows of the offline lists (taskdbitem) without their children: the key each row is
 * stored under, and the reads by number, by platform pair and by list type.
 */
class TaskRowTable
{
public:
    /** Task rows only, in their own transaction; false when a row was not written. */
    static bool insertTaskRows(const QList<TaskDbItem> &tasks, bool replace);
    /** (index in tasks, stored key) of every row written, until the first failure. */
    static QList<QPair<int, int>> writeTaskRows(const QList<TaskDbItem> &tasks, bool replace);
    static bool isKeyOfAnotherExecution(int key, const QString &sExecutionId);
    /** The number a platform task (no server execution id) is stored under; stable per pair. */
    static int autoIdFor(const QString &sExecutionId, int standardEntityId);

    static QList<TaskDbItem> taskByExecutionId(int executionId);
    static QList<TaskDbItem> taskBySExecutionId(const QString &sExecutionId, int standardEntityId);
    /** An empty list matches the rows whose type is the empty text. */
    static QList<TaskDbItem> tasksByTypes(const QStringList &types);
    static QList<TaskDbItem> tasksExceptTypes(const QString &firstType, const QString &secondType);
    /** Button tasks that are not executed. */
    static QList<TaskDbItem> buttonTasks();
};
