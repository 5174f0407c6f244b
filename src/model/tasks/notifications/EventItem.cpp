/*
 * Holds the construction, classification and comparison of a planning calendar event. The kind is
 * decided by the type word alone, while being planned depends only on the two times, so the checks
 * are independent of each other.
 */
#include "EventItem.h"

EventItem::EventItem(int id, const QString &title, int executionId,
                     const boost::optional<qint64> &plannedStartTime,
                     const boost::optional<qint64> &plannedFinishTime, const QString &type,
                     const boost::optional<int> &linkId, const QString &firstDetailText,
                     const QString &secondDetailText, const boost::optional<qint64> &deathTime,
                     const QList<DimensionItem> &dimensions, const QList<MeasureItem> &measures)
    : id(id)
    , title(title)
    , executionId(executionId)
    , plannedStartTime(plannedStartTime)
    , plannedFinishTime(plannedFinishTime)
    , type(type)
    , linkId(linkId)
    , firstDetailText(firstDetailText)
    , secondDetailText(secondDetailText)
    , deathTime(deathTime)
    , dimensions(dimensions)
    , measures(measures)
{
}

// The word must match exactly, including case; an event with any other type is neither an
// execution nor a holiday.
bool EventItem::isExecution() const
{
    return type == QLatin1String("execution");
}

bool EventItem::isHoliday() const
{
    return type == QLatin1String("holiday");
}

bool EventItem::isPlanned() const
{
    // Presence is tested first because reading an empty optional is not allowed. A zero counts as
    // no time: start 1000 with finish 0 gives false.
    return plannedStartTime && plannedFinishTime && *plannedStartTime != 0
        && *plannedFinishTime != 0;
}

// An absent time differs from a present 0 here, although isPlanned() treats the two alike. The
// dimensions and measures must also match in order.
bool EventItem::operator==(const EventItem &other) const
{
    return id == other.id && title == other.title && executionId == other.executionId
        && plannedStartTime == other.plannedStartTime
        && plannedFinishTime == other.plannedFinishTime && type == other.type
        && linkId == other.linkId && firstDetailText == other.firstDetailText
        && secondDetailText == other.secondDetailText && deathTime == other.deathTime
        && dimensions == other.dimensions && measures == other.measures;
}
