/*
 * Turns the server's JSON for conditional presentation settings into records, and the records into
 * storage JSON or stored rows. Two readers fill the same type: one takes an object that carries
 * its own ids, the other copies the ids of an enclosing element onto the entries of its nested
 * colour array. A missing or mistyped member falls back to 0, an empty text or an empty object, so
 * no reader here reports an error.
 */
#include "ServerConditionalSettingData.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
const QString IdKey = QStringLiteral("id");
const QString QuestionComponentIdKey = QStringLiteral("question_component_id");
const QString ConditionKey = QStringLiteral("condition");
const QString SettingKey = QStringLiteral("setting");
const QString TypeKey = QStringLiteral("type");
const QString ExecutionIdKey = QStringLiteral("executionId");
const QString ColorKey = QStringLiteral("color");
const QString ImageKey = QStringLiteral("image");
const QString ImageCodeKey = QStringLiteral("image_code");
const QString ColorSettingsType = QStringLiteral("color_settings");

// A match comes back unchanged, letter case included; anything else becomes a null string. For
// example "#1a2B3c" passes, while "#FFF" has too few digits and is dropped.
QString checkedColor(const QString &color)
{
    // Anchored at both ends so that neither surrounding spaces nor a trailing line break pass.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-F]{6}")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(color).hasMatch() ? color : QString();
}
}

ServerConditionalSettingData::ServerConditionalSettingData(
    int id, int questionComponentId, const QJsonObject &condition, const QJsonObject &setting,
    const QString &type, int executionId, const QString &color, const QString &image,
    const QString &imageCode)
    : id(id)
    , questionComponentId(questionComponentId)
    , condition(condition)
    , setting(setting)
    , type(type)
    , executionId(executionId)
    , color(color)
    , image(image)
    , imageCode(imageCode)
{
}

// The image and image code stay empty, because no key is read for them on this path.
ServerConditionalSettingData ServerConditionalSettingData::fromJson(const QJsonObject &json)
{
    ServerConditionalSettingData data;
    data.id = json.value(IdKey).toInt();
    data.questionComponentId = json.value(QuestionComponentIdKey).toInt();
    data.condition = json.value(ConditionKey).toObject();
    data.type = json.value(TypeKey).toString();
    data.executionId = json.value(ExecutionIdKey).toInt();
    data.setting = json.value(SettingKey).toObject();
    data.color = checkedColor(json.value(ColorKey).toString());
    return data;
}

// Reading this object back with fromJson() gives 0 for the question component and execution ids
// and an empty type, as those are not written.
QJsonObject ServerConditionalSettingData::toJson() const
{
    return QJsonObject{{IdKey, id}, {ConditionKey, condition}, {SettingKey, setting}, {ColorKey, color}};
}

bool ServerConditionalSettingData::operator==(const ServerConditionalSettingData &other) const
{
    return id == other.id && questionComponentId == other.questionComponentId
        && condition == other.condition && setting == other.setting && type == other.type
        && executionId == other.executionId && color == other.color && image == other.image
        && imageCode == other.imageCode;
}

// An element that is not an object becomes a setting of defaults, so the list has as many entries
// as the array.
QList<ServerConditionalSettingData> componentConditionsFromJson(const QJsonArray &array)
{
    QList<ServerConditionalSettingData> settings;
    settings.reserve(array.size());
    for (const QJsonValue &element : array)
        settings.append(ServerConditionalSettingData::fromJson(element.toObject()));
    return settings;
}

QList<ServerConditionalSettingData> projectParamColorSettingsFromJson(const QJsonObject &json)
{
    const int id = json.value(IdKey).toInt();
    const int questionComponentId = json.value(QuestionComponentIdKey).toInt();
    // The key is spelled with an underscore here, whereas fromJson() reads "executionId".
    const int executionId = json.value(QStringLiteral("execution_id")).toInt();

    // A missing level yields an empty object, so the walk ends in an empty array and the result is
    // an empty list.
    const QJsonArray array = json.value(QStringLiteral("params"))
                                 .toObject()
                                 .value(QStringLiteral("produced_chain"))
                                 .toObject()
                                 .value(ColorSettingsType)
                                 .toArray();

    QList<ServerConditionalSettingData> settings;
    settings.reserve(array.size());
    for (const QJsonValue &element : array) {
        const QJsonObject object = element.toObject();
        // The ids repeat: an element with id 5 and three colours gives three settings with id 5,
        // so the id alone does not identify one.
        settings.append(ServerConditionalSettingData(
            id, questionComponentId, object.value(ConditionKey).toObject(), QJsonObject(),
            ColorSettingsType, executionId, object.value(ColorKey).toString(),
            object.value(ImageKey).toString(), object.value(ImageCodeKey).toString()));
    }
    return settings;
}

ComponentConditionData toComponentConditionData(const ServerConditionalSettingData &setting)
{
    const auto compact = [](const QJsonObject &object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    };
    // The execution id goes before the question component id, the reverse of the record's own
    // order. An empty condition or setting is stored as "{}", not as an empty text.
    return ComponentConditionData(setting.id, setting.executionId, setting.questionComponentId,
                                  compact(setting.condition), compact(setting.setting), setting.type,
                                  setting.color, setting.image, setting.imageCode, QString());
}
