/*
 * Holds a server task between parsing and its conversion to the domain type. fromJson and
 * listFromJson fill it, and toTaskItem reads it without changing it. The defaults below describe a
 * task made by hand; fromJson overwrites nearly all of them, so they do not always match what an
 * incomplete reply gives.
 */
#pragma once

#include "api/replies/ServerDimensionData.h"
#include "api/replies/ServerMeasureData.h"
#include "model/tasks/DeathTimeType.h"
#include "model/tasks/ServerAcceptanceData.h"
#include "model/tasks/TaskItem.h"
#include "model/tasks/VksMeetingRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <boost/optional.hpp>

/** One task (an execution of an inspection activity) as the server sends it. */
struct TaskData
{
    int executionId = 0;
    int issueTaskId = 0;
    int actorId = 0;
    QList<double> coord;
    QList<QList<double>> location;
    QList<QList<double>> polygon;
    QString name;
    QString address;
    QString markerColor;
    QString markerImage;
    int markerPriority = 0;
    QString iconColor; // the server sends one colour; both members hold it
    bool research = false;
    qint64 reservationTime = 0;
    qint64 completionTime = 0;
    qint64 deathTime = 0;
    DeathTimeType deathTimeType;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QString instruction;
    int state = 0;
    ServerAcceptanceData acceptanceData;
    int position = 0;
    bool isInProgress = false;
    QVector<ServerDimensionData> dimensions;
    QVector<ServerMeasureData> measures;
    qint64 plannedStartTime = 0;
    qint64 plannedFinishTime = 0;
    // 0 means not planned; fromJson then puts mediaSchedule here.
    qint64 planTime = 0;
    bool canCancel = false;
    QString phone;
    // Unset means the server sent null; 0.0 may be a real zero, a missing key or a value that is
    // not a number.
    boost::optional<double> distance;
    QString cleaningType = QStringLiteral("visible");
    bool backup = false;
    QString mediaServerUrl;
    QString roomCreated;
    int roomId = 0;
    QString roomName;
    int roomPin = 0;
    int roomUid = 0;
    QString roomOrganization;
    // An int, unlike the other times; a start too large for it reads as 0.
    int mediaSchedule = 0;
    QString mediaConnectionType;
    VksMeetingRequest vksMeetingRequest;
    // This default does not survive fromJson, which stores the server's "task_type" or else
    // "kind".
    QString taskType = QStringLiteral("execution");
    QString kind;

    static TaskData fromJson(const QJsonObject &json);
    static QVector<TaskData> listFromJson(const QJsonArray &array);
};

/** The domain task of a server task; the marker builder sets its marker id afterwards. */
TaskItem toTaskItem(const TaskData &task);
