#pragma once

#include "model/content/ReserveData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/VaskReserveData.h"
#include "model/content/answers/AnsweredExecutionData.h"

#include <boost/optional.hpp>

#include <QList>

/**
 * The shared record of the execution that is open: its content, the answers read from storage and those
 * built since it was opened, the cursor through which conditions read answers, and the server-selected
 * chains not yet placed. The progress holder, its chain builder and its conditions checker share one
 * through a QSharedPointer; it holds no storage, its callers refresh the stored answers.
 */
struct TaskProgressState
{
    /** Content of an execution that was built; empty for one that was only opened. */
    ReserveData reserveData;
    /** Cursor: the chain whose answered position is fixed. */
    boost::optional<int> currentChainId;
    /** The open execution; the chain builder sets it when its first build starts. */
    boost::optional<int> m_currentExecutionId;
    /** Cursor: the answered position within currentChainId. */
    boost::optional<int> currentAnsweredPosition;
    /** The answers of the execution as last read from storage. */
    AnsweredExecutionData storedAnswers;
    /** What the chain builder built since the execution was opened, in build order. */
    AnsweredExecutionData builtAnswers;
    /** Answered components made from the server's selected components. */
    QList<AnsweredComponentData> selectedAnswers;
    /** Server-selected chains not yet placed by the chain builder. */
    QList<SelectedChainData> pendingSelectedChains;
    /** Content of a platform activity or notice. */
    boost::optional<VaskReserveData> vaskReserveData;

    /** Moves the cursor; the execution changes only when one is given. */
    void setCurrentPosition(int chainId, int answeredPosition, boost::optional<int> executionId = boost::none);

    /**
     * The answer a condition reads for a component: for a component of the cursor's chain only the one at
     * the cursor's answered position, for a component of another chain the first at any position. Built
     * answers win over stored ones, which win over selected ones that hold an answer.
     */
    boost::optional<AnsweredComponentData> findConditionAnswer(int componentId) const;

    /** The answer of a component of the cursor's chain at any answered position, for the chain builder. */
    boost::optional<AnsweredComponentData> findStoredAnswer(int componentId) const;

    /** Removes the first pending selected chain of the given chain and gives its answered position. */
    boost::optional<int> takeSelectedChainPosition(int chainId);
    /** Removes the first pending selected chain, whatever its chain, and gives its answered position. */
    boost::optional<int> takeFirstSelectedChainPosition();

    /** Empties the built chains, questions and components and the selected answers. */
    void clearBuiltAnswers();
    void appendBuiltAnswers(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                            const QList<AnsweredComponentData> &components);

    /** True when the component holds any value: a list entry, a number, a check-in or a text. */
    static bool hasAnswer(const AnsweredComponentData &component);
};
