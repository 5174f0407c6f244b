/*
 * Reads answered components from JSON and writes them as a map for the data channel or as a row
 * for storage. The answer is held twice: as raw JSON, from which answerText makes the stored text,
 * and as a variant, which goes into the map. A record filled through the long constructor has only
 * the variant, so it suits the map, while one from fromJson can serve both. Null and empty texts
 * are told apart where the map writes them.
 */
#include "ServerSelectedComponentData.h"

#include "common/utils/JsonUtils.h"
#include "common/utils/NumberUtils.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// Times come as numbers or as texts of digits; a number rounds to the nearest whole value.
qint64 timeFromJson(const QJsonValue &value)
{
    // Numbers pass through double, which is exact for whole values up to 2^53; a text of digits
    // takes the branch below and keeps every digit.
    if (value.isDouble()) {
        // The bound lies slightly under 2^63, so the rounding below cannot leave the 64-bit range.
        // For example, 1e19 gives 0, while 1700000000.6 gives 1700000001.
        const double number = value.toDouble();
        // Outside 64 bits the conversion has no defined result.
        if (!std::isfinite(number) || std::abs(number) >= 9.2233720368547e18)
            return 0;
        return qRound64(number);
    }
    bool ok = false;
    const qint64 converted = value.toVariant().toLongLong(&ok);
    // Numbers have already returned above, so toInt can only give its default here: the text
    // "12.5" is no whole number, fails the conversion and ends as 0.
    return ok ? converted : value.toInt(0);
}

} // namespace

// rawAnswer, the geo value, the gallery answer and the position ids keep their defaults. As
// rawAnswer is then JSON null, answerText gives a null text for such a record even when answer is
// set.
ServerSelectedComponentData::ServerSelectedComponentData(int id, const QString &typeWord,
                                                         const ComponentPermission &permission,
                                                         const QString &answerStatus, qint64 startTime,
                                                         qint64 endTime, bool required,
                                                         const QString &normalizedValue, const QString &uuid,
                                                         const QVariant &answer, const QJsonArray &errors)
    : id(id)
    , type(ServerComponentType::fromString(typeWord))
    , permission(permission)
    , answerStatus(answerStatus)
    , startTime(startTime)
    , endTime(endTime)
    , required(required)
    , normalizedValue(normalizedValue)
    , uuid(uuid)
    , answer(answer)
    , errors(errors)
{
}

ServerSelectedComponentData ServerSelectedComponentData::fromJson(const QJsonObject &json)
{
    // Filled field by field because the long constructor has no parameters for the raw answer, the
    // geo value, the gallery answer and the position ids.
    ServerSelectedComponentData component;
    component.id = json.value(QLatin1String("id")).toInt(0);
    component.type = ServerComponentType::fromJson(json.value(QLatin1String("type")));
    component.permission = ComponentPermission::fromJson(json.value(QLatin1String("permission")));
    // A missing or non-text value becomes a null text, which selectedComponentToVariantMap later
    // writes as JSON null.
    component.answerStatus = json.value(QLatin1String("answer_status")).toString();
    component.startTime = timeFromJson(json.value(QLatin1String("start_time")));
    component.endTime = timeFromJson(json.value(QLatin1String("end_time")));
    component.required = json.value(QLatin1String("required")).toBool(false);
    component.normalizedValue = json.value(QLatin1String("normalized_value")).toString();
    component.uuid = json.value(QLatin1String("uuid")).toString();
    // The raw value keeps the JSON type that answerText switches on. A missing key leaves it
    // undefined, which is not equal to the JSON null of a default record, though both give a null
    // stored text.
    component.rawAnswer = json.value(QLatin1String("answer"));
    component.answer = component.rawAnswer.toVariant();
    component.errors = json.value(QLatin1String("errors")).toArray();
    component.geoValue = ServerGeoValueData::fromJson(json.value(QLatin1String("geo_data")).toObject());
    // From here on the keys are in camel case, unlike the ones above. Lookup is case-sensitive, so
    // the two spellings must not be unified.
    component.galleryAnswer = jsonArrayToIntVector(json.value(QLatin1String("galleryAnswer")).toArray());
    component.selectedChainId = json.value(QLatin1String("selectedChainId")).toInt(0);
    component.executionId = json.value(QLatin1String("executionId")).toInt(0);
    component.selectedQuestionId = json.value(QLatin1String("selectedQuestionId")).toInt(0);
    component.selectedPosition = json.value(QLatin1String("selectedPosition")).toInt(0);
    return component;
}

