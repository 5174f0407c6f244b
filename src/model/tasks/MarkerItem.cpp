/*
 * Builds, prints and compares map markers. Both the text form and the comparison descend into the
 * marker's tasks, so their cost grows with the number of tasks.
 */
#include "MarkerItem.h"

#include <QStringList>

MarkerItem::MarkerItem(int id, const QVector<double> &coord, const QString &name,
                       const QString &address, const QString &marker, const QString &markerImage,
                       int markerPriority, bool research, const QList<TaskItem> &tasks)
    : id(id)
    , coord(coord)
    , name(name)
    , address(address)
    , marker(marker)
    , markerImage(markerImage)
    , markerPriority(markerPriority)
    , research(research)
    , tasks(tasks)
{
}

// Produces readable text rather than strict JSON: quotes inside names are not escaped, and each
// task is inserted in its own multi-line form.
QString MarkerItem::toString() const
{
    QStringList coordTexts;
    // The shortest form that reads back as the same double is used, so 55.75 prints as 55.75
    // without rounding or padding.
    for (double value : coord)
        coordTexts.append(QString::number(value, 'g', QLocale::FloatingPointShortest));
    QStringList taskTexts;
    for (const TaskItem &task : tasks)
        taskTexts.append(task.toString());
    // Built by concatenation so that texts holding "%1" cannot disturb the placeholders.
    return QStringLiteral("{id: ") + QString::number(id) + QStringLiteral(", coord: [")
        + coordTexts.join(QStringLiteral(", ")) + QStringLiteral("], name: \"") + name
        + QStringLiteral("\", address: \"") + address + QStringLiteral("\", marker: \"") + marker
        + QStringLiteral("\", markerImage: \"") + markerImage + QStringLiteral("\", markerPriority: ")
        + QString::number(markerPriority) + QStringLiteral(", research: ")
        + QString::number(research ? 1 : 0) + QStringLiteral(", tasks: [")
        + taskTexts.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

// Coordinates are compared exactly, without a tolerance, and tasks in order: the same tasks in
// another sequence make the markers unequal.
bool MarkerItem::operator==(const MarkerItem &other) const
{
    return id == other.id && coord == other.coord && name == other.name
        && address == other.address && marker == other.marker
        && markerImage == other.markerImage && markerPriority == other.markerPriority
        && research == other.research && tasks == other.tasks;
}
