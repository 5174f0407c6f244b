#include "ServerAnsweredQuestionData.h"

#include <algorithm>

ServerAnsweredQuestionData::ServerAnsweredQuestionData(int uid, const ServerQuestionData &question,
                                                       const QVector<ServerAnsweredComponentData> &answeredComponents,
                                                       bool isValid)
    : uid(uid)
    , question(question)
    , answeredComponents(answeredComponents)
    , isValid(isValid)
{
}

ServerAnsweredQuestionData ServerAnsweredQuestionData::fromJson(const QJsonObject &json)
{
    QVector<ServerAnsweredComponentData> components =
        ServerAnsweredComponentData::listFromJson(json.value(QLatin1String("answeredComponents")).toArray());
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const ServerAnsweredComponentData &answered) {
                                        return answered.component.type.value() == ServerComponentType::Guid;
                                    }),
                     components.end());
    return ServerAnsweredQuestionData(0, ServerQuestionData(), components, false);
}

QVector<ServerAnsweredQuestionData> ServerAnsweredQuestionData::listFromJson(const QJsonArray &array)
{
    QVector<ServerAnsweredQuestionData> questions;
    questions.reserve(array.size());
    for (const QJsonValue &element : array)
        questions.append(fromJson(element.toObject()));
    return questions;
}

bool ServerAnsweredQuestionData::operator==(const ServerAnsweredQuestionData &other) const
{
    return uid == other.uid && question == other.question && answeredComponents == other.answeredComponents && isValid == other.isValid;
}
