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
 * The answers this side sends in a conference: their text, and each one until the peer acknowledged it. An
 * answer belongs to its execution, not to the call that carried it: whatever ends the call (a restart, the
 * watchdog, a failed start, the users, a kill), an answer the peer has not acknowledged is kept on disk with
 * its execution and sent again at the next conference of that execution, oldest end time first (setting an
 * answer twice gives the same answer, so a repeat does no harm). A conference of another execution leaves it
 * kept.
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

    /**
     * An answer of the execution just sent, named by the digest of its message; it replaces the one sent before
     * for its uuid, here and on disk.
     */
    void sent(const QByteArray &digest, const AnsweredComponentData &answer, int executionId);
    /** The peer acknowledged the message of that digest: its answer is let go, unless sent again since. */
    void acknowledged(const QByteArray &digest);
    /**
     * The channel drops its waiting messages: the answers whose message the peer has not acknowledged
     * (unacknowledged says which: still resent, or given up) are held, the acknowledged ones let go.
     * Answers held before and not yet sent again stay held.
     */
    void hold(const std::function<bool(const QByteArray &digest)> &unacknowledged);
    /**
     * The execution's held answers, those of an earlier run among them, by end time, in the order they were
     * sent within one. They stay held until sent again.
     */
    QList<AnsweredComponentData> takeHeld(int executionId);
    /** Answers held for any execution, on disk or (when the disk refused them) in memory only. */
    int heldCount() const;

private:
    struct Entry
    {
        AnsweredComponentData answer;
        int executionId = 0;
        /** The digest of the message still out; empty once the answer is held. */
        QByteArray digest;
        qint64 order = 0;
        /** Kept on disk under order; false when the disk refused it. */
        bool onDisk = false;
    };

    void letGo(const Entry &entry);

    std::map<QString, Entry> m_answers;
    qint64 m_lastOrder = 0;
};
