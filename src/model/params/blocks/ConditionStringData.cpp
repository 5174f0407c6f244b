/*
 * Turns conditions into compact JSON text and back, and tags each one as visible or required.
 */
#include "ConditionStringData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonDocument>

ConditionStringData::ConditionStringData(const QString &type, const QString &conditionString)
    : type(type)
    , condition(conditionString.isEmpty() ? QJsonObject() : jsonObjectFromString(conditionString))
{
}

QString ConditionStringData::conditionString() const
{
    // Without this check an empty object would be written as "{}"; an empty text lets the text
    // constructor skip parsing when it is read back.
    if (condition.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(condition).toJson(QJsonDocument::Compact));
}

ConditionStringData visibleConditionFromJson(const QJsonObject &json)
{
    return ConditionStringData(QStringLiteral("visible"), json);
}

ConditionStringData requiredConditionFromJson(const QJsonObject &json)
{
    return ConditionStringData(QStringLiteral("required"), json);
}
