/*
 * Holds the answers of an execution together with the cursor (execution, chain, position) and
 * finds answers by component id. The built, stored and selected lists each have an index from id
 * to list positions, made on first use by positionsOf() and made again when the list's identity or
 * size has changed. Lookups are const yet may rebuild an index. conditionAnswer() asks the built
 * answers first, then the stored, then the selected ones. A change that keeps a list's address and
 * size but alters indexed ids goes unnoticed until invalidateAnswerIndexes() is called.
 */
#include "TaskProgressState.h"

namespace {

// A list's elements live apart from it: its first element's address names the list until it is copied on write.
template<typename Item>
const void *identityOf(const QList<Item> &list)
{
    // Copies that still share their data give the same address. Empty lists all give null, and
    // appending may leave the first element in place, so callers compare the size as well.
    return list.isEmpty() ? nullptr : &list.constFirst();
}

bool isSet(const boost::optional<int> &value, int expected)
{
    // An unset value matches nothing, not even 0.
    return value && *value == expected;
}

// Only the cursor's own chain is tied to the cursor's pass; other chains are read at any position.
bool matchesCursor(const TaskProgressState &state, const AnsweredComponentData &component, int componentId)
{
    if (!isSet(state.m_currentExecutionId, component.executionId) || component.id != componentId)
        return false;
    // With the cursor at chain 7, position 2, a row of chain 7 at position 1 is refused, while one
    // of chain 8 at position 1 is accepted. Without a current chain the position is not checked at
    // all.
    return !state.currentChainId || component.chainId != *state.currentChainId
        || isSet(state.currentAnsweredPosition, component.answeredPosition);
}

bool matchesCursorExactly(const TaskProgressState &state, const AnsweredComponentData &component, int componentId)
{
    // Stricter than matchesCursor(): the row must lie in the cursor's chain and pass, and must
    // hold an answer.
    return isSet(state.m_currentExecutionId, component.executionId) && isSet(state.currentChainId, component.chainId)
        && isSet(state.currentAnsweredPosition, component.answeredPosition) && component.id == componentId
        && TaskProgressState::hasAnswer(component);
}

} // namespace

void TaskProgressState::setCurrentPosition(int chainId, int answeredPosition, boost::optional<int> executionId)
{
    currentChainId = chainId;
    currentAnsweredPosition = answeredPosition;
    // Leaving the execution out keeps the current one; it does not clear it.
    if (executionId)
        m_currentExecutionId = executionId;
}

// Returns a reference into the index, or to a shared empty vector for an unknown id. It holds only
// until the index is rebuilt or dropped, so a caller that writes to the list in between takes a
// copy.
const QVector<int> &TaskProgressState::positionsOf(const QList<AnsweredComponentData> &list, AnswerIndex &index,
                                                   int componentId) const
{
    static const QVector<int> none;
    if (index.data != identityOf(list) || index.size != list.size()) {
        index.positions.clear();
        // Walking from the front keeps the positions of an id ascending: the ids 5, 9, 5 give 5
        // the positions 0 and 2, and 9 the position 1.
        for (int position = 0; position < list.size(); ++position)
            index.positions[list.at(position).id].append(position);
        index.data = identityOf(list);
        index.size = list.size();
    }
    const auto found = index.positions.constFind(componentId);
    return found == index.positions.cend() ? none : *found;
}

// Needed after rows were edited in place, when address and size stay the same and the freshness
// check sees no change. The next lookup rebuilds what it needs.
void TaskProgressState::invalidateAnswerIndexes() const
{
    m_builtIndex = AnswerIndex();
    m_storedIndex = AnswerIndex();
    m_selectedIndex = AnswerIndex();
    m_storedQuestionIndex = QuestionIndex();
}

