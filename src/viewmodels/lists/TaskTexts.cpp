/*
 * Builds the display texts of a task from its stored values and a time passed in by the caller, so
 * the results do not depend on a hidden clock.
 */
#include "TaskTexts.h"

#include "common/utils/FormatUtils.h"
#include "device/position/GeoManager.h"

#include <QLocale>

QString TaskTexts::deathTime(const TaskItem &task, const QDateTime &now)
{
    if (task.deathTime <= 0)
        return QString();
    const QDateTime deadline = QDateTime::fromSecsSinceEpoch(task.deathTime);
    if (task.deathTimeType.value() == DeathTimeType::One) {
        // daysTo counts midnights crossed: a deadline at 23:00 yesterday is 1 day overdue at 01:00
        // today, and one missed earlier today shows 0.
        if (deadline < now)
            return tr("Просрочено дней - %1").arg(deadline.daysTo(now));
        return tr("Осталось дней - %1").arg(now.daysTo(deadline));
    }
    // A deadline that passed earlier today still reads as today; older ones give a negative count
    // and fall through to the full date.
    const qint64 days = now.date().daysTo(deadline.date());
    if (days == 0)
        return tr("Сегодня, ") + deadline.toString(QStringLiteral("hh:mm"));
    if (days == 1)
        return tr("Завтра, ") + deadline.toString(QStringLiteral("hh:mm"));
    return QLocale(QLocale::Russian).toString(deadline, QStringLiteral("dd MMM yyyy г., hh:mm"));
}

bool TaskTexts::isLessThan24HoursTillDeathTime(const TaskItem &task, const QDateTime &now)
{
    return task.deathTime > 0 && QDateTime::fromSecsSinceEpoch(task.deathTime).addDays(1) < now;
}

QString TaskTexts::distance(const TaskItem &task, const GeoManager *geoManager)
{
    if (task.coord.size() < 2)
        return tr("Н/П");
    if (!geoManager || !geoManager->isActual())
        return QStringLiteral("-");
    const double metres = geoManager->distanceTo(task.coord.at(0), task.coord.at(1));
    // Exactly 1000 is still shown in metres; 1540 becomes 1.5 in kilometres.
    if (metres > 1000)
        return tr("%1 км").arg(metres / 1000, 0, 'f', 1);
    return tr("%1 м").arg(QString::number(metres, 'g', 6));
}

QString TaskTexts::planDay(qint64 planTime, const QDate &today)
{
    if (planTime <= 0)
        return QString();
    const QDateTime plan = QDateTime::fromSecsSinceEpoch(planTime);
    // The %1 in the format passes through the date formatting unchanged and is then replaced by
    // the relative-day text.
    return QLocale().toString(plan, QStringLiteral("dd MMM yyyy %1")).arg(relativeDayText(plan.date(), today));
}
