/*
 * Reads display-only answers from JSON, one or a whole list, and converts them to rows for
 * storage. The answer's value is carried through as raw JSON from the reply to the row, next to
 * its text form and the gallery ids.
 */
#include "ServerReadOnlyAnswerData.h"

#include "common/utils/JsonUtils.h"

ServerReadOnlyAnswerData::ServerReadOnlyAnswerData(int uid, const QJsonValue &value, const QString &valueString,
                                                   const QList<int> &galleryAnswer, int questionComponentId,
                                                   const QString &executionId, const QString &answerStatus)
    : uid(uid)
    , value(value)
    , valueString(valueString)
    , galleryAnswer(galleryAnswer)
    , questionComponentId(questionComponentId)
    , executionId(executionId)
    , answerStatus(answerStatus)
{
}

ServerReadOnlyAnswerData ServerReadOnlyAnswerData::fromJson(const QJsonObject &json)
{
    // The value is taken without conversion, so its JSON type survives; a missing key gives an
    // undefined value. The execution id must be sent as text here: the number 12 would read as an
    // empty text, not "12".
    return ServerReadOnlyAnswerData(
        json.value(QLatin1String("uid")).toInt(0), json.value(QLatin1String("value")),
        json.value(QLatin1String("valueString")).toString(),
        jsonArrayToIntVector(json.value(QLatin1String("galleryAnswer")).toArray()).toList(),
        json.value(QLatin1String("question_component_id")).toInt(0),
        json.value(QLatin1String("execution_id")).toString(), json.value(QLatin1String("answer_status")).toString());
}

bool ServerReadOnlyAnswerData::operator==(const ServerReadOnlyAnswerData &other) const
{
    // The raw values compare by JSON type too, so the number 5 and the text "5" differ.
    return uid == other.uid && value == other.value && valueString == other.valueString
        && galleryAnswer == other.galleryAnswer && questionComponentId == other.questionComponentId
        && executionId == other.executionId && answerStatus == other.answerStatus;
}

QList<ServerReadOnlyAnswerData> readOnlyAnswersFromJson(const QJsonArray &array)
{
    QList<ServerReadOnlyAnswerData> answers;
    answers.reserve(array.size());
    for (const QJsonValue &element : array)
        answers.append(ServerReadOnlyAnswerData::fromJson(element.toObject()));
    return answers;
}

ReadOnlyAnswerData makeReadOnlyAnswerData(const ServerReadOnlyAnswerData &answer)
{
    // The 0 before the execution id text is a fixed filler: the reply's id is text and goes in the
    // next argument.
    return ReadOnlyAnswerData(answer.value, answer.valueString, answer.galleryAnswer, answer.questionComponentId, 0,
                              answer.executionId, answer.answerStatus);
}
