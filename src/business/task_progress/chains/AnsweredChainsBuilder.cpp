/*
 * Builds the answered chains, questions and components of one execution by walking its chains
 * depth first from the one of the smallest position. build() and buildVask() put the reserve into
 * the shared m_state and call rebuild(), which reads it through a Content made mostly of pointers
 * into that state. Each chain is answered before its links are tested, as link conditions are
 * evaluated against the state. Server values go through applyServerValue(); a chain manager's
 * value leads to readProducedChains(), which comes back to it for nested managers and stores the
 * produced rows. In the walk, a component's stored row wins over the server's value.
 */
#include "AnsweredChainsBuilder.h"

#include "business/task_progress/progress/ServerTimeTexts.h"
#include "business/task_progress/progress/StoredAnswersMirror.h"
#include "common/utils/DeviceUtils.h"
#include "common/utils/JsonUtils.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/state/ProgressStateContext.h"
#include "model/content/attachments/ServerFileRows.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/facade/LocalStorage.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

const char *const missingParams = "Can't generate list of AnsweredComponentData with empty ComponentParamsData";

// Returns the first match in list order, or null when nothing matches. The pointer leads into the
// list passed in, so that list must outlive it and stay unchanged while it is used; a temporary
// list must not be passed when the result is kept.
template<typename Item, typename Predicate>
const Item *firstOf(const QList<Item> &items, Predicate matches)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), matches);
    return found == items.cend() ? nullptr : &*found;
}

// Null, or nothing a variant can hold; a number always counts as a value.
bool isEmptyValue(const QJsonValue &value)
{
    // A number leaves before the other tests, so 0 is a real answer. Text is empty at length zero:
    // "" is empty, while "0" and a single space are values.
    if (value.isDouble())
        return false;
    if (value.isString())
        return value.toString().isEmpty();
    // Undefined becomes an invalid variant and JSON null a null one. Booleans, arrays and objects
    // give a filled variant, so even [] counts as a value here.
    const QVariant variant = value.toVariant();
    return !variant.isValid() || variant.isNull();
}

// The place of an answer, as used for its track points, its attachments and the places given to a
// manager's instances. All six parts must hold their final values before a server value is
// applied, or the rows are kept under another place.
ComponentIdItem keyOf(const AnsweredComponentData &answer)
{
    return ComponentIdItem(answer.id, answer.chainId, answer.answeredPosition, answer.questionId,
                           answer.executionId, answer.sExecutionId);
}

/**
 * The server's answer, sent back untouched, must reach it as the same answer it holds: its uuid and times, where the
 * server gave them.
 */
template<typename Selected>
void takeServerStamps(AnsweredComponentData &answer, const Selected &selected)
{
    // What the server leaves out stays as answerOf() set it: a new uuid, the present time as start
    // and 0 as end. A time of 0 or less counts as not given.
    if (!selected.uuid.isEmpty())
        answer.uuid = selected.uuid;
    if (selected.startTime > 0)
        answer.startTime = selected.startTime;
    if (selected.endTime > 0)
        answer.endTime = selected.endTime;
}

} // namespace

// Both checkers start as placeholders without a state. rebuild() replaces the visibility checker
// before the walk, and applyChainManagerValue() replaces the conditions checker before colours are
// worked out. The state is shared with the caller and must not be null when a build starts.
AnsweredChainsBuilder::AnsweredChainsBuilder(LocalStorage *storage, TaskStateManager *taskStateManager,
                                             const QSharedPointer<TaskProgressState> &state)
    : m_storage(storage)
    , m_taskStateManager(taskStateManager)
    , m_state(state)
    , m_conditionsChecker(storage, 0, QString(), QSharedPointer<TaskProgressState>())
    , m_visibilityChecker(storage, 0, QString(), QSharedPointer<TaskProgressState>())
{
}

// The reserve is copied into the state first, because rebuild() reads the execution id and the
// content from there and the content's pointers must stay valid during the whole walk.
AnsweredExecutionData AnsweredChainsBuilder::build(int executionId, const ReserveData &reserve,
                                                   const AnsweredExecutionData &stored)
{
    m_state->m_currentExecutionId = executionId;
    m_state->reserveData = reserve;
    return rebuild(stored);
}

// Works as build() does, but fills vaskReserveData. Once that is set, content() and paramsOf()
// read it in preference to reserveData.
AnsweredExecutionData AnsweredChainsBuilder::buildVask(int executionId, const VaskReserveData &reserve,
                                                       const AnsweredExecutionData &stored)
{
    m_state->m_currentExecutionId = executionId;
    m_state->vaskReserveData = reserve;
    return rebuild(stored);
}

// Gives the walk one shape for both kinds of reserve. The pointers lead into m_state, so the
// result is good until a reserve in the state is replaced or changed; the entity values are held
// by value.
AnsweredChainsBuilder::Content AnsweredChainsBuilder::content() const
{
    Content content;
    if (m_state->vaskReserveData) {
        const VaskReserveData &vask = *m_state->vaskReserveData;
        content = Content{&vask.chains,
                          &vask.chainToChains,
                          &vask.questions,
                          &vask.components,
                          &vask.selectedChains,
                          &vask.selectedQuestions,
                          &vask.selectedComponents,
                          &vask.prefilledComponents,
                          &vask.readOnlyAnswers,
                          &vask.componentConditions,
                          {},
                          true};
        // The entity values have a type of their own in this reserve, so they are converted one by
        // one into the common list instead of being pointed to.
        for (const VaskEntityValueData &value : vask.entityValues)
            content.entityValues.append(value);
        return content;
    }
    const ReserveData &reserve = m_state->reserveData;
    return Content{&reserve.chains,
                   &reserve.chainToChains,
                   &reserve.questions,
                   &reserve.components,
                   &reserve.selectedChains,
                   &reserve.selectedQuestions,
                   &reserve.selectedComponents,
                   &reserve.prefilledComponents,
                   &reserve.readOnlyAnswers,
                   &reserve.componentConditions,
                   reserve.entityValues,
                   false};
}

