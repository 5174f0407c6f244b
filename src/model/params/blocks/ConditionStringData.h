#pragma once

#include <QJsonObject>
#include <QString>

/**
 * A component's visible or required condition. The server's object is kept as it was read; its compact
 * JSON text, the form it is stored in, is written only when the rows are built.
 */
struct ConditionStringData
{
    /** "visible" or "required". */
    QString type;
    /** Empty when the component has no such condition. */
    QJsonObject condition;

    ConditionStringData() = default;
    ConditionStringData(const QString &type, const QJsonObject &condition)
        : type(type)
        , condition(condition)
    {
    }
    /** From the stored text; an empty or unreadable text is no condition. */
    ConditionStringData(const QString &type, const QString &conditionString);

    /** The compact JSON text of the condition; empty when the object is empty. */
    QString conditionString() const;

    bool operator==(const ConditionStringData &other) const
    {
        return type == other.type && condition == other.condition;
    }
    bool operator!=(const ConditionStringData &other) const { return !(*this == other); }
};

/** Reads a component's "visible_condition" object. */
ConditionStringData visibleConditionFromJson(const QJsonObject &json);
/** Reads a component's "required_condition" object. */
ConditionStringData requiredConditionFromJson(const QJsonObject &json);
