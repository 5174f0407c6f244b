/*
 * Packs both times under their keys, still in seconds.
 */
#include "ServerPlanningTimeRequest.h"

QVariantMap ServerPlanningTimeRequest::toVariantMap() const
{
    return {{QStringLiteral("start"), start}, {QStringLiteral("finish"), finish}};
}
