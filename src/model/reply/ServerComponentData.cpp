#include "ServerComponentData.h"

#include <QJsonArray>
#include <QVariant>

ServerComponentData::ServerComponentData(int id, const ServerComponentType &type, int position,
                                         const QString &header, bool required, bool visible, bool needGeo,
                                         const ComponentPermission &permission, int executionId, int questionId,
                                         int chainId, int stageId, const ServerComponentParamsData &params,
                                         const ConditionStringData &visibleCondition,
                                         const ConditionStringData &requiredCondition, const QStringList &code)
    : id(id)
    , type(type)
    , position(position)
    , header(header)
    , required(required)
    , visible(visible)
    , needGeo(needGeo)
    , permission(permission)
    , executionId(executionId)
    , questionId(questionId)
    , chainId(chainId)
    , stageId(stageId)
    , params(params)
    , visibleCondition(visibleCondition)
    , requiredCondition(requiredCondition)
    , code(code)
{
}

ServerComponentData ServerComponentData::fromJson(const QJsonObject &json)
{
    QStringList code;
    const QVariantList codeValues = json.value(QLatin1String("code")).toArray().toVariantList();
    code.reserve(codeValues.size());
    for (const QVariant &value : codeValues)
        code.append(value.toString());

    return ServerComponentData(
        json.value(QLatin1String("id")).toInt(0), ServerComponentType::fromJson(json.value(QLatin1String("type"))),
        json.value(QLatin1String("position")).toInt(0), json.value(QLatin1String("header")).toString(),
        json.value(QLatin1String("required")).toBool(false), json.value(QLatin1String("visible")).toBool(true),
        json.value(QLatin1String("need_geo")).toBool(false),
        ComponentPermission::fromJson(json.value(QLatin1String("permission"))),
        json.value(QLatin1String("executionId")).toInt(0), json.value(QLatin1String("questionId")).toInt(0),
        json.value(QLatin1String("chainId")).toInt(0), json.value(QLatin1String("stageId")).toInt(0),
        ServerComponentParamsData::fromJson(json.value(QLatin1String("params")).toObject()),
        visibleConditionFromJson(json.value(QLatin1String("visible_condition")).toObject()),
        requiredConditionFromJson(json.value(QLatin1String("required_condition")).toObject()), code);
}

ComponentData ServerComponentData::toComponentData() const
{
    return ComponentData(id, type.toComponentType(), position, header, required, visible, needGeo, permission,
                         chainId, stageId, questionId, executionId, QVector<double>(), -1, code, QString());
}

bool ServerComponentData::operator==(const ServerComponentData &other) const
{
    return id == other.id && type == other.type && position == other.position && header == other.header && required == other.required && visible == other.visible && needGeo == other.needGeo && permission == other.permission && executionId == other.executionId && questionId == other.questionId && chainId == other.chainId && stageId == other.stageId && params == other.params && visibleCondition == other.visibleCondition && requiredCondition == other.requiredCondition && code == other.code;
}
