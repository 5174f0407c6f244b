/*
 * Lists a rejection reason's fields as named values and derives its text from that list, so a
 * field added to the list is also handed to the text form.
 */
#include "RejectionReasonItem.h"

#include "common/utils/FormatUtils.h"

QList<QPair<QString, QVariant>> RejectionReasonItem::toKeyValueList() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("position"), position},
            {QStringLiteral("commentRequired"), commentRequired}};
}

QString RejectionReasonItem::toString() const
{
    return keyValueListToText(toKeyValueList());
}
