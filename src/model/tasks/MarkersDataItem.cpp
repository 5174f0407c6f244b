/*
 * Turns the marker and task lists of one reply into flat task lists labelled with a list type. The
 * list builders copy tasks out of the markers and relabel the copies, so the stored lists keep
 * their own types. Because they are copies, updateDistances has to run before a list is built if
 * that list is to carry the new distances.
 */
#include "MarkersDataItem.h"

#include "common/constants/TaskKinds.h"
#include "common/utils/GeoUtils.h"

#include <QDateTime>
#include <QStringList>

namespace {

// Works on the caller's list in place. A point with fewer than two numbers clears an earlier
// distance, so that no stale value remains and "unknown" stays distinct from 0 metres.
void stampDistances(QList<TaskItem> &tasks, double latitude, double longitude)
{
    for (TaskItem &task : tasks) {
        if (task.coord.size() < 2)
            task.distance = boost::none;
        else
            task.distance = geoDistance(task.coord.at(0), task.coord.at(1), latitude, longitude);
    }
}

// Works for any item type that has a toString(), here both markers and tasks; an empty list gives
// an empty text.
template<typename Item>
QString joinedTexts(const QList<Item> &items)
{
    QStringList texts;
    for (const Item &item : items)
        texts.append(item.toString());
    return texts.join(QStringLiteral(", "));
}

} // namespace

MarkersDataItem::MarkersDataItem(const QList<MarkerItem> &availableMarkers,
                                 const QList<MarkerItem> &assignedMarkers,
                                 const QList<TaskItem> &availableTests,
                                 const QList<TaskItem> &assignedTests,
                                 const QList<TaskItem> &availableButtons,
                                 const QList<TaskItem> &assignedButtons)
    : availableMarkers(availableMarkers)
    , assignedMarkers(assignedMarkers)
    , availableTests(availableTests)
    , assignedTests(assignedTests)
    , availableButtons(availableButtons)
    , assignedButtons(assignedButtons)
{
}

// Markers own their tasks, so the loops take each marker by reference; a copy would receive the
// distances and then be thrown away.
void MarkersDataItem::updateDistances(double latitude, double longitude)
{
    for (MarkerItem &marker : assignedMarkers)
        stampDistances(marker.tasks, latitude, longitude);
    for (MarkerItem &marker : availableMarkers)
        stampDistances(marker.tasks, latitude, longitude);
    stampDistances(assignedTests, latitude, longitude);
    stampDistances(availableTests, latitude, longitude);
}

// Marker tasks come first, then tests, each group with its own list type.
QList<TaskItem> MarkersDataItem::newTasks() const
{
    QList<TaskItem> tasks;
    appendWithType(tasks, tasksOfMarkers(availableMarkers), TaskListKinds::newTask);
    appendWithType(tasks, availableTests, TaskListKinds::testsNew);
    // Read once before the loop, so the whole batch shares one time even if the clock ticks
    // meanwhile.
    const qint64 createdAt = QDateTime::currentMSecsSinceEpoch();
    for (TaskItem &task : tasks)
        task.localCreatedAt = createdAt;
    return tasks;
}

// Buttons share the type of ordinary assigned tasks, so after this call the type no longer tells
// them apart.
QList<TaskItem> MarkersDataItem::myTasks() const
{
    QList<TaskItem> tasks;
    appendWithType(tasks, tasksOfMarkers(assignedMarkers), TaskListKinds::my);
    appendWithType(tasks, assignedTests, TaskListKinds::testsMy);
    appendWithType(tasks, assignedButtons, TaskListKinds::my);
    return tasks;
}

// Reads the same assigned lists as myTasks() but labels tasks and tests alike as executed; which
// of the two fits depends on the request that filled this object.
QList<TaskItem> MarkersDataItem::executedTasks() const
{
    QList<TaskItem> tasks;
    appendWithType(tasks, tasksOfMarkers(assignedMarkers), TaskListKinds::executed);
    appendWithType(tasks, assignedTests, TaskListKinds::executed);
    return tasks;
}

QString MarkersDataItem::toString() const
{
    return QStringLiteral("{\n    availableMarkers: [") + joinedTexts(availableMarkers)
        + QStringLiteral("]\n    assignedMarkers: [") + joinedTexts(assignedMarkers)
        + QStringLiteral("]\n    availableTests: [") + joinedTexts(availableTests)
        + QStringLiteral("]\n    availableTestsStringList: [") + joinedTexts(assignedTests)
        + QStringLiteral("]\n}");
}

bool MarkersDataItem::operator==(const MarkersDataItem &other) const
{
    return availableMarkers == other.availableMarkers && assignedMarkers == other.assignedMarkers
        && availableTests == other.availableTests && assignedTests == other.assignedTests
        && availableButtons == other.availableButtons && assignedButtons == other.assignedButtons;
}

// A task listed under two markers appears twice, as nothing is filtered out.
QList<TaskItem> tasksOfMarkers(const QList<MarkerItem> &markers)
{
    QList<TaskItem> tasks;
    for (const MarkerItem &marker : markers)
        tasks.append(marker.tasks);
    return tasks;
}

// Target and source must be different lists, since appending to the list being walked would
// invalidate the loop.
void appendWithType(QList<TaskItem> &target, const QList<TaskItem> &source, const QString &type)
{
    // Taken by value on purpose: the type is changed on the copy and the source stays as it was.
    for (TaskItem task : source) {
        task.type = type;
        target.append(task);
    }
}
