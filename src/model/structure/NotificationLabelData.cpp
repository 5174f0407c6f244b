#include "NotificationLabelData.h"

QString NotificationLabelData::text() const
{
    // One multi-argument pass, so a "%1" inside a value is copied, never substituted.
    if (prefix.isEmpty())
        return QStringLiteral("%1%2").arg(fillValue, postfix);
    return QStringLiteral("%1%2%3").arg(prefix, fillValue, postfix);
}
