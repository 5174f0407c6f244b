#include "ConditionStringData.h"

#include <QJsonDocument>

namespace {
ConditionStringData conditionFromJson(const QString &type, const QJsonObject &json)
{
    if (json.isEmpty())
        return ConditionStringData(type, QString());
    return ConditionStringData(
        type, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}
}

ConditionStringData visibleConditionFromJson(const QJsonObject &json)
{
    return conditionFromJson(QStringLiteral("visible"), json);
}

ConditionStringData requiredConditionFromJson(const QJsonObject &json)
{
    return conditionFromJson(QStringLiteral("required"), json);
}
