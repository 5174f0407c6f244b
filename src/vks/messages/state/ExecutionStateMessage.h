#pragma once

#include "vks/messages/parts/Participant.h"
#include "vks/messages/state/ExecutionState.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

/** The "change-execution-state" message; written through Qt's variant maps, unlike the other messages. */
struct ExecutionStateMessage
{
    QString type;
    ExecutionState state;
    DataChannelMessage::Participant participant;

    ExecutionStateMessage() = default;
    ExecutionStateMessage(const QString &type, const ExecutionState &state);

    /** The participant goes in as a string holding its JSON text, as the peer reads it. */
    QVariantMap toVariantMap() const;
    /** Reads type and state; the participant is not read and stays empty. */
    static ExecutionStateMessage fromJson(const QJsonObject &json);
};
