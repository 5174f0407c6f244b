#pragma once

#include "model/kinds/ValidationType.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/**
 * A component's validation rule as the server sends it. The operands stay raw JSON values: a key
 * that was not sent reads as an undefined value, which differs from a null the server sent.
 */
struct ServerValidationData
{
    ValidationType type;
    QJsonValue value;
    QString validationErrorText;
    QJsonValue componentValue;
    ValidationType valueType;
    QJsonValue newValue;
    QString newValidationErrorText;

    ServerValidationData() = default;
    ServerValidationData(const ValidationType &type, const QJsonValue &value,
                         const QString &validationErrorText, const QJsonValue &componentValue,
                         const ValidationType &valueType, const QJsonValue &newValue,
                         const QString &newValidationErrorText);

    /** Reads the "validation" object of a component's parameters. */
    static ServerValidationData fromJson(const QJsonObject &json);
    /**
     * Builds the duration rule of an audio component from its "audio" object: "between" the whole
     * seconds of "min" and "max".
     */
    static ServerValidationData fromMinMaxJson(const QJsonObject &json);

    bool operator==(const ServerValidationData &other) const;
    bool operator!=(const ServerValidationData &other) const { return !(*this == other); }
};
