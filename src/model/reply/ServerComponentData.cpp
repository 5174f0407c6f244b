/*
 * Reads one component of a question from the server's JSON and reduces it to its stored form.
 * fromJson fetches the members in one step into an array indexed by an enum, then converts each to
 * its type with a default for missing values. The parameters and the two conditions are read by
 * their own types. toComponentData leaves those three out, so they must be stored separately.
 */
#include "ServerComponentData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonArray>
#include <QVariant>

#include <utility>

// The larger arguments are taken by value and moved into the members, so a caller that passes a
// temporary or a moved object pays for no deep copy.
ServerComponentData::ServerComponentData(int id, const ServerComponentType &type, int position, QString header,
                                         bool required, bool visible, bool needGeo,
                                         const ComponentPermission &permission, int executionId, int questionId,
                                         int chainId, int stageId, ServerComponentParamsData params,
                                         ConditionStringData visibleCondition, ConditionStringData requiredCondition,
                                         QStringList code)
    : id(id)
    , type(type)
    , position(position)
    , header(std::move(header))
    , required(required)
    , visible(visible)
    , needGeo(needGeo)
    , permission(permission)
    , executionId(executionId)
    , questionId(questionId)
    , chainId(chainId)
    , stageId(stageId)
    , params(std::move(params))
    , visibleCondition(std::move(visibleCondition))
    , requiredCondition(std::move(requiredCondition))
    , code(std::move(code))
{
}

ServerComponentData ServerComponentData::fromJson(const QJsonObject &json)
{
    // Each name is an index into both keys and members, so its order must match the key list
    // below: Visible is 5, and keys[5] is "visible". KeyCount must stay last, because it gives the
    // arrays their size.
    enum Key {
        Id, Type, Position, Header, Required, Visible, NeedGeo, Permission, ExecutionId, QuestionId, ChainId,
        StageId, Params, VisibleCondition, RequiredCondition, Code, KeyCount
    };
    // Static, so the table is built once and not for each component. If a name is added to the
    // enum without a text here, the array still compiles and its last entry is left empty.
    static const std::array<QLatin1String, KeyCount> keys{
        QLatin1String("id"), QLatin1String("type"), QLatin1String("position"), QLatin1String("header"),
        QLatin1String("required"), QLatin1String("visible"), QLatin1String("need_geo"),
        QLatin1String("permission"), QLatin1String("executionId"), QLatin1String("questionId"),
        QLatin1String("chainId"), QLatin1String("stageId"), QLatin1String("params"),
        QLatin1String("visible_condition"), QLatin1String("required_condition"), QLatin1String("code")};
    const std::array<QJsonValue, KeyCount> members = jsonMembers(json, keys);

    // Codes are texts; anything else reads as its QVariant text, as it always has.
    const QJsonArray codeValues = members[Code].toArray();
    QStringList code;
    code.reserve(codeValues.size());
    // A number 12 becomes "12", while a null gives an empty text that keeps its place in the list.
    for (const QJsonValue &value : codeValues)
        code.append(value.isString() ? value.toString() : value.toVariant().toString());

    // Everything read is moved in, not copied: a component is read thousands of times per reply.
    return ServerComponentData(
        members[Id].toInt(0), ServerComponentType::fromJson(members[Type]), members[Position].toInt(0),
        members[Header].toString(), members[Required].toBool(false), members[Visible].toBool(true),
        members[NeedGeo].toBool(false), ComponentPermission::fromJson(members[Permission]),
        members[ExecutionId].toInt(0), members[QuestionId].toInt(0), members[ChainId].toInt(0),
        members[StageId].toInt(0), ServerComponentParamsData::fromJson(members[Params].toObject()),
        visibleConditionFromJson(members[VisibleCondition].toObject()),
        requiredConditionFromJson(members[RequiredCondition].toObject()), std::move(code));
}

ComponentData ServerComponentData::toComponentData() const
{
    // The ids go in as chain, stage, question, execution, unlike this struct's own constructor,
    // which takes execution, question, chain, stage. All four are int, so a mix-up would compile.
    return ComponentData(id, type.toComponentType(), position, header, required, visible, needGeo, permission,
                         chainId, stageId, questionId, executionId, QVector<double>(), -1, code, QString());
}

bool ServerComponentData::operator==(const ServerComponentData &other) const
{
    // Includes the parameters and both conditions, so two components can be unequal although
    // toComponentData passes on the same values for both.
    return id == other.id && type == other.type && position == other.position && header == other.header && required == other.required && visible == other.visible && needGeo == other.needGeo && permission == other.permission && executionId == other.executionId && questionId == other.questionId && chainId == other.chainId && stageId == other.stageId && params == other.params && visibleCondition == other.visibleCondition && requiredCondition == other.requiredCondition && code == other.code;
}
