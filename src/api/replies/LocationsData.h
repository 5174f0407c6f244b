#pragma once

#include "api/replies/ServerMarkerData.h"
#include "api/replies/TaskData.h"
#include "model/tasks/MarkersDataItem.h"

#include <QJsonObject>
#include <QStringList>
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
    /** The keys of the reply's lists. */
    static QStringList listKeys();
};

/**
 * The markers and task lists of a reply. Markers are numbered by their place in their own list
 * (both lists from 0); the server's group ids are not kept.
 */
MarkersDataItem toMarkersDataItem(const LocationsData &locations);
