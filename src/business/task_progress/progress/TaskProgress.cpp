#include "TaskProgress.h"

#include "business/task_progress/progress/StoredAnswersMirror.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/StoredAnswersRevision.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>

#include <algorithm>
#include <type_traits>

namespace {

template<typename Item>
void sortByPosition(QList<Item> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &left, const Item &right) { return left.position < right.position; });
}

} // namespace

TaskProgress::TaskProgress(LocalStorage *storage, TaskStateManager *taskStateManager)
    : m_storage(storage)
    , m_taskStateManager(taskStateManager)
    , m_builder(new AnsweredChainsBuilder(storage, taskStateManager, QSharedPointer<TaskProgressState>()))
    , m_checker(new ConditionsChecker(storage, 0, QString(), QSharedPointer<TaskProgressState>()))
    , m_requestWriter(storage)
{
}

TaskProgress::~TaskProgress() = default;

void TaskProgress::open(int executionId, const QString &sExecutionId)
{
    m_state.reset(new TaskProgressState);
    m_builder.reset(new AnsweredChainsBuilder(m_storage, m_taskStateManager, m_state));
    m_checker.reset(new ConditionsChecker(m_storage, executionId, sExecutionId, m_state));
    m_componentItems.clear();
    m_questionComponents.clear();
    m_loadedQuestion = boost::none;
}

bool TaskProgress::storeBuilt(const AnsweredExecutionData &built)
{
    // Storage keeps the components it already holds as they are: only the new ones need writing.
    AnsweredExecutionData written = built;
    written.components = StoredAnswersMirror::notStored(*m_state, built.components);
    // What a build derives from what the server holds is no work of the inspector's.
    const int executionId = m_state->m_currentExecutionId.value_or(-1);
    const UnsentExecutions::Standing before = UnsentExecutions::standingOf(executionId);
    const quint64 revision = storedAnswersRevision();
    // The same chains and questions as the last build wrote, with nothing written to their tables since
    // and no new component: writing them again would leave storage exactly as it is, and cost a disk sync.
    const bool alreadyStored = written.components.isEmpty() && m_writtenChains
        && m_writtenChains->revision == storedChainsRevision() && m_writtenChains->chains == written.chains
        && m_writtenChains->questions == written.questions;
    if (!alreadyStored) {
        m_writtenChains = boost::none;
        if (!m_storage->saveAnsweredChain(written.chains, written.questions, written.components)) {
            // Nothing of the batch stayed; the copy is read again if any row was written before the failure.
            qWarning() << "The answered chains of execution" << m_state->m_currentExecutionId.value_or(-1)
                       << "were not stored";
            return false;
        }
        m_writtenChains = WrittenChains{written.chains, written.questions, storedChainsRevision()};
    }
    StoredAnswersMirror::builtStored(*m_state, written, revision);
    // The build itself stores the chains that chain managers produced from the server's values.
    if (!m_builder->writesStored()) {
        qWarning() << "The produced chains of execution" << m_state->m_currentExecutionId.value_or(-1)
                   << "were not stored";
        return false;
    }
    if (!UnsentExecutions::keepTaken(executionId, before))
        qWarning() << "Execution" << executionId << "built from what the server holds is counted as unsent";
    return true;
}

bool TaskProgress::storeBuiltAndSettle(const AnsweredExecutionData &built)
{
    const bool stored = storeBuilt(built);
    return settleConditions() && stored;
}

bool TaskProgress::listsEveryShownQuestion() const
{
    const AnsweredExecutionData &built = m_state->builtAnswers;
    for (const AnsweredComponentData &row : m_state->storedAnswers.components) {
        if (!row.isVisible)
            continue;
        const auto sameInstance = [&row](const auto &item) {
            return item.id == (std::is_same<std::decay_t<decltype(item)>, AnsweredChainData>::value ? row.chainId
                                                                                                   : row.questionId)
                && item.answeredPosition == row.answeredPosition;
        };
        const bool chainBuilt = std::any_of(built.chains.cbegin(), built.chains.cend(), sameInstance);
        const bool listed = std::any_of(built.questions.cbegin(), built.questions.cend(),
                                        [&](const AnsweredQuestionData &question) {
                                            return sameInstance(question) && question.chainId == row.chainId;
                                        });
        if (chainBuilt && !listed)
            return false;
    }
    return true;
}

