/*
 * Evaluates condition texts against the answers of the open execution and writes the results into
 * answered components as visibility, requirement, offered values and sub-chain styles. A text
 * becomes a cached tree in parsedOf, evaluate turns the tree into an optional bool, and
 * applyConditions or applyChainComparisons puts that bool into the component. checkComponent saves
 * one component, while refreshChain and refreshExecution take rows from the shared state and
 * repeat until nothing changes, a save fails or a limit is reached. Around a save the order is
 * fixed: read the revision, write, then let storedRows update the state's copies.
 */
#include "ConditionsChecker.h"

#include "business/task_progress/progress/StoredAnswersMirror.h"
#include "common/utils/JsonUtils.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/state/ProgressStateContext.h"
#include "storage/database/StoredAnswersRevision.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>
#include <QJsonObject>

#include <stdexcept>

namespace {

// Kinds whose listAnswer holds value ids that a filter can withdraw. A chain manager must stay
// out: its listAnswer holds positions, which would be dropped as values not offered.
bool isChoiceKind(const ComponentType &type)
{
    switch (type.value()) {
    case ComponentType::ListSingleChoice:
    case ComponentType::ListMultipleChoice:
    case ComponentType::SingleChoicePhoto:
    case ComponentType::MultiChoicePhoto:
        return true;
    default:
        return false;
    }
}

// A choice the filters no longer offer must not stay in the answer and be sent.
bool dropValuesNotOffered(AnsweredComponentData &component)
{
    // An empty enabledElements means no restriction, not that nothing is offered, so the answer
    // stays whole.
    if (!isChoiceKind(component.componentType) || component.enabledElements.isEmpty())
        return false;
    // The answer's own order is kept: with 3 and 5 enabled, an answer of 5, 7, 3 becomes 5, 3.
    QVector<QVariant> kept;
    for (const QVariant &value : component.listAnswer) {
        if (component.enabledElements.contains(value.toInt()))
            kept.append(value);
    }
    // Values are only ever left out here, so equal sizes mean the same list.
    if (kept.size() == component.listAnswer.size())
        return false;
    component.listAnswer = kept;
    return true;
}

} // namespace

// The storage is held by raw pointer and must outlive the checker. The state is shared and may be
// null, in which case refreshChain and refreshExecution return at once.
ConditionsChecker::ConditionsChecker(LocalStorage *storage, int executionId, const QString &sExecutionId,
                                     const QSharedPointer<TaskProgressState> &state)
    : m_storage(storage)
    , m_executionId(executionId)
    , m_sExecutionId(sExecutionId)
    , m_state(state)
{
}

// The key's presence decides, not its value: a null member is returned as null and does not fall
// back to the whole object.
QVariant ConditionsChecker::conditionExpression(const QString &condition)
{
    const QJsonObject object = jsonObjectFromString(condition);
    const QString key = QStringLiteral("chain_comparisons");
    return object.contains(key) ? object.value(key).toVariant() : QVariant(object.toVariantMap());
}

// Reads the ids under "filter" and "entity_value_ids": {"filter":{"entity_value_ids":[4,9]}} gives
// 4 and 9. If either level is absent the conversions yield empty containers, and so an empty list.
QList<int> ConditionsChecker::filterValueIds(const QString &setting)
{
    const QVariantMap filter = jsonObjectFromString(setting).toVariantMap().value(QStringLiteral("filter")).toMap();
    QList<int> ids;
    for (const QVariant &id : filter.value(QStringLiteral("entity_value_ids")).toList())
        ids.append(id.toInt());
    return ids;
}

// The cache key is the exact text, so conditions with equal texts share one result. Failed parses
// are cached too: a broken text is parsed once, although evaluate warns about it each time.
std::shared_ptr<const ConditionsChecker::Parsed> ConditionsChecker::parsedOf(const QString &condition)
{
    auto cached = m_parsed.constFind(condition);
    if (cached != m_parsed.constEnd())
        return *cached;

    auto made = std::make_shared<Parsed>();
    Parsed &parsed = *made;
    const QJsonObject object = jsonObjectFromString(condition);
    const auto comparisons = object.constFind(QStringLiteral("chain_comparisons"));
    // An absent key and a null one differ: without the key the whole object is the expression,
    // while a null member marks the condition as deciding nothing.
    const QJsonValue expression = comparisons == object.constEnd() ? QJsonValue(object) : *comparisons;
    if (expression.isNull()) {
        parsed.isNull = true;
    } else {
        try {
            // The context ends with this block while the tree lives on in the cache, so a tree
            // must not keep hold of the context itself.
            const ProgressStateContext context(m_state.data());
            parsed.tree = Evaluator::parse(expression, context);
        } catch (const std::invalid_argument &error) {
            // The tree stays null here, which is how evaluate recognises a failed parse. Other
            // exception types pass through to the caller.
            parsed.error = QString::fromUtf8(error.what());
        }
    }
    m_parsed.insert(condition, made);
    return made;
}

