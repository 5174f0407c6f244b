/*
 * Reads selected chains from JSON and turns them into two outgoing forms: a nested map for the
 * data channel and a flat row for storage. Questions are handed to the question functions, which
 * in turn handle the components, so one call on a chain walks the whole tree. The execution id is
 * optional in the record, but both outgoing forms write a plain number.
 */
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
    // The constructor takes the execution id as a plain int, so even a missing key ends as a
    // present 0, not as an absent value.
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
    // An execution id of 0 counts as present, so for a chain read from JSON the name decides:
    // {"name": "A"} is valid, while {"execution_id": 5} is not.
    return executionId.has_value() && !name.isEmpty();
}

bool ServerSelectedChainData::operator==(const ServerSelectedChainData &other) const
{
    // The optional ids are compared as optionals: an absent execution id differs from a present 0,
    // although both are written as 0.
    return id == other.id && selectedChainId == other.selectedChainId && position == other.position
        && executionId == other.executionId && questions == other.questions && name == other.name
        && uuid == other.uuid;
}

QVector<ServerSelectedChainData> selectedChainsFromJson(const QJsonArray &array)
{
    QVector<ServerSelectedChainData> chains;
    chains.reserve(array.size());
    // Elements are not filtered, so index i of the list matches index i of the array.
    for (const QJsonValue &element : array)
        chains.append(ServerSelectedChainData::fromJson(element.toObject()));
    return chains;
}

QVariantMap selectedChainToVariantMap(const ServerSelectedChainData &chain)
{
    QVariantList questions;
    questions.reserve(chain.questions.size());
    for (const ServerSelectedQuestionData &question : chain.questions)
        questions.append(selectedQuestionToVariantMap(question));

    QVariantMap map;
    map.insert(QStringLiteral("id"), chain.id);
    map.insert(QStringLiteral("selected_chain_id"), chain.selectedChainId);
    map.insert(QStringLiteral("position"), chain.position);
    map.insert(QStringLiteral("execution_id"), chain.executionId.value_or(0));
    map.insert(QStringLiteral("questions"), questions);
    map.insert(QStringLiteral("name"), chain.name);
    map.insert(QStringLiteral("uuid"), chain.uuid);
    // Worked out from the record, not from the map: an absent execution id is written as 0 above
    // but still gives false here.
    map.insert(QStringLiteral("isValid"), chain.isValid());
    return map;
}

SelectedChainData toSelectedChainData(const ServerSelectedChainData &chain)
{
    // The three leading ids and the execution id are all ints, so a swapped pair would compile
    // unnoticed. The uuid is not passed on to the row.
    return SelectedChainData(chain.id, chain.selectedChainId, chain.position, chain.executionId.value_or(0),
                             chain.name, QString());
}
