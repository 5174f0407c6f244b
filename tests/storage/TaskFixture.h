#pragma once

#include "model/tasks/TaskItem.h"

// A task as the server's list gives it: two measures, a dimension, a three-point route, a
// four-point polygon, one acceptance file without a position and a meeting request.
inline TaskItem taskWithChildren(int executionId, const QString &type)
{
    TaskItem task;
    task.executionId = executionId;
    task.type = type;
    task.name = QStringLiteral("task %1").arg(executionId);
    task.measures = {MeasureItem(1, 2, QStringLiteral("m1"), QStringLiteral("t"), 3, QStringLiteral("v"), QString()),
                     MeasureItem(4, 5, QStringLiteral("m2"), QStringLiteral("t"), 6, QStringLiteral("v"), QString())};
    task.dimensions = {DimensionItem(7, 8, QStringLiteral("d"), QStringLiteral("t"), 9, QStringLiteral("v"), 10)};
    task.location = {{55.1, 37.1}, {55.2, 37.2}, {55.3, 37.3}};
    task.polygon = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
    task.acceptanceData = ServerAcceptanceData(
        QStringLiteral("moderation"), true, 1, 0, 5,
        {ServerAcceptanceFileData(QStringLiteral("https://h/v.mp4"), QStringLiteral("v"), QString(), 0,
                                  QStringLiteral("video"), 30)});
    task.vksMeetingRequest = VksMeetingRequest(1, 100, executionId, 50 + executionId, 200, QStringLiteral("new"), 300);
    return task;
}
