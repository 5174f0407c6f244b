#pragma once

#include "api/planning/ServerPlanningEvent.h"
#include "api/planning/ServerPlanningLink.h"
#include "model/tasks/notifications/EventItem.h"

#include <QList>

/** The events of the planning calendar with the records they link to. */
struct ServerPlanningEventsResponse
{
    QList<ServerPlanningEvent> events;
    QList<ServerPlanningLink> links;
};

/**
 * One item per event, in order; an event takes the second text of the first link record with the
 * same link id (both unset counts as the same).
 */
QList<EventItem> toEventItems(const ServerPlanningEventsResponse &response);
