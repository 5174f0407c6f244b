#pragma once

#include "model/tasks/TaskItem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class GeoManager;

/** The texts a task list row and the task card both show for one task, read at a given local time. */
class TaskTexts
{
    Q_DECLARE_TR_FUNCTIONS(TaskTexts)

public:
    /** Days left or overdue for a deadline in days, else the day and time of the deadline; empty without one. */
    static QString deathTime(const TaskItem &task, const QDateTime &now);
    /** The deadline lies more than a day back. */
    static bool isLessThan24HoursTillDeathTime(const TaskItem &task, const QDateTime &now);
    /** "Н/П" without coordinates, "-" without a current position, else metres or kilometres. */
    static QString distance(const TaskItem &task, const GeoManager *geoManager);
    /** The planned day as "dd MMM yyyy" followed by its relative-day mark; empty when not planned. */
    static QString planDay(qint64 planTime, const QDate &today);
};
