/*
 * Keeps the copy of the current execution's stored answers in TaskProgressState in line with
 * storage while avoiding full rereads. The copy counts as current only while its revision equals
 * the storage revision. refresh rereads it when they differ; builtStored and replaced follow a
 * write, taking the revision from before it, and patch the copy. If the copy was already behind by
 * then, they leave it alone and the next refresh rereads it.
 */
#include "StoredAnswersMirror.h"

#include "engine/state/TaskProgressState.h"
#include "storage/database/StoredAnswersRevision.h"
#include "storage/facade/LocalStorage.h"

#include <QSet>
#include <QVector>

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

// QSet finds this overload through the key's namespace, so it must stay beside RowKey and use only
// fields that its equality compares.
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

// Chains may come without an execution id; such a row belongs to no execution.
int executionOf(const boost::optional<int> &executionId)
{
    return executionId.value_or(-1);
}

// Lets moveLast treat rows with a plain execution id and rows with an optional one alike.
int executionOf(int executionId)
{
    return executionId;
}

// Rows written with INSERT OR REPLACE: storage lists them last, each where its last write put it.
template<typename Row, typename Key>
void moveLast(QList<Row> &copy, const QList<Row> &rows, int executionId, Key key)
{
    QList<Row> own;
    QSet<QVector<int>> written;
    // Going backwards makes the last write of a key win, and prepending restores the order. Rows
    // A1, B, A2, where A1 and A2 share a key, leave B, A2; a copy of A0, C then becomes C, B, A2.
    for (int index = rows.size() - 1; index >= 0; --index) {
        const Row &row = rows.at(index);
        if (executionOf(row.executionId) == executionId && !written.contains(key(row))) {
            written.insert(key(row));
            own.prepend(row);
        }
    }
    copy.erase(std::remove_if(copy.begin(), copy.end(), [&](const Row &row) { return written.contains(key(row)); }),
               copy.end());
    copy += own;
}

} // namespace

void StoredAnswersMirror::refresh(LocalStorage *storage, TaskProgressState &state)
{
    if (!state.m_currentExecutionId)
        return;
    // The revision is taken before the read: a write that lands in between leaves the copy marked
    // as older, which costs another reread but loses no change.
    const quint64 revision = storedAnswersRevision();
    if (state.storedRevision == revision)
        return;
    state.storedAnswers = storage->getExecutionAnswers(*state.m_currentExecutionId);
    state.storedRevision = revision;
    state.invalidateAnswerIndexes();
}

// True only when the rows equal the end of the copy in full and in order. For a copy of 5 and 2
// rows, tail is 3 and entries 3 and 4 are compared. No rows at all match any current copy.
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

// A copy that is not current proves nothing about storage, so every built row is then returned as
// missing.
QList<AnsweredComponentData> StoredAnswersMirror::notStored(const TaskProgressState &state,
                                                           const QList<AnsweredComponentData> &built)
{
    if (!state.storedRevision || *state.storedRevision != storedAnswersRevision())
        return built;
    QList<AnsweredComponentData> missing;
    for (const AnsweredComponentData &component : built) {
        if (!state.holdsStoredRow(component))
            missing.append(component);
    }
    return missing;
}

void StoredAnswersMirror::builtStored(TaskProgressState &state, const AnsweredExecutionData &written,
                                      quint64 revisionBefore)
{
    // Patching is valid only on a copy that matched storage just before the write; otherwise
    // earlier changes would be hidden under the new revision.
    if (!state.m_currentExecutionId || state.storedRevision != revisionBefore)
        return;
    const int executionId = *state.m_currentExecutionId;
    moveLast(state.storedAnswers.chains, written.chains, executionId, [](const AnsweredChainData &row) {
        return QVector<int>{row.id, executionOf(row.executionId), row.answeredPosition};
    });
    moveLast(state.storedAnswers.questions, written.questions, executionId, [](const AnsweredQuestionData &row) {
        return QVector<int>{row.id, row.chainId, executionOf(row.executionId), row.answeredPosition};
    });
    // Components are appended without removing rows of the same key, so the caller must pass only
    // ones the copy does not hold yet.
    for (const AnsweredComponentData &component : written.components) {
        if (component.executionId == executionId)
            state.storedAnswers.components.append(component);
    }
    state.storedRevision = storedAnswersRevision();
    state.invalidateAnswerIndexes();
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
    // In place means the copy already ends with the same keys in the same order. With keys K1, K2,
    // K3 in the copy, writing K2, K3 overwrites entries 1 and 2, while writing K3, K2 goes on
    // below and gives K1, K3, K2.
    bool inPlace = tail >= 0;
    for (int index = 0; inPlace && index < own.size(); ++index)
        inPlace = keyOf(copy.at(tail + index)) == keyOf(own.at(index));
    if (inPlace) {
        // Rows written again in the order they were last written keep their places: the usual case of a
        // chain checked again and again.
        for (int index = 0; index < own.size(); ++index)
            copy[tail + index] = own.at(index);
        // Keys and positions are unchanged on this path, so the answer indexes are kept. With no
        // rows of this execution, only the revision moves on.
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
