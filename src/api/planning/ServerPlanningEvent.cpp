/*
 * Converts a planned event into a calendar item, keeping unset times unset and turning a missing
 * event or execution id into 0.
 */
#include "ServerPlanningEvent.h"

namespace {

boost::optional<qint64> toMilliseconds(const boost::optional<int> &seconds)
{
    if (!seconds)
        return boost::none;
    // Widened before multiplying: 1700000000 * 1000 would overflow an int.
    return qint64(*seconds) * 1000;
}

} // namespace

EventItem toEventItem(const ServerPlanningEvent &event)
{
    return EventItem(event.eventId.value_or(0), event.name, event.executionId.value_or(0),
                     toMilliseconds(event.plannedStart), toMilliseconds(event.plannedFinish), event.type,
                     event.linkId, event.firstDetailText, event.secondDetailText, boost::none, {}, {});
}