// Clears what the last build left, loads the stored rows into the state, applies the server's
// selected components and then walks the chains. The state must hold its reserve and execution id
// by now. An execution without chains gives the cleared answers.
AnsweredExecutionData AnsweredChainsBuilder::rebuild(const AnsweredExecutionData &stored)
{
    // Reset for each build; readProducedChains() turns it false when a write fails, and a later
    // successful write in the same build does not turn it back.
    m_writesStored = true;
    // Places are handed out anew in every build. Left from the last one, they would look taken,
    // and the instances would move to higher places each time.
    m_readPlaces.clear();
    m_placesGiven.clear();
    m_state->clearBuiltAnswers();
    m_state->setStoredAnswers(stored);
    m_walkPath.clear();
    m_visibilityChecker =
        ConditionsChecker(m_storage, m_state->m_currentExecutionId.value_or(0), QString(), m_state);

    const Content content = this->content();
    // A copy, because the walk removes entries as chains take their positions, while the selection
    // in the content stays whole for answerSelectedChainInstance().
    m_state->pendingSelectedChains = *content.selectedChains;
    // This pass covers every selected component, and the walk applies the server values of the
    // selected instances it reaches once more. Applying a value twice must therefore change
    // nothing: tracks are stored once, attachments find their row, and placedApart() repeats the
    // places it gave.
    if (!content.selectedComponents->isEmpty() && !content.components->isEmpty())
        m_state->selectedAnswers += answersOfSelectedComponents(*content.selectedComponents, *content.components);

    if (content.chains->isEmpty())
        return m_state->builtAnswers;
    // The first of the smallest position: min_element keeps the earliest of equals.
    const ChainData &first = *std::min_element(
        content.chains->cbegin(), content.chains->cend(),
        [](const ChainData &left, const ChainData &right) { return left.position < right.position; });
    // The start position is settled before the walk, since startPosition() may remove this chain's
    // entry from the pending selection, which links met later draw from.
    walkChain(content, first.id, startPosition(content, first));
    return m_state->builtAnswers;
}

// Picks the place of the first chain: the smallest stored one if there is any, else the server's,
// else 0. With a selected position of 3 and a chain position of 1, a vask content starts at 1 and
// the other kind at 3.
int AnsweredChainsBuilder::startPosition(const Content &content, const ChainData &first)
{
    // A first chain stored earlier stays where its answers are; the server's selection only places a new one.
    boost::optional<int> storedPosition;
    for (const AnsweredChainData &chain : m_state->storedAnswers.chains) {
        if (chain.id == first.id && (!storedPosition || chain.answeredPosition < *storedPosition))
            storedPosition = chain.answeredPosition;
    }
    if (storedPosition) {
        // The entry that stands for this chain is used up although its position is not needed.
        // Left pending, it would be taken by a later link to the same chain.
        if (!m_state->pendingSelectedChains.isEmpty()
            && m_state->pendingSelectedChains.first().id == first.id)
            m_state->pendingSelectedChains.removeFirst();
        return *storedPosition;
    }
    const int selected = m_state->takeFirstSelectedChainPosition().value_or(0);
    return content.vask ? std::min(selected, first.position) : selected;
}

// Answers one chain at the given position, then follows its open links and does the same for each
// target. A target the content does not hold is logged and left out, and the walk goes on with the
// next link.
void AnsweredChainsBuilder::walkChain(const Content &content, int chainId, int answeredPosition)
{
    // Several chains may share an id: the last one holds.
    const ChainData *chain = nullptr;
    for (const ChainData &candidate : *content.chains) {
        if (candidate.id == chainId)
            chain = &candidate;
    }
    if (!chain) {
        qWarning() << "Link to chain" << chainId << "that the execution does not hold is skipped";
        return;
    }

    QList<QuestionData> questions;
    for (const QuestionData &question : *content.questions) {
        if (question.chainId == chainId)
            questions.append(question);
    }
    QList<ComponentData> components;
    for (const ComponentData &component : *content.components) {
        if (component.chainId == chainId)
            components.append(component);
    }
    // This must come before the links: their conditions are evaluated on the state, and this call
    // adds the chain's answers to it.
    answerChain(content, *chain, answeredPosition, questions, components);

    QList<ChainToChainData> links;
    for (const ChainToChainData &link : *content.links) {
        if (link.currentChainId == chainId)
            links.append(link);
    }
    // Links are followed by position, and the stable sort keeps links of equal position in content
    // order. The order matters, because each followed link may use up a pending selected position
    // and adds to the built answers.
    std::stable_sort(links.begin(), links.end(), [](const ChainToChainData &left, const ChainToChainData &right) {
        return left.position < right.position;
    });

    // The path holds just the chains from the start down to this one, not every chain visited. A
    // link back to an ancestor would never end and is skipped, while a chain reached by two
    // separate branches is walked on both. No return lies between this line and removeLast(), so
    // the path stays balanced.
    m_walkPath.append(chainId);
    for (const ChainToChainData &link : links) {
        if (!isLinkOpen(link, answeredPosition))
            continue;
        const int target = link.nextChainId;
        if (m_walkPath.contains(target)) {
            qWarning() << "Link from chain" << chainId << "back to chain" << target
                       << "that is already being walked is skipped";
            continue;
        }
        // The path already counts the current chain, so it holds at most MaxDepth chains, which
        // also bounds the recursion.
        if (m_walkPath.size() >= MaxDepth) {
            qWarning() << "Link from chain" << chainId << "to chain" << target << "is not followed: chains nest"
                       << "deeper than" << MaxDepth << "levels";
            continue;
        }
        // The position is taken after the checks above, so a skipped link uses up no selection.
        // Without a selected position the target goes one further than its parent: a parent at 2
        // gives 3.
        const int next = m_state->takeSelectedChainPosition(target).value_or(answeredPosition + 1);
        walkChain(content, target, next);
    }
    m_walkPath.removeLast();
}

