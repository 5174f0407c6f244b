/*
 * Reads one state from camel-case JSON keys and converts it to its row form, with absent texts
 * read as empty and absent numbers as 0.
 */
#include "ServerStateData.h"

ServerStateData::ServerStateData(const QString &text, const QString &color, int value,
                                 int questionId, int stageId)
    : text(text)
    , color(color)
    , value(value)
    , questionId(questionId)
    , stageId(stageId)
{
}

ServerStateData ServerStateData::fromJson(const QJsonObject &json)
{
    return ServerStateData(json.value(QLatin1String("text")).toString(),
                           json.value(QLatin1String("color")).toString(),
                           json.value(QLatin1String("value")).toInt(),
                           json.value(QLatin1String("questionId")).toInt(),
                           json.value(QLatin1String("stageId")).toInt());
}

StateData ServerStateData::toStateData() const
{
    // The numbers come first here, unlike in this type's own constructor; all three are int, so
    // keep their order when changing either call.
    return StateData(value, questionId, stageId, text, color);
}

bool ServerStateData::operator==(const ServerStateData &other) const
{
    return text == other.text && color == other.color && value == other.value
        && questionId == other.questionId && stageId == other.stageId;
}
