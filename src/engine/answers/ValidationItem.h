#pragma once

#include "model/kinds/ValidationType.h"

#include <QJsonValue>
#include <QString>

/** The rule an answer is checked against: an operator, its operand and the text to show instead. */
struct ValidationItem
{
    ValidationType type;
    /** A number, a text, or for "between" a two-element array or its JSON text. */
    QJsonValue value;
    /** Shown instead of the built-in message when not empty. */
    QString validationErrorText;
    /**
     * A second operand, taken from another component's answer; null when there is none. Where it
     * exists a rule holds when it holds for either operand.
     */
    QJsonValue componentValue;

    ValidationItem() = default;
    ValidationItem(const ValidationType &type, const QJsonValue &value, const QString &validationErrorText,
                   const QJsonValue &componentValue)
        : type(type)
        , value(value)
        , validationErrorText(validationErrorText)
        , componentValue(componentValue)
    {
    }

    bool operator==(const ValidationItem &other) const
    {
        return type == other.type && value == other.value && validationErrorText == other.validationErrorText
            && componentValue == other.componentValue;
    }
    bool operator!=(const ValidationItem &other) const { return !(*this == other); }
};