QList<AnsweredComponentData> TaskProgressState::storedQuestionRows(int chainId, int answeredPosition,
                                                                   int questionId) const
{
    const QList<AnsweredComponentData> &list = storedAnswers.components;
    QuestionIndex &index = m_storedQuestionIndex;
    // Same freshness test as in positionsOf(), but the rows are grouped by chain, position and
    // question. The execution is not part of the key.
    if (index.data != identityOf(list) || index.size != list.size()) {
        index.positions.clear();
        for (int position = 0; position < list.size(); ++position) {
            const AnsweredComponentData &row = list.at(position);
            index.positions[qMakePair(qMakePair(row.chainId, row.answeredPosition), row.questionId)].append(position);
        }
        index.data = identityOf(list);
        index.size = list.size();
    }
    QList<AnsweredComponentData> rows;
    const auto found = index.positions.constFind(qMakePair(qMakePair(chainId, answeredPosition), questionId));
    if (found == index.positions.cend())
        return rows;
    rows.reserve(found->size());
    for (const int position : *found)
        rows.append(list.at(position));
    return rows;
}

// The index narrows the rows by component id; chain and position are then compared row by row. The
// copies come back in list order.
QList<AnsweredComponentData> TaskProgressState::storedComponentRows(int chainId, int answeredPosition,
                                                                    int componentId) const
{
    QList<AnsweredComponentData> rows;
    for (const int position : positionsOf(storedAnswers.components, m_storedIndex, componentId)) {
        const AnsweredComponentData &row = storedAnswers.components.at(position);
        if (row.chainId == chainId && row.answeredPosition == answeredPosition)
            rows.append(row);
    }
    return rows;
}

// The pointer leads into one of the three lists and is valid only until that list changes;
// findConditionAnswer() hands out a copy instead.
const AnsweredComponentData *TaskProgressState::conditionAnswer(int componentId) const
{
    // Positions ascend, so the first match is the list's first, as a walk from the front finds it.
    const auto firstMatch = [this, componentId](const QList<AnsweredComponentData> &list, AnswerIndex &index,
                                                bool exactly) -> const AnsweredComponentData * {
        for (const int position : positionsOf(list, index, componentId)) {
            const AnsweredComponentData &component = list.at(position);
            if (exactly ? matchesCursorExactly(*this, component, componentId)
                        : matchesCursor(*this, component, componentId))
                return &component;
        }
        return nullptr;
    };
    // matchesCursor() does not ask whether the row holds an answer, so an empty built row still
    // wins and hides a stored answer for the same component.
    if (const AnsweredComponentData *built = firstMatch(builtAnswers.components, m_builtIndex, false))
        return built;
    if (const AnsweredComponentData *stored = firstMatch(storedAnswers.components, m_storedIndex, false))
        return stored;
    return firstMatch(selectedAnswers, m_selectedIndex, true);
}

boost::optional<AnsweredComponentData> TaskProgressState::findConditionAnswer(int componentId) const
{
    if (const AnsweredComponentData *found = conditionAnswer(componentId))
        return *found;
    return boost::none;
}

// Compares only the keys that identify a row; the answers themselves may differ.
bool TaskProgressState::holdsStoredRow(const AnsweredComponentData &component) const
{
    for (const int position : positionsOf(storedAnswers.components, m_storedIndex, component.id)) {
        const AnsweredComponentData &row = storedAnswers.components.at(position);
        if (row.chainId == component.chainId && row.questionId == component.questionId
            && row.executionId == component.executionId && row.answeredPosition == component.answeredPosition)
            return true;
    }
    return false;
}

void TaskProgressState::followStoredRows(const QList<AnsweredComponentData> &rows)
{
    // Built rows with the same keys, repeats included, are replaced by the stored row. A stored
    // row without a built counterpart is passed over, never appended.
    for (const AnsweredComponentData &row : rows) {
        // A copy: writing into the list may detach it, after which its index is made again.
        const QVector<int> positions = positionsOf(builtAnswers.components, m_builtIndex, row.id);
        for (const int position : positions) {
            const AnsweredComponentData &built = builtAnswers.components.at(position);
            // The id already agrees through the index, so the replacement keeps id and position,
            // and the remaining positions stay right.
            if (built.chainId == row.chainId && built.questionId == row.questionId
                && built.executionId == row.executionId && built.answeredPosition == row.answeredPosition)
                builtAnswers.components[position] = row;
        }
    }
}