// Decides whether a link is followed. It is closed unless its condition gives a true value: a
// missing condition, one that cannot be parsed and a null result all close it.
bool AnsweredChainsBuilder::isLinkOpen(const ChainToChainData &link, int answeredPosition)
{
    const QJsonValue expression = jsonObjectFromString(link.conditionString).value(QStringLiteral("chain_comparisons"));
    if (expression.isNull() || expression.isUndefined())
        return false;
    // The place of the link's own chain is set before the context is made, so that the condition
    // is evaluated for this instance of the chain and not for the place left by an earlier step.
    m_state->setCurrentPosition(link.currentChainId, answeredPosition);
    try {
        const ProgressStateContext context(m_state.data());
        const std::unique_ptr<Expression> parsed = Evaluator::parse(expression, context);
        if (!parsed)
            return false;
        const QVariant result = parsed->evaluate();
        return !result.isNull() && result.toBool();
    } catch (const std::invalid_argument &error) {
        // A malformed condition closes this one link and the rest of the walk goes on. Other kinds
        // of exception are not caught here.
        qWarning() << "\"chain_comparisons\" has wrong condition. Error msg:" << error.what();
        return false;
    }
}

// Adds one chain instance to the built answers. An instance the server selected is handled wholly
// by answerSelectedChainInstance(); otherwise each component takes its stored answer or a new one
// with a start value, and questions are listed by what is visible. The chain itself is added even
// when none of its questions is shown.
void AnsweredChainsBuilder::answerChain(const Content &content, const ChainData &chain, int answeredPosition,
                                        const QList<QuestionData> &questions, const QList<ComponentData> &components)
{
    if (answerSelectedChainInstance(content, chain, answeredPosition, questions, components))
        return;

    const AnsweredChainData answeredChain(chain.id, answeredPosition, chain.position, chain.executionId, chain.name,
                                          chain.viewType, chain.color, chain.shuffleType.value(),
                                          chain.sExecutionId);
    QList<AnsweredComponentData> answers;
    // Indexes into answers of the new ones. Stored answers are left out, so their visibility is
    // not worked out again below.
    QList<int> generated;
    for (const ComponentData &component : components) {
        m_state->setCurrentPosition(component.chainId, component.position, component.executionId);
        if (const boost::optional<AnsweredComponentData> stored = m_state->findStoredAnswer(component.id)) {
            answers.append(*stored);
            continue;
        }
        AnsweredComponentData answer = answerOf(component, answeredPosition, paramsOf(component));
        applyStartValue(content, answer);
        generated.append(answers.size());
        answers.append(answer);
    }
    // A new answer is shown only where its conditions let it be, as a stored one is: a question they hide
    // is not listed, and comes once they hold. The chain's own answers are built first, for those that
    // read one another.
    const int first = m_state->builtAnswers.components.size();
    m_state->appendBuiltAnswers({}, {}, answers);
    // The built list may already hold answers of earlier chains, so the index is shifted. With 4
    // built before and answers of stored, new, new, generated is 1 and 2, and the elements changed
    // are 5 and 6. This relies on the answers having been appended at the end in the same order.
    for (const int index : qAsConst(generated)) {
        AnsweredComponentData &answer = m_state->builtAnswers.components[first + index];
        m_visibilityChecker.applyConditions(*content.conditions, answer);
        // The outcome is copied back because the question test below reads the local list, not the
        // built one.
        answers[index] = answer;
    }

    QList<AnsweredQuestionData> answeredQuestions;
    for (const QuestionData &question : questions) {
        // One visible answer is enough to list a question. A question without components, or with
        // hidden ones alone, is left out.
        const bool shown = std::any_of(answers.cbegin(), answers.cend(), [&question](const AnsweredComponentData &a) {
            return a.questionId == question.id && a.chainId == question.chainId && a.isVisible;
        });
        if (!shown)
            continue;
        answeredQuestions.append(AnsweredQuestionData(question.id, question.chainId, answeredPosition,
                                                      chain.executionId, question.name.value_or(question.title),
                                                      question.description, false, question.position,
                                                      question.sExecutionId));
    }
    m_state->appendBuiltAnswers({answeredChain}, answeredQuestions, {});
}

// Gives a new answer its first value from at most one source: a prefilled value, else a read-only
// answer, else a checked entity value. The first source with an entry ends the search even if that
// entry is empty, so a later source does not fill the gap.
void AnsweredChainsBuilder::applyStartValue(const Content &content, AnsweredComponentData &answer)
{
    const int id = answer.id;
    if (const PrefilledComponentData *prefilled = firstOf(
            *content.prefilledComponents, [id](const PrefilledComponentData &p) { return p.questionComponentId == id; })) {
        applyServerValue(answer, QJsonValue(prefilled->value));
        return;
    }
    if (const ReadOnlyAnswerData *readOnly =
            firstOf(*content.readOnlyAnswers, [id](const ReadOnlyAnswerData &r) { return r.componentId == id; })) {
        applyServerValue(answer, QJsonValue(readOnly->value.toString()));
        return;
    }
    if (const EntityValueData *checked = firstOf(
            content.entityValues, [id](const EntityValueData &v) { return v.componentId == id && v.isChecked; })) {
        // The id of the checked entity becomes the value, not its text; for a choice component
        // this is the entry that ends up in the list answer.
        applyServerValue(answer, QJsonValue::fromVariant(checked->id));
    }
}

