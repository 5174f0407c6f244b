#include "RejectionReasonItem.h"

// TODO-UTILS keyValueListToText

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
