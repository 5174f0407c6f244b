/*
 * Reads a question with its components from JSON, supplies the title to show and builds the row
 * for storage. Components are filtered while they are read, so later users of the record, equality
 * included, see just the ones that were kept. The stored row is built from the question's own
 * fields and leaves the components out.
 */
#include "ServerQuestionData.h"

#include "common/constants/Titles.h"

#include <QJsonArray>

#include <algorithm>

ServerQuestionData::ServerQuestionData(int id, const QString &title, const QString &description, int position,
                                       const QVector<ServerComponentData> &components, int executionId,
                                       int chainId, int stageId, int questionChainId,
                                       const boost::optional<QString> &name)
    : id(id)
    , title(title)
    , description(description)
    , position(position)
    , components(components)
    , executionId(executionId)
    , chainId(chainId)
    , stageId(stageId)
    , questionChainId(questionChainId)
    , name(name)
{
}

ServerQuestionData ServerQuestionData::fromJson(const QJsonObject &json)
{
    const QJsonArray componentArray = json.value(QLatin1String("question_components")).toArray();
    QVector<ServerComponentData> components;
    // The array size is an upper bound, as the loop may drop some: three elements with one guid
    // component reserve room for three and leave two, in their original order.
    components.reserve(componentArray.size());
    for (const QJsonValue &element : componentArray) {
        // The component is parsed before the check because its type is known only afterwards; a
        // kept one is then moved into the list to spare a copy.
        ServerComponentData component = ServerComponentData::fromJson(element.toObject());
        if (component.type.value() != ServerComponentType::Guid)
            components.append(std::move(component));
    }

    // Stays unset only when the key is absent, which is why the key is looked up with constFind:
    // value() followed by toString() would give an empty text in both cases.
    boost::optional<QString> name;
    const auto nameIt = json.constFind(QLatin1String("name"));
    if (nameIt != json.constEnd())
        name = nameIt.value().toString(); // null or a non-text still sets an empty name

    return ServerQuestionData(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("title")).toString(),
                              json.value(QLatin1String("description")).toString(),
                              json.value(QLatin1String("position")).toInt(0), components,
                              json.value(QLatin1String("executionId")).toInt(0),
                              json.value(QLatin1String("chainId")).toInt(0),
                              json.value(QLatin1String("stageId")).toInt(0),
                              json.value(QLatin1String("question_chain_id")).toInt(0), name);
}

QString ServerQuestionData::displayTitle() const
{
    return title.isEmpty() ? QuestionTitles::untitled : title;
}

QuestionData makeQuestionData(const ServerQuestionData &question)
{
    // Passes the raw title, not displayTitle(), so the text shown for an untitled question does
    // not end up in storage as if the server had sent it.
    return QuestionData(question.id, question.title, question.description, question.position, question.chainId,
                        question.stageId, question.executionId, question.questionChainId, question.name, QString());
}

bool ServerQuestionData::operator==(const ServerQuestionData &other) const
{
    return id == other.id && title == other.title && description == other.description && position == other.position && components == other.components && executionId == other.executionId && chainId == other.chainId && stageId == other.stageId && questionChainId == other.questionChainId && name == other.name;
}