bool TaskProgress::settleConditions(bool *changed)
{
    if (changed)
        *changed = false;
    if (!hasExecution())
        return true;
    bool stored = true;
    // A build lists a question by what its stored rows say; the rows say what the conditions decide only once
    // they are checked. A check that changed a row may open a link to a chain not built yet: built, its rows
    // are checked in turn.
    const int bound = componentConditions().size() + 1;
    for (int round = 0; round < bound; ++round) {
        const ConditionsOutcome outcome = m_checker->refreshExecution();
        stored = stored && outcome.stored;
        if ((!outcome.changed && listsEveryShownQuestion()) || !outcome.stored)
            break;
        if (changed)
            *changed = true;
        const AnsweredExecutionData current = m_state->storedAnswers;
        stored = storeBuilt(m_builder->rebuild(current)) && stored;
    }
    return stored;
}

bool TaskProgress::buildFirstAnsweredChains(int executionId)
{
    qInfo() << "buildFirstAnsweredChains with executionId =" << executionId;
    open(executionId, QString());
    const ReserveData reserve = m_storage->loadReserveData(executionId);
    const AnsweredExecutionData stored = m_storage->getExecutionAnswers(executionId);
    // No event loop between the read of the stored answers and the write built from them: a reply, a camera
    // shot or a sign-out handled in between would write rows that this build, made from the earlier read,
    // then overwrites. The build itself writes the chains that chain managers produced from the server's values:
    // those too derive from what the execution holds.
    return UnsentExecutions::writeDerived(
        executionId, [&] { return storeBuiltAndSettle(m_builder->build(executionId, reserve, stored)); });
}

bool TaskProgress::openExecution(int executionId, const QString &sExecutionId, int standardEntityId)
{
    open(executionId, sExecutionId);
    const VaskReserveData reserve = m_storage->getVaskReserveData(executionId, sExecutionId, standardEntityId);
    const AnsweredExecutionData stored = m_storage->getVaskExecutionAnswers(executionId, sExecutionId);
    // As buildFirstAnsweredChains: nothing runs between the read and the write, and none of it is the inspector's.
    return UnsentExecutions::writeDerived(
        executionId, [&] { return storeBuiltAndSettle(m_builder->buildVask(executionId, reserve, stored)); });
}

bool TaskProgress::hasExecution() const
{
    if (m_state && m_state->m_currentExecutionId)
        return true;
    qWarning() << "Empty m_currentExecutionId value";
    return false;
}

bool TaskProgress::rebuildAnsweredChains()
{
    if (!hasExecution())
        return false;
    refreshStoredAnswers();
    const AnsweredExecutionData stored = m_state->storedAnswers;
    // A save's own chain is checked by the list's patch that follows; the replay after it settles the rest.
    return storeBuilt(m_builder->rebuild(stored));
}

bool TaskProgress::currentExecutionId(int &executionId) const
{
    if (!hasExecution())
        return false;
    executionId = *m_state->m_currentExecutionId;
    return true;
}

ServerAnswersRequest TaskProgress::answeredChains()
{
    if (!hasExecution())
        return {};
    return m_requestWriter.requestChains(*m_state->m_currentExecutionId, m_state->builtAnswers.chains);
}

QList<ChainProgressItem> TaskProgress::answeredChainItems() const
{
    if (!hasExecution())
        return {};
    return groupAnsweredChains(m_state->builtAnswers.chains, m_state->builtAnswers.questions);
}

QList<ChainProgressItem> TaskProgress::groupAnsweredChains(const QList<AnsweredChainData> &chains,
                                                           const QList<AnsweredQuestionData> &questions) const
{
    QList<ChainProgressItem> items;
    items.reserve(chains.size());
    for (const AnsweredChainData &chain : chains) {
        ChainProgressItem item = ChainProgressItem::fromAnsweredChain(chain);
        for (const AnsweredQuestionData &question : questions) {
            if (question.chainId == chain.id && question.answeredPosition == chain.answeredPosition)
                item.questions.append(QuestionProgressItem::fromAnsweredQuestion(question));
        }
        sortByPosition(item.questions);
        items.append(item);
    }
    return items;
}

