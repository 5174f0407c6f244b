/*
 * Copies the key of a stored task row into its child rows and meeting request; the task's own
 * executionId and its acceptance are left unchanged.
 */
#include "TaskDbItem.h"

void TaskDbItem::setStoredKey(int key)
{
    for (TaskTrackDbItem &point : routePoints)
        point.taskId = key;
    for (TaskPolygonDbItem &point : polygonPoints)
        point.taskId = key;
    for (TaskFileAttachmentDbItem &file : fileAttachments)
        file.executionId = key;
    for (DimensionDbItem &dimension : dimensions)
        dimension.ownerId = key;
    for (MeasureDbItem &measure : measures)
        measure.taskId = key;
    meetingRequest.executionId = key;
}
