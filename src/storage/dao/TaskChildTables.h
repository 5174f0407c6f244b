#pragma once

#include "model/tasks/VksMeetingRequest.h"
#include "storage/dao/TaskDbItem.h"

#include <QList>
#include <QString>

class QSqlQuery;

/**
 * Each writer gives false when a row was not written; inside a caller's unit that unit is then to be
 * taken back.
 *
 * The six child tables of the task rows: file attachments, measures, dimensions, route and polygon
 * points, and meeting requests, each written and read by the key of its task row.
 */
class TaskChildTables
{
public:
    [[nodiscard]] static bool insertFileAttachments(const QList<TaskFileAttachmentDbItem> &files, bool replace);
    [[nodiscard]] static bool insertMeasures(const QList<MeasureDbItem> &measures, bool replace);
    [[nodiscard]] static bool insertDimensions(const QList<DimensionDbItem> &dimensions, bool replace);
    [[nodiscard]] static bool insertTrackPoints(const QList<TaskTrackDbItem> &points, bool replace);
    [[nodiscard]] static bool insertPolygonPoints(const QList<TaskPolygonDbItem> &points, bool replace);
    /** Rows without a request (vksRequestId 0) are skipped. */
    [[nodiscard]] static bool insertVksMeetingRequests(const QList<VksMeetingRequestDbItem> &requests, bool replace);
    [[nodiscard]] static bool deleteVksMeetingRequestsByIds(const QList<int> &executionIds);
    /** Stored under the request's own execution id; a request with id 0 is not written. */
    [[nodiscard]] static bool saveVksMeetingRequest(const VksMeetingRequest &request);
    /** The route and polygon points of these tasks. */
    [[nodiscard]] static bool deleteTaskPoints(const QList<int> &taskIds);

    static QList<MeasureDbItem> measuresByTaskIds(const QList<int> &taskIds);
    static QList<MeasureDbItem> measuresByTaskId(int taskId);
    static QList<DimensionDbItem> dimensionsByTaskIds(const QList<int> &taskIds);
    static QList<DimensionDbItem> dimensionsByTaskId(int taskId);
    static QList<TaskTrackDbItem> trackByTaskIds(const QList<int> &taskIds);
    static QList<TaskTrackDbItem> trackByTaskId(int taskId);
    static QList<TaskPolygonDbItem> polygonByTaskIds(const QList<int> &taskIds);
    static QList<TaskPolygonDbItem> polygonByTaskId(int taskId);
    static QList<TaskFileAttachmentDbItem> fileAttachmentsByExecutionIds(const QList<int> &executionIds);
    static QList<TaskFileAttachmentDbItem> fileAttachmentsByExecutionId(int executionId);
    static QList<VksMeetingRequestDbItem> vksMeetingRequestsByExecutionIds(const QList<int> &executionIds);
    static QList<VksMeetingRequestDbItem> vksMeetingRequestsByExecutionId(int executionId);
    /**
     * Replaces the row's child lists with the stored ones; the first meeting request of the
     * execution becomes its request, and its file rows become the acceptance's files.
     */
    static void readChildren(TaskDbItem &row);

    /** A dimension row of any owner table; ownerColumn names the owner's id column. */
    static DimensionDbItem readDimensionRow(const QSqlQuery &query, const QString &ownerColumn);
};