// The reference outlasts a regrouping of the conditions, because m_parsed owns the same object and
// its entries are not removed.
const ConditionsChecker::Parsed &ConditionsChecker::parsedOf(OwnCondition &condition)
{
    if (!condition.parsed)
        condition.parsed = parsedOf(condition.data->conditionString);
    return *condition.parsed;
}

// No result is kept apart from false: applyConditions then leaves the flag as it was, while
// applyChainComparisons and colourSettings count it as not holding.
boost::optional<bool> ConditionsChecker::evaluate(const Parsed &parsed, int conditionId) const
{
    try {
        // Throwing sends a stored parse error through the same warning as a failure during
        // evaluation.
        if (!parsed.tree)
            throw std::invalid_argument(parsed.error.toStdString());
        return parsed.tree->evaluate().toBool();
    } catch (const std::invalid_argument &error) {
        qWarning() << "Condition with id =" << conditionId << "is wrong. Error msg:" << error.what();
        return boost::none;
    }
}

// Parses afresh at each call and bypasses m_parsed. A parse error is put into the local Parsed so
// that the other overload does the reporting.
boost::optional<bool> ConditionsChecker::evaluate(const QJsonObject &condition, int conditionId) const
{
    Parsed parsed;
    try {
        const ProgressStateContext context(m_state.data());
        parsed.tree = Evaluator::parse(QJsonValue(condition), context);
    } catch (const std::invalid_argument &error) {
        parsed.error = QString::fromUtf8(error.what());
    }
    return evaluate(parsed, conditionId);
}

// Returns a reference into m_grouped that holds until a different list is passed, since regrouping
// clears the map.
ConditionsChecker::Conditions &ConditionsChecker::ownConditions(const QList<ComponentConditionData> &conditions,
                                                                int componentId)
{
    // Holding the list keeps its elements where the groups point, whatever the caller does with its copy.
    const auto firstOf = [](const QList<ComponentConditionData> &list) {
        return list.isEmpty() ? nullptr : &list.constFirst();
    };
    // Same first element and same size stand for the same shared list, which avoids comparing
    // contents. As m_groupedList keeps the old elements alive, a new list cannot turn up at their
    // address. Two empty lists match as well, and the map is then already empty.
    if (firstOf(conditions) != firstOf(m_groupedList) || conditions.size() != m_groupedList.size()) {
        m_groupedList = conditions;
        m_grouped.clear();
        // Iterating without qAsConst could detach the shared list: its elements would move to new
        // addresses, and the test above would fail at the next call.
        for (const ComponentConditionData &condition : qAsConst(m_groupedList)) {
            // A type word other than the three below leaves decides at Other. applyConditions
            // takes nothing from such a condition, but applyChainComparisons does not look at
            // decides and still uses it.
            OwnCondition own;
            own.data = &condition;
            if (condition.type == QLatin1String("visible"))
                own.decides = Decides::Visibility;
            else if (condition.type == QLatin1String("filter"))
                own.decides = Decides::Filter;
            else if (condition.type == QLatin1String("required"))
                own.decides = Decides::Requirement;
            // Appending keeps list order, on which the rule that the last condition holds depends.
            m_grouped[condition.questionComponentId].append(own);
        }
    }
    const auto found = m_grouped.find(componentId);
    if (found != m_grouped.end())
        return *found;
    // The caller gets a modifiable reference, so the shared empty list is emptied again before it
    // is handed out.
    m_noConditions.clear();
    return m_noConditions;
}

