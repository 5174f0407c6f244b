#include "ServerSelectedChainData.h"

ServerSelectedChainData::ServerSelectedChainData(int id, int selectedChainId, int position, int executionId,
                                                 const QVector<ServerSelectedQuestionData> &questions,
                                                 const QString &name, const QString &uuid)
    : id(id)
    , selectedChainId(selectedChainId)
    , position(position)
    , executionId(executionId)
    , questions(questions)
    , name(name)
    , uuid(uuid)
{
}

ServerSelectedChainData ServerSelectedChainData::fromJson(const QJsonObject &json)
{
    return ServerSelectedChainData(json.value(QLatin1String("id")).toInt(0),
                                   json.value(QLatin1String("selected_chain_id")).toInt(0),
                                   json.value(QLatin1String("position")).toInt(0),
                                   json.value(QLatin1String("execution_id")).toInt(0),
                                   selectedQuestionsFromJson(json.value(QLatin1String("questions")).toArray()),
                                   json.value(QLatin1String("name")).toString(),
                                   json.value(QLatin1String("uuid")).toString());
}

bool ServerSelectedChainData::isValid() const
{
    return executionId.has_value() && !name.isEmpty();
}

bool ServerSelectedChainData::operator==(const ServerSelectedChainData &other) const
{
    return id == other.id && selectedChainId == other.selectedChainId && position == other.position
        && executionId == other.executionId && questions == other.questions && name == other.name
        && uuid == other.uuid;
}

QVector<ServerSelectedChainData> selectedChainsFromJson(const QJsonArray &array)
{
    QVector<ServerSelectedChainData> chains;
    chains.reserve(array.size());
    for (const QJsonValue &element : array)
        chains.append(ServerSelectedChainData::fromJson(element.toObject()));
    return chains;
}
