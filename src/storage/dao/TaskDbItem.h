#pragma once

#include "model/tasks/DimensionDbItem.h"
#include "model/tasks/ServerAcceptanceData.h"
#include "storage/dao/MeasureDbItem.h"
#include "storage/dao/TaskFileAttachmentDbItem.h"
#include "storage/dao/TaskPolygonDbItem.h"
#include "storage/dao/TaskTrackDbItem.h"
#include "storage/dao/VksMeetingRequestDbItem.h"

#include <QList>
#include <QString>

#include <boost/optional.hpp>

/**
 * One task in its stored form (table taskdbitem) with the rows of its child tables. The column
 * autoId has no member: the writer fills it and the reader falls back on it for executionId.
 */
struct TaskDbItem
{
    int executionId = 0;
    QString type;
    int issueTaskId = 0;
    int actorId = 0;
    double coordX = 0;
    double coordY = 0;
    int markerId = 0;
    QList<TaskTrackDbItem> routePoints;
    QList<TaskPolygonDbItem> polygonPoints;
    QString name;
    QString address;
    QString markerColor;
    QString markerImage;
    int markerPriority = 0;
    QString iconColor;
    bool research = false;
    qint64 reservationTime = 0;
    qint64 completionTime = 0;
    qint64 deathTime = 0;
    QString deathTimeType;
    boost::optional<qint64> localCreatedAt;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QString instruction;
    int state = 0;
    QString phone;
    QList<TaskFileAttachmentDbItem> fileAttachments;
    ServerAcceptanceData acceptance; // not stored; only its files reach their table
    int position = 0;
    bool isInProgress = false;
    QList<DimensionDbItem> dimensions;
    QList<MeasureDbItem> measures;
    boost::optional<qint64> plannedStartTime;
    qint64 planTime = 0;
    boost::optional<qint64> plannedFinishTime;
    bool canCancel = false;
    boost::optional<double> distance;
    QString cleaningType;
    bool backup = false;
    QString mediaServerUrl;
    QString roomCreated;
    int roomId = 0;
    QString roomName;
    int roomPin = 0;
    int roomUid = 0;
    QString roomOrganization;
    int mediaSchedule = 0;
    QString mediaConnectionType;
    VksMeetingRequestDbItem meetingRequest;
    bool isDownloadedWithServer = false;
    QString sExecutionId;
    QString taskType; // "button" marks a button task
    QString kind;
    bool required = false;
    bool canPerform = false;
    int standardEntityId = 0;
    QString vaskType;
    boost::optional<QString> docId;
    QString taskSource;

    /** Points every child row and the meeting request at the key the task row is stored under. */
    void setStoredKey(int key);
};