// Runs the component's conditions in list order. One that is null or cannot be evaluated is passed
// over, so a flag that no condition decides keeps its earlier value.
bool ConditionsChecker::applyConditions(const QList<ComponentConditionData> &conditions,
                                        AnsweredComponentData &component)
{
    // The filters are worked out afresh; only values they offer now and did not before, or no longer offer,
    // are a change.
    const QList<int> enabledBefore = component.enabledElements;
    // Several conditions may decide one flag, the last one holding: only where they leave it is a change.
    const bool visibleBefore = component.isVisible;
    const bool requiredBefore = component.isRequired;
    // Must come after the copy above and before the loop, which only adds ids. If no filter holds,
    // the list stays empty and dropValuesNotOffered removes nothing.
    component.enabledElements.clear();
    for (OwnCondition &own : ownConditions(conditions, component.id)) {
        const ComponentConditionData &condition = *own.data;
        const Parsed &parsed = parsedOf(own);
        if (parsed.isNull)
            continue;
        // Trees read the state when evaluated, so the position must point at this component's
        // chain instance first.
        if (m_state)
            m_state->setCurrentPosition(component.chainId, component.answeredPosition, component.executionId);
        const boost::optional<bool> evaluated = evaluate(parsed, condition.id);
        if (!evaluated)
            continue;
        const bool result = *evaluated;
        if (own.decides == Decides::Visibility) {
            component.isVisible = result;
        } else if (own.decides == Decides::Filter) {
            if (!result)
                continue;
            // Filters that hold add up: ids 1, 2 from one and 2, 3 from another give 1, 2, 3.
            for (const int id : filterValueIds(condition.settingsString)) {
                if (!component.enabledElements.contains(id))
                    component.enabledElements.append(id);
            }
        } else if (own.decides == Decides::Requirement) {
            component.isRequired = result;
        }
    }
    // The lists are compared in order, so the same ids in another sequence count as a change.
    const bool changed = component.isVisible != visibleBefore || component.isRequired != requiredBefore
        || component.enabledElements != enabledBefore;
    // The drop stands first because || would skip it if changed were already true.
    return dropValuesNotOffered(component) || changed;
}

// For a chain manager, numericAnswer is the id of the produced chain and each listAnswer value is
// the position of one instance. The conditions are evaluated once per instance, and those that
// hold set its style.
bool ConditionsChecker::applyChainComparisons(const QList<ComponentConditionData> &conditions,
                                              AnsweredComponentData &component)
{
    // A manager without the chain it produces has nothing its conditions could look at.
    if (component.componentType.value() != ComponentType::ChainManager || !component.numericAnswer)
        return false;
    bool changed = false;
    const int chainId = int(*component.numericAnswer);
    for (const QVariant &value : component.listAnswer) {
        const int position = value.toInt();
        // Points the state at the produced instance, not at the manager's own chain.
        // applyConditions sets the position again before each evaluation, so this one does not
        // carry over.
        if (m_state)
            m_state->setCurrentPosition(chainId, position, component.executionId);
        bool matched = false;
        // The loop does not stop at a match: each condition that holds sets its style, in list
        // order.
        for (OwnCondition &own : ownConditions(conditions, component.id)) {
            const ComponentConditionData &condition = *own.data;
            const Parsed &parsed = parsedOf(own);
            if (parsed.isNull || !evaluate(parsed, condition.id).value_or(false))
                continue;
            matched = true;
            if (component.setSubChainStyle(position, condition.color, condition.image, condition.imageCode))
                changed = true;
        }
        if (!matched)
            component.removeSubChainStyle(position);
    }
    return changed;
}

bool ConditionsChecker::checkAnsweredComponent(AnsweredComponentData &component,
                                               const QList<ComponentConditionData> &conditions)
{
    // Both results go into locals first; joined directly by ||, a change in the comparisons would
    // skip applyConditions.
    const bool comparisons = applyChainComparisons(conditions, component);
    const bool applied = applyConditions(conditions, component);
    return comparisons || applied;
}

// Needs a non-null state, which the callers have checked, and must run only after a successful
// save.
void ConditionsChecker::storedRows(const QList<AnsweredComponentData> &rows, quint64 revisionBefore)
{
    StoredAnswersMirror::replaced(*m_state, rows, revisionBefore);
    // The next condition that reads these components reads what was just stored, not what was built.
    m_state->followStoredRows(rows);
}

// If nothing changed, no write is tried and stored keeps its default of true. If the save fails,
// the caller's component still carries the new values.
ConditionsOutcome ConditionsChecker::checkComponent(AnsweredComponentData &component,
                                                    const QList<ComponentConditionData> &conditions)
{
    ConditionsOutcome outcome;
    outcome.changed = applyConditions(conditions, component);
    if (outcome.changed) {
        const quint64 revision = storedAnswersRevision();
        // What conditions decide is no work of the inspector's: it follows from the answers stored.
        outcome.stored = UnsentExecutions::writeDerived(
            component.executionId, [this, &component] { return m_storage->saveAnsweredComponents({component}); });
        if (!outcome.stored)
            qWarning() << "The conditions' result for component" << component.id << "was not stored";
        else if (m_state)
            storedRows({component}, revision);
    }
    return outcome;
}

// Does not set the current position itself, so conditions that depend on it see the one set last.
// An id for which no setting holds gets no entry in colours.
bool ConditionsChecker::colourSettings(const QList<ServerConditionalSettingData> &settings,
                                       const QList<QVariant> &valueIds, QMap<int, QString> &colours)
{
    colours.clear();
    bool found = false;
    for (const QVariant &valueId : valueIds) {
        for (const ServerConditionalSettingData &setting : settings) {
            // An empty condition never holds here; it does not act as a default colour.
            if (setting.condition.isEmpty() || !evaluate(setting.condition, setting.id).value_or(false))
                continue;
            colours.insert(valueId.toInt(), setting.color);
            found = true;
        }
    }
    return found;
}

