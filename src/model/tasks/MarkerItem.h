#pragma once

#include "model/tasks/TaskItem.h"

#include <QList>
#include <QString>
#include <QVector>

/** One map marker: a place with the tasks at it. */
struct MarkerItem
{
    int id = 0;
    QVector<double> coord;
    QString name;
    QString address;
    QString marker;
    QString markerImage; // image of the task with the highest positive priority
    int markerPriority = 0;
    bool research = false;
    QList<TaskItem> tasks;

    MarkerItem() = default;
    MarkerItem(int id, const QVector<double> &coord, const QString &name, const QString &address,
               const QString &marker, const QString &markerImage, int markerPriority,
               bool research, const QList<TaskItem> &tasks);

    QString toString() const;

    bool operator==(const MarkerItem &other) const;
    bool operator!=(const MarkerItem &other) const { return !(*this == other); }
};
