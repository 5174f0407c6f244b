#pragma once

#include "model/tasks/TaskItem.h"
#include "model/tasks/notifications/EventItem.h"
#include "network/NetworkCallbacks.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <functional>

class ApiRepository;
class LocalStorage;
class SettingsStore;

/**
 * The planning calendar: a task's planned times sent and cached, the user's events completed from the
 * task cache and grouped by day, and the cached tasks that have no plan yet.
 */
class PlanningInteractor
{
public:
    using EventsByDay = QHash<int, QList<EventItem>>;

    PlanningInteractor(LocalStorage *localStorage, ApiRepository *apiRepository, SettingsStore *settingsStore);

    /** 0 means no planned time. A task not in the cache is left alone; onOk follows the server's yes. */
    void savePlannedTask(int executionId, qint64 plannedStart, qint64 plannedFinish, const std::function<void()> &onOk,
                         const ErrorCallback &onError);
    /** The date is not used: all of the user's events are asked for. */
    void getPlannedTasks(const QDateTime &date, const std::function<void(const QList<EventItem> &)> &onOk,
                         const ErrorCallback &onError);
    void getDaysWithTask(const QDateTime &date, const std::function<void(const EventsByDay &)> &onOk,
                         const ErrorCallback &onError);
    /** The unplanned "in_progress" tasks, then the unplanned "my" ones. */
    QList<TaskItem> getUnplannedTasks() const;

    /** Task events take name, lists and deadline of their cached task; days off are named alike. */
    QList<EventItem> completeEvents(QList<EventItem> events) const;
    /**
     * Events by the day of the year (1 to 366) of their local planned start, in the order given; the
     * key holds no year. Events without planned start are left out with a warning.
     */
    static EventsByDay eventsByDay(const QList<EventItem> &events);

private:
    LocalStorage *m_localStorage;
    ApiRepository *m_apiRepository;
    SettingsStore *m_settingsStore;
};