// Answers a chain instance the server has selected. Returns false, with nothing added, when no
// selected entry has both this chain id and this position, and answerChain() then goes on itself.
// Unlike there, new answers get no start value and no visibility conditions are applied.
bool AnsweredChainsBuilder::answerSelectedChainInstance(const Content &content, const ChainData &chain,
                                                        int answeredPosition, const QList<QuestionData> &questions,
                                                        const QList<ComponentData> &components)
{
    const SelectedChainData *selected =
        firstOf(*content.selectedChains, [&chain, answeredPosition](const SelectedChainData &s) {
            return s.id == chain.id && s.position == answeredPosition;
        });
    if (!selected)
        return false;

    QList<SelectedQuestionData> selectedQuestions;
    // One chain may be selected at several positions, so questions and components are matched by
    // position as well as chain id. Otherwise the answers of instance 1 would also show up in
    // instance 2.
    for (const SelectedQuestionData &question : *content.selectedQuestions) {
        if (question.selectedChainId == selected->id && question.position == selected->position)
            selectedQuestions.append(question);
    }
    QList<SelectedComponentData> selectedComponents;
    for (const SelectedComponentData &component : *content.selectedComponents) {
        if (component.selectedChainId == selected->id && component.position == selected->position)
            selectedComponents.append(component);
    }

    const int position = selected->position;
    // The selected position serves as both positions of the chain. The execution being built goes
    // before the chain's own id, and the server's name before the chain's name unless it is empty.
    m_state->appendBuiltAnswers({AnsweredChainData(chain.id, position, position, m_state->m_currentExecutionId.value_or(chain.executionId),
                                                   selected->name.isEmpty() ? chain.name : selected->name,
                                                   chain.viewType, chain.color, chain.shuffleType.value(),
                                                   chain.sExecutionId)},
                                {}, {});

    const auto answeredQuestion = [position](const QuestionData &question) {
        return AnsweredQuestionData(question.id, question.chainId, position, question.executionId,
                                    question.name.value_or(question.title), question.description, false,
                                    question.position, question.sExecutionId);
    };
    QList<AnsweredQuestionData> answeredQuestions;
    QList<int> selectedQuestionIds;
    for (const SelectedQuestionData &selectedQuestion : selectedQuestions) {
        // The id is noted even when the question is not listed, which keeps the loop below from
        // adding it after all. With questions 1, 2 and 3, where 1 is selected with a component and
        // 2 without one, the list becomes 1 and 3.
        selectedQuestionIds.append(selectedQuestion.id);
        const QuestionData *question = firstOf(
            questions, [&selectedQuestion](const QuestionData &q) { return q.id == selectedQuestion.id; });
        const bool answered =
            std::any_of(selectedComponents.cbegin(), selectedComponents.cend(),
                        [&selectedQuestion](const SelectedComponentData &c) {
                            return c.selectedChainId == selectedQuestion.selectedChainId
                                && c.selectedQuestionId == selectedQuestion.id;
                        });
        if (question && answered)
            answeredQuestions.append(answeredQuestion(*question));
    }
    for (const QuestionData &question : questions) {
        if (!selectedQuestionIds.contains(question.id))
            answeredQuestions.append(answeredQuestion(question));
    }
    m_state->appendBuiltAnswers({}, answeredQuestions, {});

    QList<AnsweredComponentData> answers = answersOfSelectedComponents(selectedComponents, components);
    // The server may have selected just some of the chain's components. The others still need an
    // answer each: their stored row, or a new empty one.
    for (const ComponentData &component : components) {
        const bool isSelected =
            std::any_of(selectedComponents.cbegin(), selectedComponents.cend(),
                        [&component](const SelectedComponentData &s) { return s.id == component.id; });
        if (isSelected)
            continue;
        const boost::optional<AnsweredComponentData> stored =
            storedRow(component.id, component.chainId, answeredPosition, component.executionId);
        answers.append(stored ? *stored : answerOf(component, answeredPosition, paramsOf(component)));
    }
    m_state->appendBuiltAnswers({}, {}, answers);
    return true;
}

// Finds the stored answer at exactly this place and returns a copy, or none. The question is not
// compared. Callers use it to let what was answered on the phone win over the server's value.
boost::optional<AnsweredComponentData> AnsweredChainsBuilder::storedRow(int componentId, int chainId,
                                                                        int answeredPosition, int executionId) const
{
    const AnsweredComponentData *row = firstOf(
        m_state->storedAnswers.components, [=](const AnsweredComponentData &stored) {
            return stored.id == componentId && stored.chainId == chainId
                && stored.answeredPosition == answeredPosition && stored.executionId == executionId;
        });
    return row ? boost::make_optional(*row) : boost::none;
}

// Null when no params belong to the component. The pointer leads into the reserve held by m_state
// and is good as long as that reserve is unchanged.
const ComponentParamsData *AnsweredChainsBuilder::paramsOf(const ComponentData &component) const
{
    if (m_state->vaskReserveData) {
        return firstOf(m_state->vaskReserveData->componentParams,
                       [&component](const VaskComponentParamsData &params) { return params.belongsTo(component); });
    }
    return firstOf(m_state->reserveData.componentParams,
                   [&component](const ComponentParamsData &params) { return params.belongsTo(component); });
}

const ComponentParamsData *AnsweredChainsBuilder::paramsOf(const SelectedComponentData &component) const
{
    if (m_state->vaskReserveData) {
        return firstOf(m_state->vaskReserveData->componentParams,
                       [&component](const VaskComponentParamsData &params) { return params.belongsTo(component); });
    }
    return firstOf(m_state->reserveData.componentParams,
                   [&component](const ComponentParamsData &params) { return params.belongsTo(component); });
}

