#include "ServerValidationData.h"

#include <QJsonArray>

namespace {
const QString ValidationErrorTextKey = QStringLiteral("validation_error_text");
}

ServerValidationData::ServerValidationData(const ValidationType &type, const QJsonValue &value,
                                           const QString &validationErrorText,
                                           const QJsonValue &componentValue,
                                           const ValidationType &valueType,
                                           const QJsonValue &newValue,
                                           const QString &newValidationErrorText)
    : type(type)
    , value(value)
    , validationErrorText(validationErrorText)
    , componentValue(componentValue)
    , valueType(valueType)
    , newValue(newValue)
    , newValidationErrorText(newValidationErrorText)
{
}

ServerValidationData ServerValidationData::fromJson(const QJsonObject &json)
{
    return ServerValidationData(ValidationType::fromJson(json.value(QLatin1String("type"))),
                                json.value(QLatin1String("value")),
                                json.value(ValidationErrorTextKey).toString(),
                                json.value(QLatin1String("component_value")),
                                ValidationType::fromJson(json.value(QLatin1String("value_type"))),
                                json.value(QLatin1String("new_value")),
                                json.value(QLatin1String("new_validation_error_text")).toString());
}

ServerValidationData ServerValidationData::fromMinMaxJson(const QJsonObject &json)
{
    const QJsonArray limits{json.value(QLatin1String("min")).toInt(),
                            json.value(QLatin1String("max")).toInt()};
    return ServerValidationData(ValidationType(ValidationType::Between), limits,
                                json.value(ValidationErrorTextKey).toString(), QJsonValue(),
                                ValidationType(), QJsonValue(), QString());
}

bool ServerValidationData::operator==(const ServerValidationData &other) const
{
    // QJsonValue tells an undefined operand from a null one, as a round trip must.
    return type == other.type && value == other.value
        && validationErrorText == other.validationErrorText
        && componentValue == other.componentValue && valueType == other.valueType
        && newValue == other.newValue && newValidationErrorText == other.newValidationErrorText;
}
