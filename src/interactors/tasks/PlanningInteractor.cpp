/*
 * Sends a task's planned times to the server and mirrors them into the task cache, and turns the
 * server's events into calendar data. For the calendar, getDaysWithTask builds on getPlannedTasks,
 * whose reply passes through completeEvents before eventsByDay groups it. Results and failures are
 * reported through callbacks, while getUnplannedTasks reads the cache directly. The storage,
 * network and settings objects are borrowed pointers and must outlive the requests made through
 * them.
 */
#include "PlanningInteractor.h"

#include "common/constants/TaskKinds.h"
#include "network/ApiRepository.h"
#include "storage/facade/LocalStorage.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

const QString executionKind = QStringLiteral("execution");
const QString holidayKind = QStringLiteral("holiday");

// Turns 0 into an empty optional, so that clearing a plan leaves the cached field unset instead of
// holding 0 as a time. Any other value, negative ones included, passes through unchanged.
boost::optional<qint64> plannedTime(qint64 value)
{
    return value != 0 ? boost::optional<qint64>(value) : boost::none;
}

} // namespace

PlanningInteractor::PlanningInteractor(LocalStorage *localStorage, ApiRepository *apiRepository,
                                       SettingsStore *settingsStore)
    : m_localStorage(localStorage), m_apiRepository(apiRepository), m_settingsStore(settingsStore)
{
}

void PlanningInteractor::savePlannedTask(int executionId, qint64 plannedStart, qint64 plannedFinish,
                                         const std::function<void()> &onOk, const ErrorCallback &onError)
{
    // Copied so that the reply handler captures the storage and not this object: the handler needs
    // the storage alive, but not the interactor.
    LocalStorage *storage = m_localStorage;
    m_apiRepository->updatePlannedTaskTime(
        executionId, plannedStart, plannedFinish,
        [storage, executionId, plannedStart, plannedFinish, onOk, onError] {
            // Saving the empty item of a task that is not cached would add a blank task row.
            boost::optional<TaskItem> task = storage->findTaskItem(executionId);
            if (task) {
                task->plannedStartTime = plannedTime(plannedStart);
                task->plannedFinishTime = plannedTime(plannedFinish);
                // The server has already accepted the times at this point, so a failed write
                // leaves the cache behind the server. The return keeps onOk from following
                // onError.
                if (!storage->saveTask(*task)) {
                    qWarning() << "The planned time of task" << executionId << "was not stored";
                    if (onError)
                        onError(NetworkFailure(
                            QCoreApplication::translate("PlanningInteractor",
                                                        "Время задания передано на сервер, но не сохранено на устройстве"),
                            NetworkFailure::NotStored));
                    return;
                }
            }
            if (onOk)
                onOk();
        },
        [onError](const NetworkFailure &message) {
            qWarning() << "Something went wrong while it was sending savePlannedTask request";
            qWarning() << message.text;
            if (onError)
                onError(message);
        });
}

void PlanningInteractor::getPlannedTasks(const QDateTime &, const std::function<void(const QList<EventItem> &)> &onOk,
                                         const ErrorCallback &onError)
{
    const boost::optional<AgentData> agent = m_settingsStore->agent();
    // Without a user there is no id to ask with, so no request goes out and onError runs before
    // this method returns.
    if (!agent) {
        qWarning() << "Planned events asked for without a signed-in user";
        if (onError)
            onError(NetworkFailure(QCoreApplication::translate("PlanningInteractor", "Данные пользователя не найдены"),
                                   NetworkFailure::Unaddressable));
        return;
    }
    // The reply handler uses this object to complete the events, so the interactor must still
    // exist when the reply arrives.
    m_apiRepository->getEvents(
        agent->id, QString(), QString(),
        [this, onOk](const QList<EventItem> &events) {
            if (onOk)
                onOk(completeEvents(events));
        },
        onError);
}

void PlanningInteractor::getDaysWithTask(const QDateTime &date, const std::function<void(const EventsByDay &)> &onOk,
                                         const ErrorCallback &onError)
{
    getPlannedTasks(
        date,
        [onOk](const QList<EventItem> &events) {
            if (onOk)
                onOk(eventsByDay(events));
        },
        onError);
}

QList<TaskItem> PlanningInteractor::getUnplannedTasks() const
{
    QList<TaskItem> unplanned;
    for (const QString &type : {TaskListKinds::inProgress, TaskListKinds::my}) {
        for (const TaskItem &task : m_localStorage->getTasksOfType(type)) {
            if (!task.isPlanned())
                unplanned.append(task);
        }
    }
    return unplanned;
}

QList<EventItem> PlanningInteractor::completeEvents(QList<EventItem> events) const
{
    // The list was taken by value, so the edits stay in this copy. An execution event without a
    // cached task keeps the fields it came with.
    for (EventItem &event : events) {
        if (event.type == executionKind) {
            if (const boost::optional<TaskItem> task = m_localStorage->findTaskItem(event.executionId)) {
                event.title = task->name;
                event.dimensions = task->dimensions;
                event.measures = task->measures;
                event.deathTime = task->deathTime;
            }
        }
    }
    for (EventItem &event : events) {
        if (event.type == holidayKind)
            event.title = QCoreApplication::translate("PlanningInteractor", "Выходной");
    }
    return events;
}

PlanningInteractor::EventsByDay PlanningInteractor::eventsByDay(const QList<EventItem> &events)
{
    EventsByDay days;
    for (const EventItem &event : events) {
        if (!event.plannedStartTime) {
            qWarning() << "Event with empty plannedStartTime. Event id, name:" << event.title << event.id;
            continue;
        }
        // The day is taken in the device's time zone: a start of 0 ms is key 1 (1 January 1970) in
        // UTC, but key 365 (31 December 1969) five hours west of it. The first event of a day
        // creates its list, so days without events have no key.
        days[QDateTime::fromMSecsSinceEpoch(*event.plannedStartTime).date().dayOfYear()].append(event);
    }
    return days;
}
