/*
 * Maps one filter condition to its three request keys, without validating them.
 */
#include "DimensionFilter.h"

QVariantMap DimensionFilter::toVariantMap() const
{
    return {{QStringLiteral("field"), field},
            {QStringLiteral("operator"), operatorName},
            {QStringLiteral("value"), value}};
}
