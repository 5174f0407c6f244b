#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "vks/messages/state/ExecutionStateMessage.h"

#include <QList>
#include <QVector>

#include <functional>

class ComponentValues;
class LocalStorage;
class VKSInteractor;

/**
 * The single-choice answers a received execution state carries: read against the rows of the conference's
 * execution, and the ones that change a row stored.
 */
class ExecutionStateAnswers
{
public:
    /** The answers a received state carries, with the conference execution's rows they may change. */
    struct StateAnswers
    {
        QVector<ServerSelectedChainData> chains;
        QList<AnsweredComponentData> rows;
        /** The entries of the chains a chain manager's answer holds: no more than the execution has rows. */
        int entryCount = 0;
    };
    /** Told when storage refused the answers. */
    using NotStored = std::function<void()>;
    /** The answers just stored, with the rows they had before: shown again as after a save made here. */
    using ShowStored = std::function<bool(const QList<ComponentIdItem> &, const QList<AnsweredComponentData> &)>;

    ExecutionStateAnswers(VKSInteractor *interactor, LocalStorage *storage, ComponentValues *values,
                          NotStored notStored, ShowStored showStored);

    /** The key the components list names an answer row by. */
    static ComponentIdItem answerKey(const AnsweredComponentData &row);

    /**
     * The answers of a received state, for the conference's execution own (0 for none): those of its own
     * chains and of the chains its chain manager's answer holds.
     */
    StateAnswers read(const ExecutionStateMessage &state, int own) const;
    /**
     * Writes the single-choice answers of a received execution state into storage; entries of an execution
     * other than own or the state's own (stateExecutionId) are dropped.
     */
    void store(StateAnswers answers, int own, int stateExecutionId);

private:
    VKSInteractor *m_interactor;
    LocalStorage *m_storage;
    ComponentValues *m_values;
    NotStored m_notStored;
    ShowStored m_showStored;
};
