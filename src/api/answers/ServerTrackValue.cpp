/*
 * Writes a track as four separate lists; element i of each belongs to point i, so their order must
 * not change.
 */
#include "api/answers/ServerTrackValue.h"

#include "api/answers/GeoValueLists.h"

QVariantMap ServerTrackValue::toVariantMap() const
{
    return {{QStringLiteral("location"), variantLists(location)},
            {QStringLiteral("speed"), variantList(speed)},
            {QStringLiteral("accuracy"), variantList(accuracy)},
            {QStringLiteral("timeline"), variantList(timeline)}};
}
