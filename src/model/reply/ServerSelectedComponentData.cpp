#include "ServerSelectedComponentData.h"

#include "app/utils/JsonUtils.h"

#include <cmath>

namespace {

// Times come as numbers or as texts of digits; a number rounds to the nearest whole value.
qint64 timeFromJson(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Outside 64 bits the conversion has no defined result.
        if (!std::isfinite(number) || std::abs(number) >= 9.2233720368547e18)
            return 0;
        return qRound64(number);
    }
    bool ok = false;
    const qint64 converted = value.toVariant().toLongLong(&ok);
    return ok ? converted : value.toInt(0);
}

} // namespace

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
    ServerSelectedComponentData component;
    component.id = json.value(QLatin1String("id")).toInt(0);
    component.type = ServerComponentType::fromJson(json.value(QLatin1String("type")));
    component.permission = ComponentPermission::fromJson(json.value(QLatin1String("permission")));
    component.answerStatus = json.value(QLatin1String("answer_status")).toString();
    component.startTime = timeFromJson(json.value(QLatin1String("start_time")));
    component.endTime = timeFromJson(json.value(QLatin1String("end_time")));
    component.required = json.value(QLatin1String("required")).toBool(false);
    component.normalizedValue = json.value(QLatin1String("normalized_value")).toString();
    component.uuid = json.value(QLatin1String("uuid")).toString();
    component.rawAnswer = json.value(QLatin1String("answer"));
    component.answer = component.rawAnswer.toVariant();
    component.errors = json.value(QLatin1String("errors")).toArray();
    component.geoValue = ServerGeoValueData::fromJson(json.value(QLatin1String("geo_data")).toObject());
    component.galleryAnswer = jsonArrayToIntVector(json.value(QLatin1String("galleryAnswer")).toArray());
    component.selectedChainId = json.value(QLatin1String("selectedChainId")).toInt(0);
    component.executionId = json.value(QLatin1String("executionId")).toInt(0);
    component.selectedQuestionId = json.value(QLatin1String("selectedQuestionId")).toInt(0);
    component.selectedPosition = json.value(QLatin1String("selectedPosition")).toInt(0);
    return component;
}

bool ServerSelectedComponentData::operator==(const ServerSelectedComponentData &other) const
{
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
    for (const QJsonValue &element : array)
        components.append(ServerSelectedComponentData::fromJson(element.toObject()));
    return components;
}
