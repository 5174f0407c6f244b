/*
 * Writes points and times as two lists, matched by index.
 */
#include "api/answers/ServerPolygonValue.h"

#include "api/answers/GeoValueLists.h"

QVariantMap ServerPolygonValue::toVariantMap() const
{
    return {{QStringLiteral("location"), variantLists(location)},
            {QStringLiteral("timeline"), variantList(timeline)}};
}
