/*
 * Ties an event to its subservice and appeal by their ids and keeps its tasks in the order of the
 * reply. ServerActivityEventsData holds one such record.
 */
#pragma once

#include "api/activities/ServerEventTaskData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** One event of an activity; despite its key, `events` holds the event's tasks. */
struct ServerEventData
{
    /* The ids are kept as texts, so one sent as a JSON number reads as empty. */
    QString subserviceId;
    QString subserviceGuid;
    QString eventId;
    QString appealId;
    QList<ServerEventTaskData> events;

    ServerEventData() = default;
    /* The first four parameters share one type, so a swapped pair compiles unnoticed; keep to the
       member order. */
    ServerEventData(const QString &subserviceId, const QString &subserviceGuid, const QString &eventId,
                    const QString &appealId, const QList<ServerEventTaskData> &events)
        : subserviceId(subserviceId), subserviceGuid(subserviceGuid), eventId(eventId), appealId(appealId), events(events)
    {
    }

    static ServerEventData fromJson(const QJsonObject &json);

    bool operator==(const ServerEventData &other) const
    {
        /* Task order counts: the same tasks in another order make the events unequal. */
        return subserviceId == other.subserviceId && subserviceGuid == other.subserviceGuid
            && eventId == other.eventId && appealId == other.appealId && events == other.events;
    }
    bool operator!=(const ServerEventData &other) const { return !(*this == other); }
};
