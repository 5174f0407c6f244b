/*
 * Joins the running process of an appeal with its current event, each parsed by its own type from
 * one reply object.
 */
#pragma once

#include "api/activities/ServerEventData.h"
#include "api/activities/ServerSubserviceProcessData.h"

#include <QJsonObject>

/** The steps of an appeal: the process that runs it and its current event. */
struct ServerActivityEventsData
{
    ServerSubserviceProcessData activeTasks;
    /* A single record, not a list: its own member is also called `events`, so the tasks are
       reached as events.events. */
    ServerEventData events;

    ServerActivityEventsData() = default;
    ServerActivityEventsData(const ServerSubserviceProcessData &activeTasks, const ServerEventData &events)
        : activeTasks(activeTasks), events(events)
    {
    }

    static ServerActivityEventsData fromJson(const QJsonObject &json);

    bool operator==(const ServerActivityEventsData &other) const
    {
        return activeTasks == other.activeTasks && events == other.events;
    }
    bool operator!=(const ServerActivityEventsData &other) const { return !(*this == other); }
};
