/*
 * Looks up answers in three lists and moves the cursor that narrows those lookups. A caller sets
 * the position first; the finders then compare execution, chain and, for some lookups, answered
 * position, trying the freshest source before the older ones. The pending chains work as a queue
 * that is used up as positions are taken. Nothing is loaded here: the finders see what callers
 * have put into the lists.
 */
#include "TaskProgressState.h"

#include <algorithm>

namespace {

// Gives a copy of the first match in list order, so with duplicates the earliest one wins, and
// none when nothing matches.
template<typename Predicate>
boost::optional<AnsweredComponentData> firstOf(const QList<AnsweredComponentData> &components, Predicate matches)
{
    const auto found = std::find_if(components.cbegin(), components.cend(), matches);
    if (found == components.cend())
        return boost::none;
    return *found;
}

// An unset value matches nothing. Until an execution is set, the finders below therefore return
// none.
bool isSet(const boost::optional<int> &value, int expected)
{
    return value && *value == expected;
}

// Only the cursor's own chain is tied to the cursor's pass; other chains are read at any position.
bool matchesCursor(const TaskProgressState &state, const AnsweredComponentData &component, int componentId)
{
    if (!isSet(state.m_currentExecutionId, component.executionId) || component.id != componentId)
        return false;
    // With the cursor at chain 5, position 2, a component of chain 5 at position 1 is refused,
    // while one of chain 8 at position 1 is accepted. With no current chain, any position passes.
    return !state.currentChainId || component.chainId != *state.currentChainId
        || isSet(state.currentAnsweredPosition, component.answeredPosition);
}

// Stricter than matchesCursor: an unset chain or position refuses the component, and so does a
// component without a value.
bool matchesCursorExactly(const TaskProgressState &state, const AnsweredComponentData &component, int componentId)
{
    return isSet(state.m_currentExecutionId, component.executionId) && isSet(state.currentChainId, component.chainId)
        && isSet(state.currentAnsweredPosition, component.answeredPosition) && component.id == componentId
        && TaskProgressState::hasAnswer(component);
}

} // namespace

void TaskProgressState::setCurrentPosition(int chainId, int answeredPosition, boost::optional<int> executionId)
{
    currentChainId = chainId;
    currentAnsweredPosition = answeredPosition;
    if (executionId)
        m_currentExecutionId = executionId;
}

boost::optional<AnsweredComponentData> TaskProgressState::findConditionAnswer(int componentId) const
{
    const auto matches = [this, componentId](const AnsweredComponentData &component) {
        return matchesCursor(*this, component, componentId);
    };
    // A built match is returned even when it holds no value, so it hides a stored answer for the
    // same component.
    if (auto built = firstOf(builtAnswers.components, matches))
        return built;
    if (auto stored = firstOf(storedAnswers.components, matches))
        return stored;
    return firstOf(selectedAnswers, [this, componentId](const AnsweredComponentData &component) {
        return matchesCursorExactly(*this, component, componentId);
    });
}

boost::optional<AnsweredComponentData> TaskProgressState::findStoredAnswer(int componentId) const
{
    // The position is left out on purpose of the comparison, so the first pass in list order is
    // returned whatever the cursor's position.
    const auto matches = [this, componentId](const AnsweredComponentData &component) {
        return isSet(m_currentExecutionId, component.executionId) && isSet(currentChainId, component.chainId)
            && component.id == componentId;
    };
    if (auto stored = firstOf(storedAnswers.components, matches))
        return stored;
    // Selected components without a value are skipped here, whereas a stored match above is
    // returned as it is.
    return firstOf(selectedAnswers, [&matches](const AnsweredComponentData &component) {
        return matches(component) && hasAnswer(component);
    });
}

boost::optional<int> TaskProgressState::takeSelectedChainPosition(int chainId)
{
    // The entry is removed and the method returns at once, so the shifted indexes are not used
    // again. With chain 5 pending at positions 1 and 2, two calls give 1 and then 2, and a third
    // gives none.
    for (int i = 0; i < pendingSelectedChains.size(); ++i) {
        if (pendingSelectedChains.at(i).id == chainId)
            return pendingSelectedChains.takeAt(i).position;
    }
    return boost::none;
}

boost::optional<int> TaskProgressState::takeFirstSelectedChainPosition()
{
    if (pendingSelectedChains.isEmpty())
        return boost::none;
    return pendingSelectedChains.takeFirst().position;
}

// The stored answers, the cursor and the pending chains stay as they are.
void TaskProgressState::clearBuiltAnswers()
{
    builtAnswers = AnsweredExecutionData();
    selectedAnswers.clear();
}

void TaskProgressState::appendBuiltAnswers(const QList<AnsweredChainData> &chains,
                                           const QList<AnsweredQuestionData> &questions,
                                           const QList<AnsweredComponentData> &components)
{
    builtAnswers.chains += chains;
    builtAnswers.questions += questions;
    builtAnswers.components += components;
}

bool TaskProgressState::hasAnswer(const AnsweredComponentData &component)
{
    return !component.listAnswer.isEmpty() || component.numericAnswer || component.checkInAnswer
        || !component.stringAnswer.isEmpty();
}
