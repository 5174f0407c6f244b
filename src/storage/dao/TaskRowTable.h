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
    /**
     * Task rows only, in a unit of their own; false when a row was not written. A failed row keeps
     * none of them; a row refused as another execution's number keeps the others.
     */
    [[nodiscard]] static bool insertTaskRows(const QList<TaskDbItem> &tasks, bool replace);
    /**
     * Writes the rows inside the caller's unit and appends (index in tasks, stored key) of each
     * written one to written. A row refused as another execution's number is left out with a
     * warning; false at the first row that failed, which the caller's unit is to take back.
     */
    [[nodiscard]] static bool writeTaskRows(const QList<TaskDbItem> &tasks, bool replace,
                                            QList<QPair<int, int>> &written);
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
