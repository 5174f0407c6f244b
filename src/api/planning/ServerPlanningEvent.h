#pragma once

#include "model/tasks/notifications/EventItem.h"

#include <boost/optional.hpp>

#include <QString>

/** One planned event of the calendar as the server describes it; times in epoch seconds. */
struct ServerPlanningEvent
{
    boost::optional<int> eventId;
    boost::optional<int> plannedStart;
    boost::optional<int> plannedFinish;
    QString name;
    QString type; // "execution" or "holiday"
    boost::optional<int> linkId;
    QString firstDetailText;
    QString secondDetailText;
    // Carried for the server, never read by the calendar.
    boost::optional<qint64> reservedLong;
    boost::optional<int> reservedInt;
    boost::optional<int> executionId;
    QString reservedText;
};

/** The calendar item of an event, its times in milliseconds. */
EventItem toEventItem(const ServerPlanningEvent &event);
