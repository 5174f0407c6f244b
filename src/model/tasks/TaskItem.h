#pragma once

#include "model/tasks/DeathTimeType.h"
#include "model/tasks/DimensionItem.h"
#include "model/tasks/MeasureItem.h"
#include "model/tasks/ServerAcceptanceData.h"
#include "model/tasks/VksMeetingRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <boost/optional.hpp>

struct EventItem;

/** One task (an execution of an inspection) of a task list, a map marker or the task cache. */
struct TaskItem
{
    int executionId = -1;
    QString header;
    QString type; // list-type word: "new", "my", "in_progress", "TYPE_TESTS_...", "executed"
    int issueTaskId = -1;
    int actorId = -1;
    QList<double> coord; // latitude, longitude
    QList<QList<double>> location;
    QList<QList<double>> polygon;
    QString name;
    QString address;
    QString markerColor;
    QString markerImage;
    int markerPriority = 0;
    int markerId = -1;
    QString iconColor;
    bool research = false;
    qint64 reservationTime = -1;
    qint64 completionTime = -1;
    qint64 deathTime = -1;
    DeathTimeType deathTimeType;
    boost::optional<qint64> localCreatedAt; // when the new-task list holding it was built here
    qint64 startTime = -1;
    qint64 endTime = -1;
    QString instruction;
    int state = -1;
    ServerAcceptanceData acceptanceData;
    int position = -1;
    bool isInProgress = false;
    QList<DimensionItem> dimensions;
    QList<MeasureItem> measures;
    boost::optional<qint64> plannedStartTime;
    qint64 planTime = -1;
    QString phone;
    boost::optional<qint64> plannedFinishTime;
    bool canCancel = false;
    boost::optional<double> distance; // metres from the current position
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
    VksMeetingRequest vksMeetingRequest;
    bool isDownloadedWithServer = false;
    QString sExecutionId;
    QString taskType;
    QString kind;
    int standardEntityId = -1;
    QString taskSource;

    TaskItem();
    /** Every member in declaration order, except that taskSource follows vksMeetingRequest. */
    TaskItem(int executionId, const QString &header, const QString &type, int issueTaskId,
             int actorId, const QList<double> &coord, const QList<QList<double>> &location,
             const QList<QList<double>> &polygon, const QString &name, const QString &address,
             const QString &markerColor, const QString &markerImage, int markerPriority,
             int markerId, const QString &iconColor, bool research, qint64 reservationTime,
             qint64 completionTime, qint64 deathTime, const DeathTimeType &deathTimeType,
             const boost::optional<qint64> &localCreatedAt, qint64 startTime, qint64 endTime,
             const QString &instruction, int state, const ServerAcceptanceData &acceptanceData,
             int position, bool isInProgress, const QList<DimensionItem> &dimensions,
             const QList<MeasureItem> &measures, const boost::optional<qint64> &plannedStartTime,
             qint64 planTime, const QString &phone,
             const boost::optional<qint64> &plannedFinishTime, bool canCancel,
             const boost::optional<double> &distance, const QString &cleaningType, bool backup,
             const QString &mediaServerUrl, const QString &roomCreated, int roomId,
             const QString &roomName, int roomPin, int roomUid, const QString &roomOrganization,
             int mediaSchedule, const QString &mediaConnectionType,
             const VksMeetingRequest &vksMeetingRequest, const QString &taskSource,
             bool isDownloadedWithServer, const QString &sExecutionId, const QString &taskType,
             const QString &kind, int standardEntityId);

    /** A task for a planned calendar event; absent event times stay absent. */
    static TaskItem fromEvent(const EventItem &event);

    /**
     * The map marker of a place: one number for every task at those coordinates (latitude, longitude),
     * whatever reply, list or order brought them there.
     */
    static int markerIdOfPlace(const QList<double> &coord);

    /** Both planned times present and non-zero. */
    bool isPlanned() const;
    bool isTest() const;
    bool isOrdinaryTask() const;
    bool isCanCancel() const { return canCancel; }
    bool isMyBackup() const;

    void setDownloadedType(const QString &listType);
    /** A rejected task goes back to the new list, unplanned. */
    void resetToNew();
    void markInProgress();
    /** A task whose local progress is cleared goes back to the inspector's list, unplanned. */
    void resetToMy();

    QString toString() const;

    bool operator==(const TaskItem &other) const;
    bool operator!=(const TaskItem &other) const { return !(*this == other); }
};

/** The list types whose cached tasks a new-task list replaces. */
QStringList newTaskListTypes();
