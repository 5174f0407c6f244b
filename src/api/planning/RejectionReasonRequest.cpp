/*
 * Packs the comment, even an empty one, and the reason id for sending.
 */
#include "RejectionReasonRequest.h"

QVariantMap RejectionReasonRequest::toVariantMap() const
{
    return {{QStringLiteral("comment"), comment}, {QStringLiteral("rejection_reason_id"), rejectionReasonId}};
}