bool TaskProgress::vaskReserveData(VaskReserveData &reserve) const
{
    if (!m_state || !m_state->vaskReserveData) {
        qWarning() << "Empty vaskReserveData value";
        return false;
    }
    reserve = *m_state->vaskReserveData;
    return true;
}

bool TaskProgress::hasVaskReserveData() const
{
    return m_state && m_state->vaskReserveData;
}

QList<ComponentConditionData> TaskProgress::componentConditions() const
{
    if (!m_state)
        return {};
    return m_state->vaskReserveData ? m_state->vaskReserveData->componentConditions
                                    : m_state->reserveData.componentConditions;
}

ConditionsOutcome TaskProgress::checkComponentConditions(AnsweredComponentData &component,
                                                         const QList<ComponentConditionData> &conditions)
{
    if (!hasExecution())
        return {};
    return m_checker->checkComponent(component, conditions);
}

void TaskProgress::refreshStoredAnswers()
{
    StoredAnswersMirror::refresh(m_storage, *m_state);
}

bool TaskProgress::colourSettings(const QList<ServerConditionalSettingData> &settings,
                                  const QList<QVariant> &valueIds, QMap<int, QString> &colours)
{
    if (!hasExecution())
        return false;
    refreshStoredAnswers();
    return m_checker->colourSettings(settings, valueIds, colours);
}

void TaskProgress::setCurrentPosition(int chainId, int answeredPosition, boost::optional<int> executionId)
{
    if (!m_state) {
        qWarning() << "Empty m_currentExecutionId value";
        return;
    }
    m_state->setCurrentPosition(chainId, answeredPosition, executionId);
}

bool TaskProgress::refreshChainConditions(int chainId, int answeredPosition, bool *changed)
{
    if (!hasExecution())
        return true;
    const ConditionsOutcome outcome = m_checker->refreshChain(chainId, answeredPosition);
    if (changed)
        *changed = outcome.changed;
    return outcome.stored;
}

bool TaskProgress::loadQuestionComponents(int executionId, int chainId, int questionId, int answeredPosition,
                                          bool fromStoredAnswers, bool *changed)
{
    // Without an open execution there is nothing to load, and nothing that could not be stored.
    if (!hasExecution())
        return true;
    const bool stored = refreshChainConditions(chainId, answeredPosition, changed);
    loadComponents(executionId, chainId, questionId, answeredPosition, fromStoredAnswers);
    return stored;
}

bool TaskProgress::reloadQuestionComponents(const ComponentIdItem &key)
{
    return loadQuestionComponents(key.executionId, key.chainId, key.questionId, key.answeredPosition,
                           m_loadedFromStoredAnswers);
}

void TaskProgress::loadComponents(int executionId, int chainId, int questionId, int answeredPosition,
                                  bool fromStoredAnswers)
{
    m_loadedQuestion = LoadedQuestion{executionId, chainId, questionId, answeredPosition, fromStoredAnswers};
    if (fromStoredAnswers)
        loadStoredComponents(executionId, chainId, answeredPosition);
    else
        loadBuiltComponents(executionId, chainId, questionId, answeredPosition);
}

void TaskProgress::loadStoredComponents(int executionId, int chainId, int answeredPosition)
{
    m_loadedFromStoredAnswers = true;
    if (!hasExecution())
        return;
    QList<AnsweredComponentData> components = m_storage->getChainAnsweredComponents(executionId, chainId,
                                                                                     answeredPosition);
    sortByPosition(components);
    m_componentItems = m_storage->toComponentItems(components);
    m_questionComponents = components;
}

