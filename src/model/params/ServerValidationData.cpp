/*
 * Builds validation rules from two JSON shapes: a full rule object, or a pair of limits that
 * becomes a "between" rule. Both end in the same record, so code that receives one need not know
 * which shape it came from. Operands are kept as raw JSON values, while the types and error texts
 * are converted on reading.
 */
#include "ServerValidationData.h"

#include "common/utils/JsonUtils.h"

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
    // The enumerators index both arrays, so their order must match the key names below; a new key
    // needs an entry in each, before KeyCount.
    enum Key { Type, Value, ErrorText, ComponentValue, ValueType, NewValue, NewErrorText, KeyCount };
    static const std::array<QLatin1String, KeyCount> keys{
        QLatin1String("type"), QLatin1String("value"), QLatin1String("validation_error_text"),
        QLatin1String("component_value"), QLatin1String("value_type"), QLatin1String("new_value"),
        QLatin1String("new_validation_error_text")};
    // A rule sends few of its keys: one walk over them beats a search per key.
    const std::array<QJsonValue, KeyCount> members = jsonMembers(json, keys);
    return ServerValidationData(ValidationType::fromJson(members[Type]), members[Value],
                                members[ErrorText].toString(), members[ComponentValue],
                                ValidationType::fromJson(members[ValueType]), members[NewValue],
                                members[NewErrorText].toString());
}

ServerValidationData ServerValidationData::fromMinMaxJson(const QJsonObject &json)
{
    // The limits become one array operand, minimum first: a "min" of 5 and a "max" of 60 give [5,
    // 60]. A missing bound becomes 0, and the two are not compared with each other.
    const QJsonArray limits{json.value(QLatin1String("min")).toInt(),
                            json.value(QLatin1String("max")).toInt()};
    // A default QJsonValue is null, not undefined, so the unused operands here differ from those
    // of a rule whose keys were not sent.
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
