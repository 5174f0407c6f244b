/*
 * Decides whether tasks and executions must stay on the phone because the server has not taken
 * their answers, and words the messages that say so. The decisions on tasks and executions all go
 * through holdingUnsent, which compares the given ids with the set read from UnsentExecutions; a
 * failed read counts as unsent, so it blocks removal and completion. The class keeps nothing
 * between calls, so an answer describes only the moment it was asked. The text functions decide
 * nothing: they join a translated sentence with task names and with lines on where the work waits.
 */
#include "UnsentWorkGate.h"

#include "storage/database/UnsentExecutions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QStringList>

// Splits the tasks by one call to holdingUnsent, so the whole list is judged against the same
// read. With tasks 4, 7 and 9 and unsent work in 7, it returns 4 and 9 and appends 7 to kept. kept
// is appended to without being cleared, and may be null when the caller does not need it. After a
// failed read the result is empty and every task goes to kept.
QList<TaskItem> UnsentWorkGate::removable(const QList<TaskItem> &tasks, QList<TaskItem> *kept)
{
    QList<int> ids;
    for (const TaskItem &task : tasks)
        ids.append(task.executionId);
    const QList<int> holding = holdingUnsent(ids);
    QList<TaskItem> going;
    for (const TaskItem &task : tasks) {
        if (holding.contains(task.executionId)) {
            qInfo() << "Task" << task.executionId << "holds answers the server has not taken: it stays";
            if (kept)
                kept->append(task);
        } else {
            going.append(task);
        }
    }
    return going;
}

// False both for an execution with unsent work and when the unsent set cannot be read, so a caller
// cannot tell the two apart from the result.
bool UnsentWorkGate::mayClose(int executionId)
{
    return holdingUnsent({executionId}).isEmpty();
}

// Rests on the same test as mayClose: a failed read gives false, which leaves the stored rows in
// place.
bool UnsentWorkGate::takesServerCopy(int executionId)
{
    return holdingUnsent({executionId}).isEmpty();
}

// Keeps the order of first appearance and drops repeats: for ids 5, 3, 5 with both unsent, the
// result is 5, 3.
QList<int> UnsentWorkGate::holdingUnsent(const QList<int> &executionIds)
{
    QList<int> holding;
    // An empty request ends before the read, so it costs no query and logs no warning.
    if (executionIds.isEmpty())
        return holding;
    // One read for the whole list; unreadable, every execution is taken to hold unsent work.
    const boost::optional<QSet<int>> unsent = UnsentExecutions::executionIds();
    if (!unsent)
        qWarning() << "Unsent work could not be read: nothing is removed or completed";
    for (int id : executionIds) {
        // The test for a failed read must come first: it short-circuits the access to the set,
        // which does not exist in that case.
        if ((!unsent || unsent->contains(id)) && !holding.contains(id))
            holding.append(id);
    }
    return holding;
}

UnsentWork UnsentWorkGate::beforeAccountLeaves()
{
    return AccountDataShelf::unsentWork();
}

// Execution 12 without a name gives №12; with a name, the name in quotes is followed by (№12),
// which tells tasks of the same name apart.
QString UnsentWorkGate::taskName(const TaskItem &task)
{
    return task.name.isEmpty() ? QStringLiteral("№%1").arg(task.executionId)
                               : QStringLiteral("«%1» (№%2)").arg(task.name).arg(task.executionId);
}

// An empty list gives an empty text, as there are no lines to join.
QString UnsentWorkGate::unlistedWithUnsentText(const QList<TaskItem> &tasks)
{
    QStringList lines;
    for (const TaskItem &task : tasks)
        lines << QCoreApplication::translate("UnsentWorkGate",
                                             "Задание %1 больше не числится за вами на сервере, но ваши ответы по нему "
                                             "не отправлены. Они сохранены на телефоне, задание осталось в списке.")
                     .arg(taskName(task));
    return lines.join(QLatin1Char('\n'));
}

// Unlike taskName, a named step is shown without its number. Each call asks UnsentExecutions anew
// where the work of this step waits.
QString UnsentWorkGate::stepWaitingLine(const TaskItem &step)
{
    const QString name = step.name.isEmpty() ? QStringLiteral("№%1").arg(step.executionId)
                                             : QStringLiteral("«%1»").arg(step.name);
    return name + QStringLiteral(": ") + UnsentExecutions::waitingText(UnsentExecutions::waitingOf(step.executionId));
}

namespace {

// Without lines the head is returned alone, so the message does not end in a stray line break.
QString withLines(const QString &head, const QStringList &lines)
{
    return lines.isEmpty() ? head : head + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

QString UnsentWorkGate::eventWithUnsentStepsText(const QStringList &waitingLines)
{
    return withLines(QCoreApplication::translate("UnsentWorkGate",
                                                 "Событие не завершено: ответы по его шагам ещё не отправлены на "
                                                 "сервер. Они сохранены на телефоне; завершите событие, когда они "
                                                 "будут отправлены."),
                     waitingLines);
}

QString UnsentWorkGate::activityWithUnsentStepsText(const QStringList &waitingLines)
{
    return withLines(QCoreApplication::translate("UnsentWorkGate",
                                                 "Мероприятие не завершено: ответы по шагам его событий или по его "
                                                 "проверочным листам ещё не отправлены на сервер. Они сохранены на "
                                                 "телефоне; завершите мероприятие, когда они будут отправлены."),
                     waitingLines);
}

// The waiting work comes from the caller and is not read here, so the text shows what the caller
// passed even if the database has changed since.
QString UnsentWorkGate::rejectionWithUnsentText(const UnsentExecutions::WaitingWork &waiting)
{
    return QCoreApplication::translate("UnsentWorkGate",
                                       "Отказ от задания не отправлен: ответы по нему ещё не отправлены на сервер. "
                                       "Они сохранены на телефоне.")
        + QLatin1Char('\n') + UnsentExecutions::waitingText(waiting);
}

QString UnsentWorkGate::serverHoldsOtherAnswersText(const TaskItem &task, const UnsentExecutions::WaitingWork &waiting)
{
    return QCoreApplication::translate("UnsentWorkGate",
                                       "На сервере другие ответы по заданию %1, чем на телефоне. На телефоне "
                                       "остались ваши ответы, ещё не отправленные на сервер: они не заменены и "
                                       "при отправке заменят ответы сервера.")
               .arg(taskName(task))
        + QLatin1Char('\n') + UnsentExecutions::waitingText(waiting);
}

QString UnsentWorkGate::removalWithUnsentText(const UnsentExecutions::WaitingWork &waiting)
{
    return QCoreApplication::translate("UnsentWorkGate",
                                       "Задание не удалено: ответы по нему ещё не отправлены на сервер. Они "
                                       "сохранены на телефоне.")
        + QLatin1Char('\n') + UnsentExecutions::waitingText(waiting);
}