// Makes a new visible answer from the component's description. Missing params are logged but do
// not stop it, as they are needed just for the id of the produced chain. Every call makes a new
// uuid, so two calls for one component give two different answers.
AnsweredComponentData AnsweredChainsBuilder::answerOf(const ComponentData &component, int answeredPosition,
                                                      const ComponentParamsData *params) const
{
    if (!params)
        qCritical() << missingParams;
    AnsweredComponentData answer;
    answer.id = component.id;
    answer.chainId = component.chainId;
    answer.answeredPosition = answeredPosition;
    answer.questionId = component.questionId;
    answer.executionId = component.executionId;
    answer.header = component.header;
    answer.isRequired = component.isRequired;
    answer.componentType = component.componentType;
    // Whole seconds: 1500 milliseconds would give 1. The server's stamps replace this later where
    // it gave them.
    answer.startTime = QDateTime::currentMSecsSinceEpoch() / 1000;
    answer.endTime = 0;
    if (params && params->producedChainId)
        answer.numericAnswer = double(*params->producedChainId);
    answer.position = component.position;
    answer.isVisible = true;
    answer.isNeedGeo = component.isNeedGeo;
    answer.geoValue = AnswerGeoData(component.coordinates);
    // The widest range of the type, so the durations set no limit until something narrows them.
    answer.minDurationMSec = std::numeric_limits<qint32>::min();
    answer.maxDurationMSec = std::numeric_limits<qint32>::max();
    answer.code = component.code;
    answer.sExecutionId = component.sExecutionId;
    answer.uuid = newUuidString();
    return answer;
}

// Takes the params from the list passed in instead of from the state, which lets
// readProducedChains() hand over a list it has filtered.
AnsweredComponentData AnsweredChainsBuilder::generateAnsweredComponent(const ComponentData &component,
                                                                       int answeredPosition,
                                                                       const QList<ComponentParamsData> &params) const
{
    return answerOf(component, answeredPosition, firstOf(params, [&component](const ComponentParamsData &p) {
                        return p.belongsTo(component);
                    }));
}

AnsweredComponentData
AnsweredChainsBuilder::generateAnsweredComponent(const ComponentData &component, int answeredPosition,
                                                 const QList<VaskComponentParamsData> &params) const
{
    return answerOf(component, answeredPosition, firstOf(params, [&component](const VaskComponentParamsData &p) {
                        return p.belongsTo(component);
                    }));
}

// Turns the server's selected components into answers, in the order of the selection. A component
// selected at positions 0 and 1 gives two answers. Status, geo data, stamps and value are taken
// from the server for new answers alone; a stored row is returned untouched.
QList<AnsweredComponentData>
AnsweredChainsBuilder::answersOfSelectedComponents(const QList<SelectedComponentData> &selected,
                                                   const QList<ComponentData> &components)
{
    QList<AnsweredComponentData> answers;
    for (const SelectedComponentData &selectedComponent : selected) {
        const ComponentData *component = firstOf(
            components, [&selectedComponent](const ComponentData &c) { return c.id == selectedComponent.id; });
        if (!component) {
            // One server selection the content lacks must not cost the whole execution.
            qCritical() << "Can't generate list of AnsweredComponentData with empty SelectedComponentData."
                        << "Fail find selectedComponent in components:" << selectedComponent.id;
            continue;
        }
        // What the inspector answered since is kept: the server's value only starts an answer.
        if (const boost::optional<AnsweredComponentData> stored = storedRow(
                component->id, component->chainId, selectedComponent.position, component->executionId)) {
            answers.append(*stored);
            continue;
        }
        AnsweredComponentData answer =
            answerOf(*component, selectedComponent.position, paramsOf(selectedComponent));
        answer.answerStatus = selectedComponent.answerStatus;
        answer.geoValue = selectedComponent.geoValue;
        takeServerStamps(answer, selectedComponent);
        applyServerValue(answer, QJsonValue(selectedComponent.selectedValueString));
        answers.append(answer);
    }
    return answers;
}

// Sends a server value to the reader for the answer's kind. Some readers also write to the storage
// or read further chains, so the answer must already carry its final place. Kinds not listed leave
// the answer as it was.
void AnsweredChainsBuilder::applyServerValue(AnsweredComponentData &answer, const QJsonValue &value)
{
    // Every kind whose answer names file rows reads the server's value as files, by the one list of such kinds.
    if (answer.componentType.namesFileRows()) {
        applyAttachmentValue(answer, value);
        return;
    }
    switch (answer.componentType.value()) {
    case ComponentType::ListSingleChoice:
    case ComponentType::ListMultipleChoice:
    case ComponentType::SingleChoicePhoto:
    case ComponentType::MultiChoicePhoto:
        applyChoiceValue(answer, value);
        break;
    case ComponentType::InputInt:
    case ComponentType::InputFloat:
    case ComponentType::Confirm:
        applyNumericValue(answer, value);
        break;
    case ComponentType::Geo: {
        if (isEmptyValue(value))
            break;
        // The value may be an array or a text holding one; turning it into text first lets one
        // parser read both. From [[10.5,20.5],[1,2]] the first pair alone is used. A flat
        // [10.5,20.5] sets nothing, since its elements are not arrays.
        const QList<QList<double>> coordinates =
            jsonArrayToDoubleLists(jsonArrayFromString(jsonValueToString(value)));
        if (!coordinates.isEmpty() && coordinates.first().size() > 1)
            answer.checkInAnswer = CheckInAnswer(false, coordinates.first().at(0), coordinates.first().at(1), 0.0f);
        break;
    }
    case ComponentType::WriteTrack:
    case ComponentType::Track:
        applyTrackValue(answer, value);
        break;
    case ComponentType::DateTime: {
        // A time that cannot be converted gives an empty text and leaves the answer unset, so no
        // blank time is taken for an answer.
        const QString local = ServerTimeTexts::dateTimeToLocal(value.toString());
        if (!local.isEmpty())
            answer.stringAnswer = local;
        break;
    }
    case ComponentType::Time: {
        const QString local = ServerTimeTexts::timeToLocal(value.toString());
        if (!local.isEmpty())
            answer.stringAnswer = local;
        break;
    }
    case ComponentType::Polygon:
        // The value is a place the inspector marked: it stays out of the log.
        qInfo() << "Polygon not implemented now.";
        break;
    case ComponentType::ChainManager:
        applyChainManagerValue(answer, value);
        break;
    case ComponentType::ExternalList:
    case ComponentType::ExternalCheckBox:
        if (isEmptyValue(value))
            break;
        // Cleared after the empty test, so a missing value leaves the present list alone, while []
        // empties it.
        answer.listAnswer.clear();
        for (const QJsonValue &element : jsonArrayFromString(jsonValueToString(value)))
            answer.listAnswer.append(element.toVariant());
        break;
    case ComponentType::InputString:
    case ComponentType::Date:
    case ComponentType::QrCode:
    case ComponentType::PaperTemplates:
    case ComponentType::Uin:
    case ComponentType::Address:
        // The text is taken over as it stands, an empty one included, unlike the date and time
        // kinds above.
        answer.stringAnswer = value.toString();
        break;
    default:
        break;
    }
}