// Works on copies of the chain's rows. Conditions read the state, so what one round decides is
// visible to them only after storedRows, in the next round.
ConditionsOutcome ConditionsChecker::refreshChain(int chainId, int answeredPosition)
{
    ConditionsOutcome outcome;
    if (!m_state || !m_state->m_currentExecutionId)
        return outcome;
    StoredAnswersMirror::refresh(m_storage, *m_state);
    QList<AnsweredComponentData> components;
    for (const AnsweredComponentData &component : qAsConst(m_state->storedAnswers.components)) {
        if (component.chainId == chainId && component.answeredPosition == answeredPosition)
            components.append(component);
    }
    // Bound by reference to the list in the state, so ownConditions recognises it and keeps its
    // grouping.
    const QList<ComponentConditionData> &conditions = m_state->vaskReserveData
                                                          ? m_state->vaskReserveData->componentConditions
                                                          : m_state->reserveData.componentConditions;
    // What one component's conditions decide can change what another's read (a choice no longer offered is
    // dropped, and a condition asks whether that choice is empty): the chain is checked again while a check
    // changes something, at most once more per component, as far as such a run can reach.
    for (int round = 0;; ++round) {
        // The whole list is grouped by component once and kept for the next refresh: a chain's check costs
        // what its own components' conditions cost, whatever the size of the execution.
        bool changed = false;
        for (AnsweredComponentData &component : components) {
            if (checkAnsweredComponent(component, conditions))
                changed = true;
        }
        // Accumulated over the rounds, since the last round often changes nothing.
        outcome.changed = outcome.changed || changed;
        // Rows stored last, as they are, in this order: writing them again would change nothing.
        if (!StoredAnswersMirror::holdsLast(*m_state, components)) {
            const quint64 revision = storedAnswersRevision();
            outcome.stored = UnsentExecutions::writeDerived(*m_state->m_currentExecutionId, [this, &components] {
                return m_storage->saveAnsweredComponents(components);
            });
            if (!outcome.stored) {
                qWarning() << "The conditions' results of chain" << chainId << "at" << answeredPosition
                           << "were not stored";
                return outcome;
            }
            storedRows(components, revision);
        }
        // Tested after the save, so the final round is stored even at the limit. With 2
        // components, rounds 0, 1 and 2 may run, three in all.
        if (!changed || round >= components.size())
            return outcome;
    }
}

ConditionsOutcome ConditionsChecker::refreshExecution()
{
    ConditionsOutcome outcome;
    if (!m_state || !m_state->m_currentExecutionId)
        return outcome;
    const int executionId = *m_state->m_currentExecutionId;
    const QList<ComponentConditionData> &conditions = m_state->vaskReserveData
                                                          ? m_state->vaskReserveData->componentConditions
                                                          : m_state->reserveData.componentConditions;
    // A row a check changed is read by the next pass: a run of conditions across the execution settles within
    // one pass per row it runs through, and one more to see it settled.
    for (int pass = 0;; ++pass) {
        StoredAnswersMirror::refresh(m_storage, *m_state);
        // A copy, because storedRows updates the state's rows while this pass still needs its own
        // count.
        const QList<AnsweredComponentData> rows = m_state->storedAnswers.components;
        QList<AnsweredComponentData> changed;
        for (const AnsweredComponentData &row : rows) {
            if (row.executionId != executionId)
                continue;
            // The check works on a copy so that the original row remains for the comparison.
            AnsweredComponentData checked = row;
            checkAnsweredComponent(checked, conditions);
            // A produced chain's look removed is no change to the checker's callers, but it is one to the row.
            if (!(checked == row))
                changed.append(checked);
        }
        // A first pass without changes writes nothing and returns the default outcome: not
        // changed, stored.
        if (changed.isEmpty())
            return outcome;
        outcome.changed = true;
        const quint64 revision = storedAnswersRevision();
        outcome.stored = UnsentExecutions::writeDerived(
            executionId, [this, &changed] { return m_storage->saveAnsweredComponents(changed); });
        if (!outcome.stored) {
            qWarning() << "The conditions' results of execution" << executionId << "were not stored";
            return outcome;
        }
        storedRows(changed, revision);
        // With 3 rows, passes 0 to 3 may run. Reaching this point in pass 3 means the fourth pass
        // still changed a row; a settled one would have returned above.
        if (pass >= rows.size()) {
            qWarning() << "The conditions of execution" << executionId << "still changed after" << pass + 1
                       << "passes: the check stops there";
            return outcome;
        }
    }
}
