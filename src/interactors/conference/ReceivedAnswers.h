#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <map>
#include <string>

class ComponentValues;
class LocalStorage;
class VKSInteractor;

/**
 * The answers the peer sets one by one ("execution-set-answer"): what it may set (a choice of the conference's
 * execution, a value the component offers, newer than the answer here), stored and shown.
 */
class ReceivedAnswers
{
public:
    struct Hooks
    {
        /** The execution whose answers the peer may change; 0 for none. */
        std::function<int()> conferenceExecutionId;
        /** Sends an answer of this side to the peer. */
        std::function<void(const AnsweredComponentData &)> sendAnswer;
        /** Told when storage refused an answer. */
        std::function<void()> notStored;
        /** The answers just stored, with the rows they had before; true when the list showed them again. */
        std::function<bool(const QList<ComponentIdItem> &, const QList<AnsweredComponentData> &)> showStored;
        /** Counts the chains again when no list showed the answer. */
        std::function<void()> countChains;
    };

    ReceivedAnswers(VKSInteractor *interactor, LocalStorage *storage, ComponentValues *values, Hooks hooks);

    void apply(const std::string &text);
    /** Stamps come from the other side's clock, which may be another phone's next time. */
    void clear()
    {
        m_appliedAnswerStamps.clear();
        m_appliedAnswers.clear();
    }

private:
    /** What the peer set last on an answer row, as it was stored here. */
    struct Applied
    {
        qint64 endTime = 0;
        QVector<QVariant> value;
    };

    /** The end time and the sender's stamp "t" of the answer applied last to an answer row. */
    struct AppliedStamp
    {
        qint64 endTime = 0;
        qint64 stamp = 0;
    };

    /**
     * Whether an answer is newer than the last one applied to the same answer row: its end time is later, or
     * the same and its stamp t later.
     */
    bool isNewestAnswer(const std::string &uuid, qint64 endTime, qint64 stamp) const;
    /**
     * Whether the row still holds what the peer set last and the received answer carries its end time: the
     * peer's later edit of its own answer within one second, not the other side's answer of that second.
     */
    bool isPeersOwnAgain(const std::string &uuid, const AnsweredComponentData &own, qint64 receivedEndTime) const;

    VKSInteractor *m_interactor;
    LocalStorage *m_storage;
    ComponentValues *m_values;
    Hooks m_hooks;
    /** The end time and sender's stamp of the last applied answer, by answer uuid: a late resend must not win. */
    std::map<std::string, AppliedStamp> m_appliedAnswerStamps;
    std::map<std::string, Applied> m_appliedAnswers;
};
