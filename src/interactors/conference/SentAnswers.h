#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "vks/messages/parts/Participant.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <string>

/**
 * The answers this side sends in a conference: their text, and each one until the peer acknowledged it.
 * A restart of the same conference in the same room drops what the channel still waits to deliver; the
 * answers among it are held and sent again once the channel is back, oldest end time first (setting an
 * answer twice gives the same answer, so a repeat does no harm). A new conference forgets them.
 */
class SentAnswers
{
public:
    /**
     * The "execution-set-answer" text of a component's answer: its first chosen value, or "answer": null
     * when nothing is chosen (a cleared answer; a peer that does not know it ignores it as an answer without
     * a value). Empty when the first value is no number.
     */
    static std::string messageText(const AnsweredComponentData &answer,
                                   const DataChannelMessage::Participant &participant);

    /** An answer just sent, named by the digest of its message; it replaces the one sent before for its uuid. */
    void sent(const QByteArray &digest, const AnsweredComponentData &answer);
    /**
     * The channel drops its waiting messages: the answers whose message the peer has not acknowledged
     * (unacknowledged says which: still resent, or given up) are held, the acknowledged ones forgotten.
     * Answers held before and not yet sent again stay held.
     */
    void hold(const std::function<bool(const QByteArray &digest)> &unacknowledged);
    /** The held answers by end time, in the order they were sent within one; none is held afterwards. */
    QList<AnsweredComponentData> takeHeld();
    void clear();
    int heldCount() const;

private:
    struct Entry
    {
        AnsweredComponentData answer;
        /** The digest of the message still out; empty once the answer is held. */
        QByteArray digest;
        quint64 order = 0;
    };

    std::map<QString, Entry> m_answers;
    quint64 m_sentCount = 0;
};
