#include "RejectionReasonItem.h"

#include "app/utils/FormatUtils.h"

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
