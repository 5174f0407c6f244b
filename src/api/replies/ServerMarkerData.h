#pragma once

#include "api/replies/TaskData.h"
#include "model/tasks/MarkerItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

/** One map-marker group of the task-list reply: a place with the tasks at it. */
struct ServerMarkerData
{
    int id = 0;
    QVector<double> coord;
    QString name;
    QString address;
    QString marker;
    bool research = false;
    QVector<TaskData> tasks;

    static ServerMarkerData fromJson(const QJsonObject &json);
    static QVector<ServerMarkerData> listFromJson(const QJsonArray &array);
};

/**
 * The map marker of a group. Its tasks take the group's id as marker id and the group's place as
 * their own; the marker shows the image of the task with the highest positive priority.
 */
MarkerItem toMarkerItem(const ServerMarkerData &group);