// Fills the list answer from one choice or several. The text "[3,5]" gives the entries 3 and 5,
// the text "3" gives one text entry, and the number 3 gives one integer entry. An empty value
// leaves the list as it was.
void AnsweredChainsBuilder::applyChoiceValue(AnsweredComponentData &answer, const QJsonValue &value) const
{
    if (isEmptyValue(value))
        return;
    QVariant choice;
    if (value.isString())
        choice = value.toString();
    else if (value.isDouble())
        choice = int(value.toDouble());
    const QString text = choice.toString();
    answer.listAnswer.clear();
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        for (const QJsonValue &element : jsonArrayFromString(text))
            answer.listAnswer.append(element.toVariant());
    } else {
        answer.listAnswer.append(choice);
    }
}

void AnsweredChainsBuilder::applyNumericValue(AnsweredComponentData &answer, const QJsonValue &value) const
{
    // An unanswered number arrives as null: it must not become an answered 0 that is sent.
    if (value.isNull() || value.isUndefined())
        return;
    if (!value.isString()) {
        answer.numericAnswer = value.toDouble();
        return;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    // The conversion does not follow the phone's language and expects a point: "12.5" gives 12.5,
    // while "12,5" fails and leaves the answer unset.
    const double number = text.toDouble(&ok);
    if (ok)
        answer.numericAnswer = number;
    else
        // The typed text stays out of the log: only its length.
        qWarning() << "Number answer of" << text.size() << "characters of component" << answer.id
                   << "is unreadable and left unset";
}

// The points go into the storage under the answer's place; the answer object itself is not
// changed.
void AnsweredChainsBuilder::applyTrackValue(AnsweredComponentData &answer, const QJsonValue &value)
{
    if (isEmptyValue(value))
        return;
    const ComponentIdItem key = keyOf(answer);
    // Every build applies the server's track again: the points go in only once.
    if (!m_storage->getAnsweredTrackPoints(key).isEmpty())
        return;
    QList<QList<double>> points;
    for (const QList<double> &coordinates : jsonArrayToDoubleLists(jsonArrayFromString(jsonValueToString(value)))) {
        if (coordinates.size() < 2) {
            qInfo() << "Coords must have 3 elements.";
            continue;
        }
        // Each stored point has three numbers, the third being 0 where the server gave two. From
        // [[1,2],[3,4,5],[6]] the points 1,2,0 and 3,4,5 are kept and the last is skipped.
        points.append({coordinates.at(0), coordinates.at(1), coordinates.size() > 2 ? coordinates.at(2) : 0.0});
    }
    // Points not stored are applied again by the next build, which finds none stored.
    if (!points.isEmpty() && !m_storage->saveAnsweredTrackPoints(key, points, 0.0f))
        qWarning() << "The server's track of component" << answer.id << "was not stored";
}

// Replaces the list answer with the ids of the phone's own attachment rows, not the server's file
// ids. An empty file list leaves the answer alone, but when every file lacks a usable id the list
// ends up empty.
void AnsweredChainsBuilder::applyAttachmentValue(AnsweredComponentData &answer, const QJsonValue &value)
{
    if (isEmptyValue(value))
        return;
    QString text = jsonValueToString(value);
    // A single file may come as a bare object; wrapped in brackets, it is read by the same loop as
    // a list.
    if (!text.startsWith(QLatin1Char('[')))
        text = QStringLiteral("[%1]").arg(text);
    const QJsonArray files = jsonArrayFromString(text);
    if (files.isEmpty())
        return;
    QList<QPair<int, QString>> serverFiles;
    for (const QJsonValue &file : files) {
        // A file without the server's id could only be matched to id 0: any local file not yet uploaded.
        const int id = file.toObject().value(QStringLiteral("id")).toInt(0);
        if (id == 0) {
            qWarning().noquote() << "A server file of component" << answer.id << "has no usable id; skipped:"
                                 << jsonValueToString(file);
            continue;
        }
        serverFiles.append({id, file.toObject().value(QStringLiteral("url")).toString()});
    }
    answer.listAnswer.clear();
    for (const AttachmentItem &attachment : addServerAttachments(keyOf(answer), answer.componentType, serverFiles))
        answer.listAnswer.append(attachment.id);
}

// Reads which chain instances a manager has produced. Without a value, just the id of the chain it
// would produce is set, from the stored params. With one, the list answer gets the instances'
// places, the numeric answer gets the id of the first entry's chain, and the produced chains are
// read and stored.
void AnsweredChainsBuilder::applyChainManagerValue(AnsweredComponentData &answer, const QJsonValue &value)
{
    if (isEmptyValue(value) && !value.isObject()) {
        const QList<ComponentParamsData> params = m_storage->getComponentParams(answer.executionId, answer.id);
        if (params.isEmpty()) {
            qWarning() << "Missed params data for chain manager" << answer.id << "in execution" << answer.executionId;
        } else if (params.first().producedChainId) {
            answer.numericAnswer = double(*params.first().producedChainId);
        } else {
            qWarning() << "Missed producedChainId for chain manager" << answer.id << "in execution"
                       << answer.executionId;
        }
        return;
    }

    const QJsonObject object = value.isString() ? jsonObjectFromString(value.toString()) : value.toObject();
    // The server numbers each manager's instances from 1 within its answer: instances of one chain that two managers
    // produced (the items of two rooms) would share a place, and so their answers.
    const QVector<ServerSelectedChainData> entries = placedApart(
        selectedChainsFromJson(object.value(QStringLiteral("question_chains")).toArray()), answer);
    if (entries.isEmpty())
        return;

    const QList<AnsweredComponentData> stored =
        m_storage->getAnsweredComponent(answer.executionId, answer.chainId, answer.answeredPosition, answer.id);
    if (stored.isEmpty()) {
        answer.listAnswer.clear();
        for (const ServerSelectedChainData &entry : entries)
            answer.listAnswer.append(entry.position);
    } else {
        // A list already stored for this manager wins, so instances added or removed on the phone
        // are not undone by the server's older list.
        answer.listAnswer = stored.first().listAnswer;
    }
    answer.numericAnswer = double(entries.first().id);

    if (!m_state)
        return;
    // Made anew for the execution of this answer, since applySubChainColours() uses it while the
    // produced chains are read.
    m_conditionsChecker = ConditionsChecker(m_storage, answer.executionId, QString(), m_state);
    if (!answer.sExecutionId.isEmpty()) {
        if (!m_state->vaskReserveData) {
            qWarning() << "Produced chains of chain manager" << answer.id << "are not read: the submission"
                       << answer.sExecutionId << "is not open";
            return;
        }
        const VaskReserveData &vask = *m_state->vaskReserveData;
        QList<ComponentParamsData> params;
        // Params of other submissions are left out here, because the search in
        // readProducedChains() could otherwise meet those of another submission first.
        for (const VaskComponentParamsData &entry : vask.componentParams) {
            if (entry.sExecutionId == answer.sExecutionId)
                params.append(entry);
        }
        // A working copy: a colour found for a produced chain is written to it and does not change
        // the chains of the reserve.
        QList<ChainData> chains = vask.chains;
        readProducedChains(entries, answer.executionId, vask.components, chains, params, answer.sExecutionId);
        return;
    }
    QList<ChainData> chains = m_state->reserveData.chains;
    readProducedChains(entries, answer.executionId, m_state->reserveData.components, chains,
                       m_state->reserveData.componentParams, QString());
}

// Gives each instance a place that no other instance of the same chain holds within the
// submission. If one manager holds places 1 and 2 of a chain and a second one also sends 1 and 2,
// the second gets 3 and 4. A place still free is kept as sent.
QVector<ServerSelectedChainData> AnsweredChainsBuilder::placedApart(QVector<ServerSelectedChainData> entries,
                                                                   const AnsweredComponentData &manager)
{
    const ComponentIdItem key = keyOf(manager);
    const auto given = m_placesGiven.constFind(key);
    // The same manager's value may be read more than once in a build. It gets the places of the
    // first time, as its own earlier places would otherwise count as taken and push it further up.
    // When the number of entries differs, places are worked out anew.
    if (given != m_placesGiven.cend() && given->size() == entries.size()) {
        for (int i = 0; i < entries.size(); ++i)
            entries[i].position = given->at(i);
        return entries;
    }
    QVector<int> places;
    for (ServerSelectedChainData &entry : entries) {
        QSet<int> &taken = m_readPlaces[qMakePair(manager.sExecutionId, entry.id)];
        if (taken.contains(entry.position)) {
            // One past the highest place taken, not the first gap. The set cannot be empty here,
            // since it contains the position just tested.
            const int place = *std::max_element(taken.cbegin(), taken.cend()) + 1;
            qInfo() << "Chain" << entry.id << "instance the server gives at place" << entry.position
                    << "another chain manager's instance holds is read at place" << place;
            entry.position = place;
        }
        taken.insert(entry.position);
        places.append(entry.position);
    }
    m_placesGiven.insert(key, places);
    return entries;
}

// Turns a manager's entries into chain, question and component rows. A produced component may
// itself be a manager, and then applyServerValue() leads back into this method. The rows of all
// levels gather in m_producedChains and are written when the outermost call ends.
void AnsweredChainsBuilder::readProducedChains(const QVector<ServerSelectedChainData> &entries, int executionId,
                                               const QList<ComponentData> &components, QList<ChainData> &chains,
                                               const QList<ComponentParamsData> &params, const QString &sExecutionId)
{
    // The return comes before the depth is raised, so the count stays balanced. The entries of
    // this level are dropped, while those of the levels above are still stored.
    if (m_producedDepth >= MaxDepth) {
        qWarning() << "Produced chains nested deeper than" << MaxDepth << "levels in execution" << executionId
                   << "are not read";
        return;
    }
    ++m_producedDepth;

    QList<AnsweredChainData> answeredChains;
    QList<AnsweredQuestionData> answeredQuestions;
    QList<AnsweredComponentData> answers;
    QList<SelectedChainData> selectedChains;
    for (const ServerSelectedChainData &entry : entries) {
        for (const ServerSelectedQuestionData &question : entry.questions) {
            for (const ServerSelectedComponentData &entryComponent : question.components) {
                // The question is compared as well as the component id, so an entry listed under
                // the wrong question finds nothing and is skipped.
                const ComponentData *component =
                    firstOf(components, [&entryComponent, &question](const ComponentData &c) {
                        return c.id == entryComponent.id && c.questionId == question.id;
                    });
                if (!component)
                    continue;
                AnsweredComponentData answer = generateAnsweredComponent(*component, entry.position, params);
                // The produced chain, execution and submission are set before the value is
                // applied: tracks, attachments and nested places are kept under a key made from
                // them.
                answer.chainId = entry.id;
                answer.executionId = executionId;
                answer.sExecutionId = sExecutionId;
                // Removes the produced chain id that answerOf() may have taken from the params, so
                // that what is there afterwards comes from applying the server's value.
                answer.numericAnswer = boost::none;
                answer.answerStatus = entryComponent.answerStatus;
                answer.maxDurationMSec = std::numeric_limits<qint32>::max();
                // As a chain's answer; its uuid also names the instance it belongs to, on both copies.
                takeServerStamps(answer, entryComponent);
                applyServerValue(answer, entryComponent.rawAnswer);
                // A manager still without a number after its value was read gets -1 instead of
                // staying unset.
                if (answer.componentType.value() == ComponentType::ChainManager && !answer.numericAnswer)
                    answer.numericAnswer = -1;
                else if (answer.componentType.value() == ComponentType::ListSingleChoice)
                    applySubChainColours(answer, params, chains);
                answers.append(answer);
            }
            answeredQuestions.append(AnsweredQuestionData(question.id, entry.id, entry.position, executionId,
                                                          question.title, QString(), false, 0, sExecutionId));
        }

        SelectedChainData selected = toSelectedChainData(entry);
        selected.executionId = executionId;
        selected.sExecutionId = sExecutionId;
        selectedChains.append(selected);

        // An entry whose chain is unknown keeps its selected entry, questions and answers; just
        // the answered chain is left out, as view type, colour and shuffle type come from the
        // chain.
        const ChainData *chain = firstOf(chains, [&entry](const ChainData &c) { return c.id == entry.id; });
        if (!chain) {
            qDebug() << "chain == chains.cend()" << entry.name;
            continue;
        }
        answeredChains.append(AnsweredChainData(chain->id, entry.position, entry.position, executionId,
                                                entry.name.isEmpty() ? chain->name : entry.name, chain->viewType,
                                                chain->color, chain->shuffleType.value(), sExecutionId));
    }
    // Nested calls have finished by now, so the rows of inner managers stand before those of the
    // manager that holds them.
    m_producedChains.selectedChains += selectedChains;
    m_producedChains.answers.chains += answeredChains;
    m_producedChains.answers.questions += answeredQuestions;
    m_producedChains.answers.components += answers;
    // Nested managers are stored together with the outermost one, in one write.
    if (--m_producedDepth == 0) {
        // The selected entries name the produced chains: they are kept with them, or neither is.
        SqlTransaction transaction;
        // The calls stop at the first failure, so the commit is reached when both writes succeeded
        // and not otherwise.
        if (!m_storage->saveSelectedChains(m_producedChains.selectedChains)
            || !m_storage->saveAnsweredChain(m_producedChains.answers.chains, m_producedChains.answers.questions,
                                             m_producedChains.answers.components)
            || !transaction.commit()) {
            qWarning() << "The produced chains of the chain managers were not stored";
            m_writesStored = false;
        }
        // Emptied after a failure too, so that rows which could not be stored are not written
        // again with the next manager's.
        m_producedChains = ProducedChains();
    }
}

// Colours a produced chain by the choice made in one of its single-choice components. Nothing
// changes without colour settings, or when the conditions give no colour.
void AnsweredChainsBuilder::applySubChainColours(AnsweredComponentData &answer,
                                                 const QList<ComponentParamsData> &params, QList<ChainData> &chains)
{
    const ComponentParamsData *own = firstOf(params, [&answer](const ComponentParamsData &p) {
        return p.componentId == answer.id && p.executionId == answer.executionId;
    });
    if (!own || !own->colorSettings)
        return;
    // The colour conditions work on m_state, so the answer's place and the stored answers in the
    // state are brought up to date before they are evaluated.
    m_state->setCurrentPosition(answer.chainId, answer.answeredPosition, answer.executionId);
    StoredAnswersMirror::refresh(m_storage, *m_state);

    QMap<int, QString> colours;
    const QList<QVariant> valueIds(answer.listAnswer.cbegin(), answer.listAnswer.cend());
    if (!m_conditionsChecker.colourSettings(*own->colorSettings, valueIds, colours) || colours.isEmpty())
        return;
    answer.subChainsColors = colours;
    for (ChainData &chain : chains) {
        // The map is ordered by key, so the chain takes the colour of the smallest key: from 4 red
        // and 2 blue it becomes blue.
        if (chain.id == answer.chainId && chain.executionId == answer.executionId)
            chain.color = colours.first();
    }
}

// Finds or adds one attachment row for each server file and returns the rows in the order of the
// files. A file whose row cannot be stored is left out, so the result may be shorter than the
// input.
QList<AttachmentItem> AnsweredChainsBuilder::addServerAttachments(const ComponentIdItem &key,
                                                                  const ComponentType &kind,
                                                                  const QList<QPair<int, QString>> &serverFiles)
{
    QList<AttachmentItem> result;
    for (const QPair<int, QString> &file : serverFiles) {
        // Read again for every file, so that a server file listed twice can find the row added at
        // its first turn.
        const QList<AttachmentItem> stored = m_storage->getFileAttachments(key.executionId);
        // The row whose file is on the phone: another row of the same server file (one whose file went after a
        // send) would show nothing, or have the file fetched a second time.
        if (const AttachmentItem *existing = ServerFileRows::rowOf(stored, file.first)) {
            result.append(*existing);
            continue;
        }
        AttachmentItem attachment(0, QString(), file.second, kind, file.first, key.executionId, true, false, true,
                                  key.componentId, AttachmentLocation(), 0, -1, key.sExecutionId);
        // The row is built with id 0 and gets its real id here. The caller puts that id into the
        // list answer, so a negative one, which means failure, must not get through.
        attachment.id = m_storage->addFileAttachment(attachment);
        // The next build, finding no row of this server file, adds it again.
        if (attachment.id < 0) {
            qWarning() << "Server file" << file.first << "of component" << key.componentId << "was not stored";
            continue;
        }
        result.append(attachment);
    }
    return result;
}