void TaskProgress::loadBuiltComponents(int executionId, int chainId, int questionId, int answeredPosition)
{
    m_loadedFromStoredAnswers = false;
    if (!hasExecution())
        return;
    QList<AnsweredComponentData> components;
    for (const AnsweredComponentData &component : qAsConst(m_state->builtAnswers.components)) {
        if (component.answeredPosition == answeredPosition && component.questionId == questionId)
            components.append(component);
    }
    sortByPosition(components);

    QList<ComponentItem> items;
    if (!components.isEmpty()) {
        items = m_storage->toComponentItems(
            storedQuestionAnswers(executionId, chainId, answeredPosition, components.first().questionId));
        if (items.isEmpty()) {
            qWarning().noquote() << QStringLiteral("There is no ComponentItem with executionId: %1,\n"
                                                   "answeredPosition: %2,\nchainId: %3,\ncomponent.id: %4")
                                        .arg(executionId)
                                        .arg(answeredPosition)
                                        .arg(chainId)
                                        .arg(components.first().id);
        }
    }
    m_componentItems = items;
    m_questionComponents = components;
}

QList<ComponentItem> TaskProgress::componentItems() const
{
    return m_componentItems;
}

QList<AnsweredComponentData> TaskProgress::questionComponents() const
{
    return m_questionComponents;
}

bool TaskProgress::isLoadedFromStoredAnswers() const
{
    return m_loadedFromStoredAnswers;
}

bool TaskProgress::saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    if (!hasExecution())
        return false;
    const quint64 revision = storedAnswersRevision();
    if (!m_storage->saveAnswer(key, answer))
        return false;
    if (storedAnswersRevision() == revision)
        return true;
    // The saved row, as storage now holds it, is what conditions read from now on: the copy of the
    // stored answers follows it, and so does the row built when the chains were last built.
    const QList<AnsweredComponentData> rows =
        m_storage->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    StoredAnswersMirror::replaced(*m_state, rows, revision);
    m_state->followStoredRows(rows);
    return true;
}

QList<AnsweredComponentData> TaskProgress::storedChainAnswers(int chainId, int answeredPosition)
{
    if (!hasExecution())
        return {};
    refreshStoredAnswers();
    QList<AnsweredComponentData> components;
    for (const AnsweredComponentData &component : qAsConst(m_state->storedAnswers.components)) {
        if (component.chainId == chainId && component.answeredPosition == answeredPosition)
            components.append(component);
    }
    return components;
}

QList<AnsweredComponentData> TaskProgress::storedQuestionAnswers(int executionId, int chainId, int answeredPosition,
                                                                int questionId)
{
    if (!holdsCurrentAnswers(executionId))
        return m_storage->getQuestionAnsweredComponents(executionId, chainId, answeredPosition, questionId);
    // The copy lists the rows as storage does; sorted stably, rows of one position keep that order too.
    QList<AnsweredComponentData> rows = m_state->storedQuestionRows(chainId, answeredPosition, questionId);
    sortByPosition(rows);
    return rows;
}

QList<AnsweredComponentData> TaskProgress::storedComponentAnswers(int executionId, int chainId,
                                                                 int answeredPosition, int componentId)
{
    const boost::optional<QList<AnsweredComponentData>> held =
        heldComponentAnswers(executionId, chainId, answeredPosition, componentId);
    return held ? *held : m_storage->getAnsweredComponent(executionId, chainId, answeredPosition, componentId);
}

boost::optional<QList<AnsweredComponentData>> TaskProgress::heldComponentAnswers(int executionId, int chainId,
                                                                                 int answeredPosition, int componentId)
{
    // Not worth reading the whole execution again for: a copy that is not current leaves the read to storage.
    if (!m_state || m_state->m_currentExecutionId != executionId || m_state->storedRevision != storedAnswersRevision())
        return boost::none;
    // One row or none is the same in any order; several are read in the order storage gives them.
    const QList<AnsweredComponentData> rows = m_state->storedComponentRows(chainId, answeredPosition, componentId);
    if (rows.size() > 1)
        return boost::none;
    return rows;
}

bool TaskProgress::holdsCurrentAnswers(int executionId)
{
    if (!m_state || m_state->m_currentExecutionId != executionId)
        return false;
    refreshStoredAnswers();
    return m_state->storedRevision == storedAnswersRevision();
}

