/*
 * Reads one rejection reason from JSON and copies it into the model's item.
 */
#include "RejectionReasonResponse.h"

#include <QJsonValue>

RejectionReasonResponse RejectionReasonResponse::fromJson(const QJsonObject &json)
{
    // An id or position that is absent or no whole number becomes 0.
    return RejectionReasonResponse(json.value(QLatin1String("id")).toInt(0),
                                   json.value(QLatin1String("name")).toString(),
                                   json.value(QLatin1String("position")).toInt(0),
                                   json.value(QLatin1String("comment_required")).toBool(true));
}

// The position is only passed on; nothing is sorted here, so a list built from these items keeps
// the order of its source.
RejectionReasonItem rejectionReasonToItem(const RejectionReasonResponse &reason)
{
    return RejectionReasonItem(reason.id, reason.name, reason.position, reason.commentRequired);
}
