#pragma once

#include "model/content/ReserveData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/VaskReserveData.h"
#include "model/content/answers/AnsweredExecutionData.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>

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
    /** Storage's answers revision that storedAnswers match; unset when not known to match any. */
    boost::optional<quint64> storedRevision;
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
    /** The same answer in place, null when there is none; valid until the answer lists change. */
    const AnsweredComponentData *conditionAnswer(int componentId) const;

    /** Whether the stored answers hold a row of the component's execution, chain, question and answered position. */
    bool holdsStoredRow(const AnsweredComponentData &component) const;

    /** The stored rows of one question instance of the execution, in the stored answers' order. */
    QList<AnsweredComponentData> storedQuestionRows(int chainId, int answeredPosition, int questionId) const;
    /** The stored rows of the component in the chain instance, in the stored answers' order. */
    QList<AnsweredComponentData> storedComponentRows(int chainId, int answeredPosition, int componentId) const;

    /** The answer of a component of the cursor's chain at any answered position, for the chain builder. */
    boost::optional<AnsweredComponentData> findStoredAnswer(int componentId) const;

    /** Removes the first pending selected chain of the given chain and gives its answered position. */
    boost::optional<int> takeSelectedChainPosition(int chainId);
    /** Removes the first pending selected chain, whatever its chain, and gives its answered position. */
    boost::optional<int> takeFirstSelectedChainPosition();

    /**
     * Replaces the stored answers; the revision they match is kept only when they are the very lists
     * already held (a rebuild from the current copy).
     */
    void setStoredAnswers(const AnsweredExecutionData &answers);

    /**
     * Rows just stored replace the built rows of the same component, question, chain instance and execution:
     * conditions read built rows first, so a value stored since the build (an answer saved, a choice no
     * longer offered dropped by a check) is what they see.
     */
    void followStoredRows(const QList<AnsweredComponentData> &rows);

    /** Empties the built chains, questions and components and the selected answers. */
    void clearBuiltAnswers();
    void appendBuiltAnswers(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                            const QList<AnsweredComponentData> &components);

    /** True when the component holds any value: a list entry, a number, a check-in or a text. */
    static bool hasAnswer(const AnsweredComponentData &component);

    /**
     * Where each component's rows sit in one of the answer lists, so that conditions find an answer
     * without walking the whole execution. Built on first use and again whenever the list is another
     * one or has another length; code that rewrites a list in place says so with
     * invalidateAnswerIndexes().
     */
    struct AnswerIndex
    {
        const void *data = nullptr;
        int size = -1;
        QHash<int, QVector<int>> positions;
    };
    void invalidateAnswerIndexes() const;

private:
    /** A question instance: chain, answered position and question. */
    using QuestionKey = QPair<QPair<int, int>, int>;
    /** Where each question instance's rows sit in the stored answers, built as AnswerIndex is. */
    struct QuestionIndex
    {
        const void *data = nullptr;
        int size = -1;
        QHash<QuestionKey, QVector<int>> positions;
    };

    const QVector<int> &positionsOf(const QList<AnsweredComponentData> &list, AnswerIndex &index,
                                    int componentId) const;

    mutable AnswerIndex m_builtIndex;
    mutable AnswerIndex m_storedIndex;
    mutable AnswerIndex m_selectedIndex;
    mutable QuestionIndex m_storedQuestionIndex;
};
