#include "StoredAnswersMirror.h"

#include "business/task_progress/state/TaskProgressState.h"
#include "storage/database/StoredAnswersRevision.h"
#include "storage/facade/LocalStorage.h"

#include <QSet>

#include <algorithm>

namespace {

// The table's primary key.
struct RowKey
{
    int id;
    int chainId;
    int questionId;
    int executionId;
    int answeredPosition;

    bool operator==(const RowKey &other) const
    {
        return id == other.id && chainId == other.chainId && questionId == other.questionId
            && executionId == other.executionId && answeredPosition == other.answeredPosition;
    }
};

uint qHash(const RowKey &key, uint seed = 0)
{
    uint hash = seed;
    for (const int part : {key.id, key.chainId, key.questionId, key.executionId, key.answeredPosition})
        hash = hash * 31 + uint(part);
    return hash;
}

RowKey keyOf(const AnsweredComponentData &row)
{
    return RowKey{row.id, row.chainId, row.questionId, row.executionId, row.answeredPosition};
}

} // namespace

void StoredAnswersMirror::refresh(LocalStorage *storage, TaskProgressState &state)
{
    if (!state.m_currentExecutionId)
        return;
    const quint64 revision = storedAnswersRevision();
    if (state.storedRevision == revision)
        return;
    state.storedAnswers = storage->getExecutionAnswers(*state.m_currentExecutionId);
    state.storedRevision = revision;
    state.invalidateAnswerIndexes();
}

bool StoredAnswersMirror::holdsLast(const TaskProgressState &state,
                                    const QList<AnsweredComponentData> &rows)
{
    if (!state.storedRevision || *state.storedRevision != storedAnswersRevision())
        return false;
    const QList<AnsweredComponentData> &copy = state.storedAnswers.components;
    const int tail = copy.size() - rows.size();
    if (tail < 0)
        return false;
    for (int index = 0; index < rows.size(); ++index) {
        if (!(copy.at(tail + index) == rows.at(index)))
            return false;
    }
    return true;
}

AnsweredExecutionData StoredAnswersMirror::notStored(const TaskProgressState &state,
                                                     const AnsweredExecutionData &built)
{
    if (!state.storedRevision || *state.storedRevision != storedAnswersRevision())
        return built;
    AnsweredExecutionData missing;
    for (const AnsweredChainData &chain : built.chains) {
        const bool stored = std::any_of(state.storedAnswers.chains.cbegin(), state.storedAnswers.chains.cend(),
                                        [&chain](const AnsweredChainData &row) {
                                            return row.id == chain.id && row.executionId == chain.executionId
                                                && row.answeredPosition == chain.answeredPosition;
                                        });
        if (!stored)
            missing.chains.append(chain);
    }
    for (const AnsweredQuestionData &question : built.questions) {
        const bool stored = std::any_of(state.storedAnswers.questions.cbegin(), state.storedAnswers.questions.cend(),
                                        [&question](const AnsweredQuestionData &row) {
                                            return row.id == question.id && row.chainId == question.chainId
                                                && row.executionId == question.executionId
                                                && row.answeredPosition == question.answeredPosition;
                                        });
        if (!stored)
            missing.questions.append(question);
    }
    for (const AnsweredComponentData &component : built.components) {
        if (!state.holdsStoredRow(component))
            missing.components.append(component);
    }
    return missing;
}

void StoredAnswersMirror::replaced(TaskProgressState &state,
                                   const QList<AnsweredComponentData> &rows, quint64 revisionBefore)
{
    if (!state.m_currentExecutionId || state.storedRevision != revisionBefore)
        return;
    // The rows in the order storage now lists them: a row written twice stands where its last write put it.
    QList<AnsweredComponentData> own;
    QSet<RowKey> written;
    for (int index = rows.size() - 1; index >= 0; --index) {
        const AnsweredComponentData &row = rows.at(index);
        if (row.executionId == *state.m_currentExecutionId && !written.contains(keyOf(row))) {
            written.insert(keyOf(row));
            own.prepend(row);
        }
    }
    QList<AnsweredComponentData> &copy = state.storedAnswers.components;
    const int tail = copy.size() - own.size();
    bool inPlace = tail >= 0;
    for (int index = 0; inPlace && index < own.size(); ++index)
        inPlace = keyOf(copy.at(tail + index)) == keyOf(own.at(index));
    if (inPlace) {
        // Rows written again in the order they were last written keep their places: the usual case of a
        // chain checked again and again.
        for (int index = 0; index < own.size(); ++index)
            copy[tail + index] = own.at(index);
        state.storedRevision = storedAnswersRevision();
        return;
    }
    copy.erase(std::remove_if(copy.begin(), copy.end(),
                              [&written](const AnsweredComponentData &row) { return written.contains(keyOf(row)); }),
               copy.end());
    copy += own;
    state.storedRevision = storedAnswersRevision();
    state.invalidateAnswerIndexes();
}
