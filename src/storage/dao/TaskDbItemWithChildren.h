#pragma once

#include "storage/dao/TaskDbItem.h"

/** A task row as the bulk read gives it, with the child rows that belong to it. */
struct TaskDbItemWithChildren
{
    TaskDbItem task; // its own child lists stay empty
    QList<MeasureDbItem> measures;
    QList<DimensionDbItem> dimensions;
    QList<TaskTrackDbItem> routePoints;
    QList<TaskPolygonDbItem> polygonPoints;
    QList<TaskFileAttachmentDbItem> fileAttachments;
    VksMeetingRequestDbItem meetingRequest;
};
