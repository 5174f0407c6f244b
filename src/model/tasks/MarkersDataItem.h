#pragma once

#include "model/tasks/MarkerItem.h"
#include "model/tasks/TaskItem.h"

#include <QList>
#include <QString>

/** The result of one task-list request: map markers with their tasks and the plain task lists. */
struct MarkersDataItem
{
    QList<MarkerItem> availableMarkers;
    QList<MarkerItem> assignedMarkers;
    QList<TaskItem> availableTests;
    QList<TaskItem> assignedTests;
    QList<TaskItem> availableButtons;
    QList<TaskItem> assignedButtons;

    MarkersDataItem() = default;
    MarkersDataItem(const QList<MarkerItem> &availableMarkers,
                    const QList<MarkerItem> &assignedMarkers, const QList<TaskItem> &availableTests,
                    const QList<TaskItem> &assignedTests, const QList<TaskItem> &availableButtons,
                    const QList<TaskItem> &assignedButtons);

    /**
     * Stamps every marker task and test with its distance in metres from the given position; a
     * task without a full point gets no distance. Buttons are left alone.
     */
    void updateDistances(double latitude, double longitude);

    /** Offered tasks and tests, all stamped with one local creation time. */
    QList<TaskItem> newTasks() const;
    QList<TaskItem> myTasks() const;
    /** For the reply of the completed-tasks request. */
    QList<TaskItem> executedTasks() const;

    QString toString() const;

    bool operator==(const MarkersDataItem &other) const;
    bool operator!=(const MarkersDataItem &other) const { return !(*this == other); }
};

/** The tasks of every marker, markers in order. */
QList<TaskItem> tasksOfMarkers(const QList<MarkerItem> &markers);

/** Appends a copy of every source task with its list type replaced by the given word. */
void appendWithType(QList<TaskItem> &target, const QList<TaskItem> &source, const QString &type);
