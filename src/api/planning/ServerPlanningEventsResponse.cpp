/*
 * Converts the events of a reply one by one and fills in the detail text from the matching link
 * record.
 */
#include "ServerPlanningEventsResponse.h"

#include <algorithm>

QList<EventItem> toEventItems(const ServerPlanningEventsResponse &response)
{
    QList<EventItem> items;
    items.reserve(response.events.size());
    for (const ServerPlanningEvent &event : response.events) {
        EventItem item = toEventItem(event);
        // boost::optional compares equal when both are unset or both hold the same value.
        const auto sameLink = [&item](const ServerPlanningLink &record) { return record.linkId == item.linkId; };
        const auto link = std::find_if(response.links.cbegin(), response.links.cend(), sameLink);
        // Without a matching record the event keeps its own second text; a match replaces it even
        // with an empty one.
        if (link != response.links.cend())
            item.secondDetailText = link->secondText;
        items.append(item);
    }
    return items;
}
