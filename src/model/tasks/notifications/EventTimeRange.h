#pragma once

#include <QString>

/** The start and finish of a planned event as the server's texts. */
struct EventTimeRange
{
    QString start;
    QString finish;

    EventTimeRange() = default;
    EventTimeRange(const QString &start, const QString &finish)
        : start(start)
        , finish(finish)
    {
    }

    bool operator==(const EventTimeRange &other) const { return start == other.start && finish == other.finish; }
    bool operator!=(const EventTimeRange &other) const { return !(*this == other); }
};