void TaskProgress::prefillFromContent(const ComponentIdItem &key, QList<AnsweredComponentData> &components)
{
    // The open content may be another execution of the same check list: its values are not this one's.
    QList<PrefilledComponentData> prefilled;
    QList<ReadOnlyAnswerData> readOnly;
    const bool ownContent = m_state->m_currentExecutionId == key.executionId
        && (m_state->vaskReserveData ? m_state->vaskReserveData->sExecutionId == key.sExecutionId
                                     : key.sExecutionId.isEmpty());
    if (ownContent && m_state->vaskReserveData) {
        prefilled = m_state->vaskReserveData->prefilledComponents;
        readOnly = m_state->vaskReserveData->readOnlyAnswers;
    } else if (ownContent) {
        prefilled = m_state->reserveData.prefilledComponents;
        readOnly = m_state->reserveData.readOnlyAnswers;
    } else if (!key.sExecutionId.isEmpty()) {
        const VaskReserveData reserve = m_storage->getVaskReserveData(key.executionId, key.sExecutionId, -1);
        prefilled = reserve.prefilledComponents;
        readOnly = reserve.readOnlyAnswers;
    } else {
        const ReserveData reserve = m_storage->loadReserveData(key.executionId);
        prefilled = reserve.prefilledComponents;
        readOnly = reserve.readOnlyAnswers;
    }

    for (const PrefilledComponentData &value : prefilled) {
        for (AnsweredComponentData &component : components) {
            if (component.id == value.questionComponentId)
                m_builder->applyServerValue(component, QJsonValue(value.value));
        }
    }
    for (const ReadOnlyAnswerData &value : readOnly) {
        for (AnsweredComponentData &component : components) {
            if (component.id == value.componentId)
                m_builder->applyServerValue(component, QJsonValue(value.value.toString()));
        }
    }
}

boost::optional<QList<ProducedChainItem>> TaskProgress::addProducedChain(const ComponentIdItem &key, int chainId)
{
    if (!hasExecution())
        return boost::none;
    // The new chain, its started values and the manager's answer: all of it or nothing.
    SqlTransaction transaction;
    const int answeredPosition = m_storage->addProducedChain(key, chainId);
    if (answeredPosition < 0)
        return boost::none;
    const boost::optional<ComponentItem> item =
        m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item) {
        qWarning() << "Empty component.";
        return boost::none;
    }
    const QSharedPointer<ChainManagerAnswer> answer = item->answer.dynamicCast<ChainManagerAnswer>();
    if (!answer) {
        qWarning() << "Can not get answer.";
        return boost::none;
    }
    QList<AnsweredComponentData> components =
        m_storage->getChainAnsweredComponents(key.executionId, chainId, answeredPosition);
    m_builder->startWrites();
    prefillFromContent(key, components);
    if (!m_builder->writesStored() || !m_storage->saveAnsweredComponents(components)
        || !m_storage->saveAnswer(key, answer) || !transaction.commit()) {
        qWarning() << "The produced chain" << chainId << "of" << key << "was not stored with its values";
        return boost::none;
    }
    return answer->producedChains;
}

QList<ProducedChainItem> TaskProgress::sortedProducedChains(const ComponentIdItem &key, bool warn)
{
    const boost::optional<ComponentItem> item =
        m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item) {
        if (warn)
            qWarning() << "Empty component.";
        return {};
    }
    const QSharedPointer<ChainManagerAnswer> answer = item->answer.dynamicCast<ChainManagerAnswer>();
    if (!answer) {
        if (warn)
            qWarning() << "Can not get answer.";
        return {};
    }
    // The order is made again on every read and never stored from here: a read is no write of the inspector's, and
    // nothing reads the stored order (the answer is rebuilt by position, and so is the body of a send).
    std::sort(answer->producedChains.begin(), answer->producedChains.end());
    return answer->producedChains;
}

boost::optional<QList<ProducedChainItem>> TaskProgress::removeProducedChain(const ComponentIdItem &key,
                                                                           const ProducedChainItem &item,
                                                                           QStringList *releasedFiles)
{
    if (!hasExecution())
        return boost::none;
    if (!m_storage->removeProducedChain(key, item, releasedFiles)) {
        qWarning() << "Produced chain" << item.chainId << "was not removed";
        return boost::none;
    }
    return sortedProducedChains(key, false);
}

QList<ProducedChainItem> TaskProgress::producedChains(const ComponentIdItem &key)
{
    if (!hasExecution())
        return {};
    return sortedProducedChains(key, true);
}
