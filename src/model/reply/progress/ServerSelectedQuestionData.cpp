/*
 * Reads the questions of a selected chain from JSON and passes them on as a map or a stored row.
 * It sits between the chain and component functions: the chain calls it for its questions, and it
 * calls the component functions for theirs. Components of the "guid" kind are removed while
 * reading, so neither outgoing form has to look for them. The map carries the components but few
 * of the question's own fields, while the row carries the ids and title but no components.
 */
#include "ServerSelectedQuestionData.h"

#include <algorithm>

// Takes the components as given; "guid" ones are filtered only in fromJson, so a caller that
// builds a question directly has to leave them out itself.
ServerSelectedQuestionData::ServerSelectedQuestionData(int id,
                                                       const QVector<ServerSelectedComponentData> &components,
                                                       int selectedChainId, int executionId, int selectedPosition,
                                                       const QString &title, const QString &uuid)
    : id(id)
    , components(components)
    , selectedChainId(selectedChainId)
    , executionId(executionId)
    , selectedPosition(selectedPosition)
    , title(title)
    , uuid(uuid)
{
}

ServerSelectedQuestionData ServerSelectedQuestionData::fromJson(const QJsonObject &json)
{
    // All components are read first and filtered afterwards, because the kind is known only once
    // its JSON has been converted.
    QVector<ServerSelectedComponentData> components =
        selectedComponentsFromJson(json.value(QLatin1String("question_components")).toArray());
    // remove_if moves the kept components forward in their old order and returns the new end;
    // erase then cuts off the tail. From [a, guid, b] this leaves [a, b]; without the erase the
    // vector would still have three elements.
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const ServerSelectedComponentData &component) {
                                        return component.type.value() == ServerComponentType::Guid;
                                    }),
                     components.end());

    return ServerSelectedQuestionData(json.value(QLatin1String("id")).toInt(0), components,
                                      json.value(QLatin1String("selectedChainId")).toInt(0),
                                      json.value(QLatin1String("executionId")).toInt(0),
                                      json.value(QLatin1String("selectedPosition")).toInt(0),
                                      json.value(QLatin1String("title")).toString(),
                                      json.value(QLatin1String("uuid")).toString());
}

bool ServerSelectedQuestionData::operator==(const ServerSelectedQuestionData &other) const
{
    // Components are compared in order, so the same components in another order make the questions
    // unequal.
    return id == other.id && components == other.components && selectedChainId == other.selectedChainId
        && executionId == other.executionId && selectedPosition == other.selectedPosition && title == other.title
        && uuid == other.uuid;
}

QVector<ServerSelectedQuestionData> selectedQuestionsFromJson(const QJsonArray &array)
{
    QVector<ServerSelectedQuestionData> questions;
    questions.reserve(array.size());
    // An element that is not an object still gives a question, with id 0 and no components, so the
    // count matches the array.
    for (const QJsonValue &element : array)
        questions.append(ServerSelectedQuestionData::fromJson(element.toObject()));
    return questions;
}

QVariantMap selectedQuestionToVariantMap(const ServerSelectedQuestionData &question)
{
    QVariantList components;
    components.reserve(question.components.size());
    for (const ServerSelectedComponentData &component : question.components)
        components.append(selectedComponentToVariantMap(component));

    // The title, the chain and execution ids and the position are not written, so a question
    // cannot be fully rebuilt from this map.
    QVariantMap map;
    map.insert(QStringLiteral("id"), question.id);
    map.insert(QStringLiteral("question_components"), components);
    map.insert(QStringLiteral("uuid"), question.uuid);
    // Fixed, unlike the flag of a chain, which is worked out from its execution id and name, or of
    // a component, which follows its kind.
    map.insert(QStringLiteral("isValid"), true);
    return map;
}

SelectedQuestionData toSelectedQuestionData(const ServerSelectedQuestionData &question)
{
    // Order matters among these ints: question id, chain id, execution id, position. The uuid is
    // not passed on.
    return SelectedQuestionData(question.id, question.selectedChainId, question.executionId,
                                question.selectedPosition, question.title, QString());
}