// Ignores the position of the cursor and does not look at the built answers: the first row in list
// order for the current execution and chain wins.
boost::optional<AnsweredComponentData> TaskProgressState::findStoredAnswer(int componentId) const
{
    const auto matches = [this, componentId](const AnsweredComponentData &component) {
        return isSet(m_currentExecutionId, component.executionId) && isSet(currentChainId, component.chainId)
            && component.id == componentId;
    };
    // A stored row is returned even when it holds no answer; a selected one further down must hold
    // one.
    for (const int position : positionsOf(storedAnswers.components, m_storedIndex, componentId)) {
        if (matches(storedAnswers.components.at(position)))
            return storedAnswers.components.at(position);
    }
    for (const int position : positionsOf(selectedAnswers, m_selectedIndex, componentId)) {
        const AnsweredComponentData &component = selectedAnswers.at(position);
        if (matches(component) && hasAnswer(component))
            return component;
    }
    return boost::none;
}

// The entry is removed as it is read, so asking again gives the next entry of that chain, or none.
// Returning at once also means the loop never goes on over a shortened list.
boost::optional<int> TaskProgressState::takeSelectedChainPosition(int chainId)
{
    for (int i = 0; i < pendingSelectedChains.size(); ++i) {
        if (pendingSelectedChains.at(i).id == chainId)
            return pendingSelectedChains.takeAt(i).position;
    }
    return boost::none;
}

boost::optional<int> TaskProgressState::takeFirstSelectedChainPosition()
{
    // takeFirst() must not be called on an empty list.
    if (pendingSelectedChains.isEmpty())
        return boost::none;
    return pendingSelectedChains.takeFirst().position;
}

void TaskProgressState::setStoredAnswers(const AnsweredExecutionData &answers)
{
    // Compares addresses and sizes, not contents, so the cost does not grow with the number of
    // rows. Equal rows in a separate allocation count as new answers.
    const bool same = identityOf(answers.chains) == identityOf(storedAnswers.chains)
        && identityOf(answers.questions) == identityOf(storedAnswers.questions)
        && identityOf(answers.components) == identityOf(storedAnswers.components)
        && answers.chains.size() == storedAnswers.chains.size()
        && answers.questions.size() == storedAnswers.questions.size()
        && answers.components.size() == storedAnswers.components.size();
    // Returning here also keeps the revision and the built indexes.
    if (same)
        return;
    storedAnswers = answers;
    // Cleared with the answers it was set for, so that it does not stand beside the new ones.
    storedRevision = boost::none;
    // Dropped explicitly, since a new list may be allocated at the address of the old one with the
    // same size, and the stale index would then pass as fresh.
    m_storedIndex = AnswerIndex();
    m_storedQuestionIndex = QuestionIndex();
}

void TaskProgressState::clearBuiltAnswers()
{
    // Built and selected answers go together with their indexes; stored answers and the cursor
    // stay as they are.
    builtAnswers = AnsweredExecutionData();
    selectedAnswers.clear();
    m_builtIndex = AnswerIndex();
    m_selectedIndex = AnswerIndex();
}

void TaskProgressState::appendBuiltAnswers(const QList<AnsweredChainData> &chains,
                                           const QList<AnsweredQuestionData> &questions,
                                           const QList<AnsweredComponentData> &components)
{
    builtAnswers.chains += chains;
    builtAnswers.questions += questions;
    // No index is reset here: added rows change the size, which makes the next lookup rebuild it.
    // Rows are added without a check for repeats, and conditionAnswer() takes the first match.
    builtAnswers.components += components;
}

bool TaskProgressState::hasAnswer(const AnsweredComponentData &component)
{
    // One filled field is enough, whatever the component type; a list or a text counts only when
    // it is not empty.
    return !component.listAnswer.isEmpty() || component.numericAnswer || component.checkInAnswer
        || !component.stringAnswer.isEmpty();
}
