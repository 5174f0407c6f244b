#pragma once

#include "model/content/answers/TrackPoint.h"
#include "model/tasks/MeasureItem.h"
#include "model/tasks/ServerAcceptanceFileData.h"
#include "model/tasks/TaskItem.h"
#include "model/tasks/VksMeetingRequest.h"
#include "storage/dao/TaskDbItem.h"
#include "storage/dao/TaskDbItemWithChildren.h"

#include <QHash>
#include <QList>
#include <QPair>

// Conversions between a task and its stored rows. Child rows carry the task id given here; the
// task cache points them at the key the task row is finally stored under.

TaskDbItem toTaskDbItem(const TaskItem &task);
/** The row's children as they are; the acceptance is the row's own, not rebuilt from file rows. */
TaskItem toTaskItem(const TaskDbItem &row);
/** A task of the bulk read, its file rows turned into the acceptance's files. */
TaskItem toTaskItemWithChildren(const TaskDbItemWithChildren &bundle);

QList<MeasureDbItem> toMeasureDbItems(const QList<MeasureItem> &measures, int taskId);
/** The aggregate is not stored: it comes back as a null text. */
MeasureItem toMeasureItem(const MeasureDbItem &row);

/** One row per point; a point with fewer than two values is stored as (0, 0). */
QList<TaskTrackDbItem> toTrackPoints(const QList<QList<double>> &points, int taskId);
QList<TaskPolygonDbItem> toPolygonPoints(const QList<QList<double>> &points, int taskId);

/**
 * Files keep their own position; a file without one (0) takes the lowest free number from 1 up
 * that no other file of the task holds, so no two files of a task share a key.
 */
QList<TaskFileAttachmentDbItem> toFileAttachmentDbItems(int taskId,
                                                        const QList<ServerAcceptanceFileData> &files);
ServerAcceptanceFileData toAcceptanceFile(const TaskFileAttachmentDbItem &row);

/** A route point as a recorded point of the task's execution, stamped with the current time. */
TrackPoint toAnsweredTrackPoint(const TaskTrackDbItem &row);

VksMeetingRequestDbItem toVksMeetingRequestDbItem(int executionId, const VksMeetingRequest &request);
/** The request's execution id becomes the task's key it was stored under. */
VksMeetingRequest toVksMeetingRequest(const VksMeetingRequestDbItem &row);

inline int taskIdOf(const MeasureDbItem &row) { return row.taskId; }
inline int taskIdOf(const DimensionDbItem &row) { return row.ownerId; }
inline int taskIdOf(const TaskPointDbItem &row) { return row.taskId; }
inline int taskIdOf(const TaskFileAttachmentDbItem &row) { return row.executionId; }

/** The rows of one task and the others, both in input order. */
template<typename Row>
QPair<QList<Row>, QList<Row>> splitByTask(const QList<Row> &rows, int taskId)
{
    QPair<QList<Row>, QList<Row>> parts;
    for (const Row &row : rows)
        (taskIdOf(row) == taskId ? parts.first : parts.second).append(row);
    return parts;
}

/** The rows of each task, each list in input order, in one pass: splitByTask for every task at once. */
template<typename Row>
QHash<int, QList<Row>> groupByTask(const QList<Row> &rows)
{
    QHash<int, QList<Row>> groups;
    for (const Row &row : rows)
        groups[taskIdOf(row)].append(row);
    return groups;
}
