#pragma once

#include "api/activities/ServerActivityEventsData.h"

#include <QList>
#include <QMap>
#include <QString>

#include <boost/optional.hpp>

/**
 * The steps of an appeal in the activity cache: its process (activityactivetaskdbitem), its event
 * (activityeventdbitem) and their tasks (activitytaskdbitem).
 */
class ActivityEventTables
{
public:
    /** The caller's tasks take the downloaded flag as stored. */
    [[nodiscard]] static bool saveActivityEvents(int activityTypeId, const QString &appealId, ServerActivityEventsData &events);
    /** A task keeps a stored downloaded flag (same id and execution id, whatever the appeal). */
    [[nodiscard]] static bool insertActivityTasks(const QString &appealId, boost::optional<bool> isCompleted,
                                    boost::optional<bool> isEvent, QList<ServerEventTaskData> &tasks, bool replace);
    [[nodiscard]] static bool insertActivityActiveTask(int activityTypeId, const ServerSubserviceProcessData &process,
                                         bool replace);
    [[nodiscard]] static bool insertActivityEvent(int activityTypeId, const ServerEventData &event, bool replace);
    static ServerActivityEventsData loadActivityEvents(int activityTypeId, const QString &appealId);
    /** A present filter takes rows holding that value or NULL; an absent one only NULL rows. */
    static QList<ServerEventTaskData> activityTasksByAppeal(const QString &appealId,
                                                            boost::optional<bool> isCompleted,
                                                            boost::optional<bool> isEvent);
    /** Appeal id to the task stored under it. */
    static QMap<QString, ServerEventTaskData> activityTasksById(const QString &taskId);
    static QList<ServerSubserviceProcessData> activeTasksByTypeAndAppeal(int activityTypeId,
                                                                         const QString &appealId);
    /** Activity type to the appeal's process. */
    static QMap<int, ServerSubserviceProcessData> activeTasksByAppeal(const QString &appealId);
    static QList<ServerEventData> activityEventsByTypeAndAppeal(int activityTypeId, const QString &appealId);
    /** Every row of the task, whatever its appeal. */
    [[nodiscard]] static bool setActivityTaskAutocomplete(const QString &taskId, bool autocomplete);
    [[nodiscard]] static bool setActivityTaskDownloaded(const ServerEventTaskData &task);
};
