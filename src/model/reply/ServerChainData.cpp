/*
 * Builds a whole question chain from the server's JSON and reduces it to the row that is stored.
 * fromJson reads the plain values itself and passes the nested arrays and the parameters to the
 * fromJson of their own types, so one call reads the full tree. toChainData then takes only the
 * chain's own values, and callers must store the nested lists separately.
 */
#include "ServerChainData.h"

#include <QJsonArray>

// Arguments are matched by position, and id, stageId, position and executionId are all int, so a
// swapped pair would still compile.
ServerChainData::ServerChainData(int id, const QString &name, int stageId, int position,
                                 const QVector<ServerQuestionData> &questions,
                                 const QVector<ServerChainToChainData> &chainToChains,
                                 const QVector<ServerConditionalSettingData> &conditionalSettings,
                                 const QString &color, const ServerComponentParamsData &params,
                                 const ShuffleType &sortType, const QString &viewType, int executionId,
                                 const QString &sExecutionId)
    : id(id)
    , name(name)
    , stageId(stageId)
    , position(position)
    , questions(questions)
    , chainToChains(chainToChains)
    , conditionalSettings(conditionalSettings)
    , color(color)
    , params(params)
    , sortType(sortType)
    , viewType(viewType)
    , executionId(executionId)
    , sExecutionId(sExecutionId)
{
}

namespace {

// Works for a type with a static fromJson that takes a QJsonObject. A value that is missing or not
// an array gives an empty list, and an element that is not an object is read as an empty object,
// so the count matches the array.
template<typename Record>
QVector<Record> listFromJson(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    QVector<Record> records;
    records.reserve(array.size());
    for (const QJsonValue &element : array)
        records.append(Record::fromJson(element.toObject()));
    return records;
}

} // namespace

ServerChainData ServerChainData::fromJson(const QJsonObject &json)
{
    // Numbers that are missing or not integers become 0. The closing empty text is sExecutionId,
    // which the JSON does not carry.
    return ServerChainData(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("name")).toString(),
                           json.value(QLatin1String("stage_id")).toInt(0),
                           json.value(QLatin1String("position")).toInt(0),
                           listFromJson<ServerQuestionData>(json.value(QLatin1String("questions"))),
                           listFromJson<ServerChainToChainData>(json.value(QLatin1String("chain_to_chains"))),
                           listFromJson<ServerConditionalSettingData>(json.value(QLatin1String("conditional_settings"))),
                           json.value(QLatin1String("color")).toString(),
                           ServerComponentParamsData::fromJson(json.value(QLatin1String("params")).toObject()),
                           ShuffleType::fromString(json.value(QLatin1String("sort_type")).toString()),
                           json.value(QLatin1String("view_type")).toString(),
                           json.value(QLatin1String("executionId")).toInt(0), QString());
}

ChainData ServerChainData::toChainData() const
{
    // viewType comes before color here, the reverse of this struct's own constructor; both are
    // QString, so the compiler would not notice a swap.
    return ChainData(id, name, stageId, position, executionId, viewType, color, sortType, QString());
}

bool ServerChainData::operator==(const ServerChainData &other) const
{
    // Compares the nested lists too, in order, so one changed question makes the chains unequal. A
    // new field has to be added here by hand.
    return id == other.id && name == other.name && stageId == other.stageId && position == other.position && questions == other.questions && chainToChains == other.chainToChains && conditionalSettings == other.conditionalSettings && color == other.color && params == other.params && sortType == other.sortType && viewType == other.viewType && executionId == other.executionId && sExecutionId == other.sExecutionId;
}
