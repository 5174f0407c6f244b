#pragma once

#include "api/replies/ServerMarkerData.h"
#include "api/replies/TaskData.h"

#include <QJsonObject>
#include <QVector>

/** The task-list reply: two lists of map-marker groups and four plain task lists. */
struct LocationsData
{
    QVector<ServerMarkerData> availableExecutions;
    QVector<ServerMarkerData> assignedExecutions;
    QVector<TaskData> assignedTests;
    QVector<TaskData> availableTests;
    QVector<TaskData> availableButtons;
    QVector<TaskData> assignedButtons;

    static LocationsData fromJson(const QJsonObject &json);
};
