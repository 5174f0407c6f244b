#pragma once

#include <QVariantMap>

/** The planned time of a task, in epoch seconds (0 for a missing date). */
struct ServerPlanningTimeRequest
{
    qint64 start = 0;
    qint64 finish = 0;

    ServerPlanningTimeRequest() = default;
    ServerPlanningTimeRequest(qint64 start, qint64 finish) : start(start), finish(finish) {}

    QVariantMap toVariantMap() const;
};
