/*
 * Joins an execution state with its type and participant, and converts the whole to and from Qt's
 * JSON types. The two directions do not mirror each other: a message that was read and is written
 * again has "{}" as its participant text.
 */
#include "vks/messages/state/ExecutionStateMessage.h"

ExecutionStateMessage::ExecutionStateMessage(const QString &type, const ExecutionState &state)
    : type(type)
    , state(state)
{
}

QVariantMap ExecutionStateMessage::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("state"), state.toVariantMap());
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("participant"), QString::fromStdString(participant.toJson()));
    return map;
}

ExecutionStateMessage ExecutionStateMessage::fromJson(const QJsonObject &json)
{
    ExecutionStateMessage message;
    message.type = json.value(QStringLiteral("type")).toString();
    message.state = ExecutionState::fromJson(json.value(QStringLiteral("state")).toObject());
    return message;
}
