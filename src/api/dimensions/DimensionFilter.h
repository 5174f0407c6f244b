#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

/** One condition of a dimensions query; the operator word goes to the server unchanged. */
struct DimensionFilter
{
    QString field;
    QString operatorName;
    QVariant value; // an invalid variant goes out as JSON null

    DimensionFilter() = default;
    DimensionFilter(const QString &field, const QString &operatorName, const QVariant &value)
        : field(field), operatorName(operatorName), value(value)
    {
    }

    QVariantMap toVariantMap() const;
};