bool ServerSelectedComponentData::operator==(const ServerSelectedComponentData &other) const
{
    // QString's == treats a null and an empty text as equal. The extra isNull() comparison keeps
    // apart two statuses that the map writes differently, as null and as "".
    return id == other.id && rawAnswer == other.rawAnswer && type == other.type && permission == other.permission
        && answerStatus == other.answerStatus && answerStatus.isNull() == other.answerStatus.isNull()
        && geoValue == other.geoValue && galleryAnswer == other.galleryAnswer
        && selectedChainId == other.selectedChainId && executionId == other.executionId
        && selectedQuestionId == other.selectedQuestionId && selectedPosition == other.selectedPosition
        && startTime == other.startTime && endTime == other.endTime && required == other.required
        && normalizedValue == other.normalizedValue && uuid == other.uuid && answer == other.answer
        && errors == other.errors;
}

QVector<ServerSelectedComponentData> selectedComponentsFromJson(const QJsonArray &array)
{
    QVector<ServerSelectedComponentData> components;
    components.reserve(array.size());
    // Each element gives one component, so the result is as long as the array; dropping kinds is
    // left to the caller.
    for (const QJsonValue &element : array)
        components.append(ServerSelectedComponentData::fromJson(element.toObject()));
    return components;
}

QVariantMap selectedComponentToVariantMap(const ServerSelectedComponentData &component)
{
    // Null texts and a missing permission go out as JSON null, an empty text as "".
    const auto nullable = [](const QString &text) { return text.isNull() ? QVariant() : QVariant(text); };

    QVariantMap map;
    map.insert(QStringLiteral("id"), component.id);
    map.insert(QStringLiteral("type"), component.type.toString());
    map.insert(QStringLiteral("permission"),
               component.permission.isValid() ? QVariant(component.permission.toString()) : QVariant());
    map.insert(QStringLiteral("answer_status"), nullable(component.answerStatus));
    map.insert(QStringLiteral("start_time"), component.startTime);
    map.insert(QStringLiteral("end_time"), component.endTime);
    map.insert(QStringLiteral("required"), component.required);
    map.insert(QStringLiteral("normalized_value"), nullable(component.normalizedValue));
    map.insert(QStringLiteral("uuid"), component.uuid);
    // Taken from the variant, not from rawAnswer, so records from the long constructor carry their
    // answer too.
    map.insert(QStringLiteral("answer"), component.answer);
    map.insert(QStringLiteral("errors"), component.errors.toVariantList());
    // Depends on the kind alone: a component without an answer or permission can still be valid.
    map.insert(QStringLiteral("isValid"), component.type.isValid());
    return map;
}

QString answerText(const ServerSelectedComponentData &component)
{
    const QJsonValue &answer = component.rawAnswer;
    // The cases name every JSON type and there is no default, so a compiler can warn if one is
    // left out.
    switch (answer.type()) {
    case QJsonValue::Double:
        // Stored and compared later, so it must read back as the same number.
        return exactNumberString(answer.toDouble());
    case QJsonValue::String:
        return answer.toString();
    case QJsonValue::Array:
        // Without this check an unanswered list would be stored as the text "[]" and look like an
        // answer. A filled one such as [1, 2] is stored as "[1,2]".
        if (answer.toArray().isEmpty())
            return QString();
        return QString::fromUtf8(QJsonDocument(answer.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        if (answer.toObject().isEmpty())
            return QString();
        return QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Bool:
    // A record read without an "answer" key ends here.
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

SelectedComponentData toSelectedComponentData(const ServerSelectedComponentData &component)
{
    // Computed once because the row takes the same text in two places, as its second and fifth
    // arguments.
    const QString text = answerText(component);
    // The chain, question, execution and position ids follow each other as plain ints, so keep
    // this order: the compiler would not notice a swap. It also differs from the order in
    // toSelectedQuestionData, which has no question id between chain and execution.
    SelectedComponentData row(component.id, text, component.type.toComponentType(), component.permission.value(), text,
                              component.galleryAnswer.toList(), component.selectedChainId,
                              component.selectedQuestionId, component.executionId, component.selectedPosition,
                              component.answerStatus, toAnswerGeoData(component.geoValue), QString());
    // The constructor call above does not carry the uuid and the two times; without these
    // assignments the row would lose them.
    row.uuid = component.uuid;
    row.startTime = component.startTime;
    row.endTime = component.endTime;
    return row;
}
