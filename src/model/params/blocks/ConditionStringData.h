#pragma once

#include <QJsonObject>
#include <QString>

/** A component's visible or required condition, kept as compact JSON text. */
struct ConditionStringData
{
    /** "visible" or "required". */
    QString type;
    /** Empty when the condition object is empty. */
    QString conditionString;

    ConditionStringData() = default;
    ConditionStringData(const QString &type, const QString &conditionString)
        : type(type)
        , conditionString(conditionString)
    {
    }

    bool operator==(const ConditionStringData &other) const
    {
        return type == other.type && conditionString == other.conditionString;
    }
    bool operator!=(const ConditionStringData &other) const { return !(*this == other); }
};

/** Reads a component's "visible_condition" object. */
ConditionStringData visibleConditionFromJson(const QJsonObject &json);
/** Reads a component's "required_condition" object. */
ConditionStringData requiredConditionFromJson(const QJsonObject &json);
