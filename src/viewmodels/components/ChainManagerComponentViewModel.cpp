/*
 * Keeps the chains produced by one manager component and shows them to the page as filtered
 * groups. m_chains is the full list; m_groups and m_withoutGroup are copies rebuilt from it, and
 * page addresses (group, chain) point into those copies, so an address holds only until the next
 * rebuild. Adding and deleting go through the interactor first; the list it returns then replaces
 * the chains here and in the stored answer. Opening or stepping to a chain first stores what the
 * page shows and stops if that fails. Clearing builds temporary view models for each chain's
 * components and can recurse through nested managers.
 */
#include "ChainManagerComponentViewModel.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QDebug>
#include <QPair>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// Limits how many chains chainsBeingCleared() may hold at once, and so how deep
// clearProducedChain() can recurse.
const int maximumNesting = 64;

/** The produced chains (id, position) being cleared further up, so nested managers never loop. */
QList<QPair<int, int>> &chainsBeingCleared()
{
    // One list serves all managers: a nested manager is a separate object, so a member field could
    // not tell it what its callers are already clearing.
    static QList<QPair<int, int>> chains;
    return chains;
}

void sortByPosition(QList<ProducedChainItem> &chains)
{
    // The stable sort leaves chains that compare equal in the order they were handed over.
    std::stable_sort(chains.begin(), chains.end());
}

} // namespace

ChainManagerComponentViewModel::ChainManagerComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                               int producedChainId,
                                                               const QList<ProducedChainItem> &producedChains,
                                                               TaskProgressInteractor *interactor,
                                                               TaskStateManager *taskStateManager,
                                                               ComponentsViewModel *componentsViewModel)
    : BaseComponentViewModel(item, path, interactor, taskStateManager, componentsViewModel)
    , m_progressInteractor(interactor)
    , m_stateManager(taskStateManager)
    , m_chains(producedChains)
    , m_producedChainId(producedChainId)
{
    // Sorting comes before grouping because rebuildGroups() appends in m_chains order, which gives
    // each group the same order. No filter is set yet, so applyFilters() and its signal are not
    // needed.
    sortByPosition(m_chains);
    rebuildGroups();
    setObjectName(QStringLiteral("ChainManagerComponentViewModel"));
}

// Copies the lists as filtered at this moment along with the current indexes, so stepping in the
// copy follows what the page showed. The cached last question is not copied; the copy reads it
// again on first use.
ChainManagerComponentViewModel::ChainManagerComponentViewModel(const ChainManagerComponentViewModel *other)
    : BaseComponentViewModel(other->m_componentItem, other->m_questionPath, other->m_progressInteractor,
                             other->m_stateManager, other->m_componentsViewModel)
    , m_progressInteractor(other->m_progressInteractor)
    , m_stateManager(other->m_stateManager)
    , m_chains(other->m_chains)
    , m_groups(other->m_groups)
    , m_withoutGroup(other->m_withoutGroup)
    , m_stateFilters(other->m_stateFilters)
    , m_producedChainId(other->m_producedChainId)
    , m_groupIndex(other->m_groupIndex)
    , m_chainIndex(other->m_chainIndex)
    , m_searchString(other->m_searchString)
{
}

BaseComponentViewModel *ChainManagerComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                               const ComponentViewModelServices &services)
{
    // The cast gives null for a missing answer or one of another type; the manager then starts
    // with template chain -1 and no chains.
    const auto *answer = dynamic_cast<const ChainManagerAnswer *>(item.answer.data());
    return new ChainManagerComponentViewModel(item, path, answer ? answer->producedChainId : -1,
                                              answer ? answer->producedChains : QList<ProducedChainItem>(),
                                              services.taskProgressInteractor, services.taskStateManager,
                                              services.componentsViewModel);
}

QString ChainManagerComponentViewModel::getGroupTitle(int groupIndex) const
{
    if (groupIndex < 0 || groupIndex >= m_groups.size()) {
        qWarning() << "No chain group" << groupIndex;
        return QString();
    }
    // keys() runs in ascending key order, the same order that cbegin() + groupIndex walks
    // elsewhere, so one group index means the same group in both.
    return m_groups.keys().at(groupIndex);
}

int ChainManagerComponentViewModel::chainsInGroupSize(int groupIndex) const
{
    if (groupIndex < 0 || groupIndex >= m_groups.size()) {
        qWarning() << "No chain group" << groupIndex;
        return 0;
    }
    return (m_groups.cbegin() + groupIndex).value().size();
}

QString ChainManagerComponentViewModel::chainLabel(int groupIndex, int chainIndex) const
{
    ProducedChainItem item;
    return chainAt(groupIndex, chainIndex, &item) ? item.description() : QString();
}

QString ChainManagerComponentViewModel::chainColor(int groupIndex, int chainIndex) const
{
    ProducedChainItem item;
    return chainAt(groupIndex, chainIndex, &item) ? item.color : QString();
}

QString ChainManagerComponentViewModel::stateIcon(int index) const
{
    // This index counts through the stored answer's whole list, not through a filtered group, so
    // search text and state filters do not shift it. stateBackgroundColor() counts the same way.
    const ChainManagerAnswer *answer = chainManagerAnswer();
    if (!answer || index < 0 || index >= answer->producedChains.size())
        return QString();
    return answer->producedChains.at(index).imageCode;
}

QString ChainManagerComponentViewModel::stateBackgroundColor(int index) const
{
    const ChainManagerAnswer *answer = chainManagerAnswer();
    if (!answer || index < 0 || index >= answer->producedChains.size())
        return QString();
    return answer->producedChains.at(index).color;
}

int ChainManagerComponentViewModel::chainStateTotal(int groupIndex, int chainIndex) const
{
    return chainState(groupIndex, chainIndex).totalCount;
}

int ChainManagerComponentViewModel::chainStateDone(int groupIndex, int chainIndex) const
{
    return chainState(groupIndex, chainIndex).doneCount;
}

int ChainManagerComponentViewModel::chainStateRequired(int groupIndex, int chainIndex) const
{
    return chainState(groupIndex, chainIndex).requiredCount;
}

int ChainManagerComponentViewModel::chainStateRequiredDoneCount(int groupIndex, int chainIndex) const
{
    return chainState(groupIndex, chainIndex).requiredDoneCount;
}

QString ChainManagerComponentViewModel::chainCounter() const
{
    const VertexState state = componentState();
    // With nothing required there is no counter at all, rather than " 0/0". Otherwise the text
    // starts with a space: 2 done of 5 required gives " 2/5".
    if (state.requiredCount == 0)
        return QString();
    return QStringLiteral(" %1/%2").arg(state.requiredDoneCount).arg(state.requiredCount);
}

void ChainManagerComponentViewModel::setSearchString(const QString &searchText)
{
    m_searchString = searchText;
    applyFilters();
}

void ChainManagerComponentViewModel::updateFilter(const QString &filter)
{
    // Works as a toggle: passing "new" twice leaves the filters as they were. Several words widen
    // the result, since a chain stays when its state matches one of them.
    if (!m_stateFilters.contains(filter))
        m_stateFilters.append(filter);
    else
        m_stateFilters.removeOne(filter);
    applyFilters();
}

void ChainManagerComponentViewModel::resetFilters()
{
    m_stateFilters.clear();
    applyFilters();
}

bool ChainManagerComponentViewModel::isRequired() const
{
    // Once it has produced chains, the manager counts as required even if its own record does not
    // say so.
    return BaseComponentViewModel::isRequired() || !m_chains.isEmpty();
}

void ChainManagerComponentViewModel::rebuildGroups()
{
    m_groups.clear();
    m_withoutGroup.clear();
    for (const ProducedChainItem &item : qAsConst(m_chains)) {
        if (item.groupBys.isEmpty()) {
            m_withoutGroup.append(item);
            continue;
        }
        // Only the first group-by decides the group. Prefix "Floor ", value "2" and an empty
        // postfix give the key "Floor 2", and chains whose joined text is equal share a group. The
        // map sorts keys as text, so "Floor 10" comes before "Floor 2".
        const ProducedChainGroupBy &first = item.groupBys.first();
        m_groups[first.prefix + first.value + first.postfix].append(item);
    }
}

void ChainManagerComponentViewModel::applyFilters()
{
    // Starts again from the full list, so chains hidden by an earlier, narrower filter come back
    // when it is loosened.
    rebuildGroups();
    if (!m_searchString.isEmpty()) {
        const auto hidden = [this](const ProducedChainItem &item) {
            return !item.description().contains(m_searchString, Qt::CaseInsensitive);
        };
        // Groups that lose all their chains stay in the map with size 0. Group indexes therefore
        // do not shift while filtering, which the state pass below relies on.
        for (auto group = m_groups.begin(); group != m_groups.end(); ++group)
            group.value().erase(std::remove_if(group.value().begin(), group.value().end(), hidden),
                                group.value().end());
        m_withoutGroup.erase(std::remove_if(m_withoutGroup.begin(), m_withoutGroup.end(), hidden),
                             m_withoutGroup.end());
    }
    if (!m_stateFilters.isEmpty()) {
        int groupIndex = 0;
        for (auto group = m_groups.begin(); group != m_groups.end(); ++group, ++groupIndex) {
            // chainStateName() looks the chain up in the very list being trimmed, so index must
            // match its current place. After a removal the next chain slides into the same index:
            // with A, B, C and A removed at 0, B is tested at 0 next. Only a kept chain advances
            // the index.
            for (int index = 0; index < group.value().size();) {
                if (m_stateFilters.contains(chainStateName(groupIndex, index)))
                    ++index;
                else
                    group.value().removeAt(index);
            }
        }
        for (int index = 0; index < m_withoutGroup.size();) {
            if (m_stateFilters.contains(chainStateName(-1, index)))
                ++index;
            else
                m_withoutGroup.removeAt(index);
        }
    }
    emit elementsChanged();
}

bool ChainManagerComponentViewModel::chainAt(int groupIndex, int chainIndex, ProducedChainItem *item) const
{
    // Group -1 selects the chains without group. On failure *item is left untouched, so callers
    // must check the result before using it.
    if (groupIndex == -1) {
        if (chainIndex >= 0 && chainIndex < m_withoutGroup.size()) {
            *item = m_withoutGroup.at(chainIndex);
            return true;
        }
    } else if (hasChainInGroup(groupIndex, chainIndex)) {
        *item = (m_groups.cbegin() + groupIndex).value().at(chainIndex);
        return true;
    }
    qWarning() << "No produced chain at" << groupIndex << chainIndex;
    return false;
}

bool ChainManagerComponentViewModel::hasChainInGroup(int groupIndex, int chainIndex) const
{
    // Gives no warning, unlike chainAt(), because canGoNext() and canGoBack() use it to probe one
    // step past the ends.
    if (groupIndex < 0 || groupIndex >= m_groups.size())
        return false;
    return chainIndex >= 0 && chainIndex < (m_groups.cbegin() + groupIndex).value().size();
}

VertexState ChainManagerComponentViewModel::chainState(int groupIndex, int chainIndex) const
{
    ProducedChainItem item;
    if (!chainAt(groupIndex, chainIndex, &item))
        return VertexState();
    const int executionId = m_componentItem.key.executionId;
    const boost::optional<QuestionData> &question = lastChainQuestion();
    if (!question)
        return VertexState();
    // The path names the execution, the template chain at this chain's position, and that chain's
    // last question at the same position. Produced chains share the template's chain id and
    // question ids here; answeredPosition alone tells them apart.
    const QuestionPath path(VertexKey(executionId, 0), VertexKey(m_producedChainId, item.answeredPosition),
                            VertexKey(question->id, item.answeredPosition));
    return m_stateManager->questionState(path);
}

const boost::optional<QuestionData> &ChainManagerComponentViewModel::lastChainQuestion() const
{
    // The outer optional says whether storage was asked, the inner one whether a question was
    // found. A "none found" result is cached too, so a template chain without questions is not
    // looked up again for each row.
    if (!m_lastChainQuestion)
        m_lastChainQuestion = m_progressInteractor->lastChainQuestion(m_componentItem.key.executionId,
                                                                     m_producedChainId);
    return *m_lastChainQuestion;
}

void ChainManagerComponentViewModel::takeComponentItem(const ComponentItem &item)
{
    // Dropped before the base call, so a chain state read during that call is not served the
    // question cached for the previous record.
    m_lastChainQuestion = boost::none;
    BaseComponentViewModel::takeComponentItem(item);
}

QString ChainManagerComponentViewModel::chainStateName(int groupIndex, int chainIndex) const
{
    // These words are what m_stateFilters is matched against, so changing one also changes what
    // the page must pass to updateFilter(). For example, 0 of 5 is "new", 2 of 5 "inProgress" and
    // 5 of 5 "done"; a total of 0 is "readOnly" whatever the done count. "unknown" is reached only
    // with a negative done count.
    const int done = chainStateDone(groupIndex, chainIndex);
    const int total = chainStateTotal(groupIndex, chainIndex);
    if (total == 0)
        return QStringLiteral("readOnly");
    if (done != total && done > 0)
        return QStringLiteral("inProgress");
    if (done == 0)
        return QStringLiteral("new");
    if (done == total && done > 0)
        return QStringLiteral("done");
    return QStringLiteral("unknown");
}

ChainManagerAnswer *ChainManagerComponentViewModel::chainManagerAnswer() const
{
    // The type id check is what permits the static_cast below. The pointer still belongs to
    // m_componentItem.answer, and writing through it changes the record's answer object, so do not
    // keep it past a change of record.
    if (!m_componentItem.answer || m_componentItem.answer->typeId() != Answer::ChainManager)
        return nullptr;
    return static_cast<ChainManagerAnswer *>(m_componentItem.answer.data());
}

void ChainManagerComponentViewModel::setProducedChains(const QList<ProducedChainItem> &list)
{
    m_chains = list;
    // The cached question lasts only as long as the list it was read for; the next state request
    // reads it again.
    m_lastChainQuestion = boost::none;
    ChainManagerAnswer *answer = chainManagerAnswer();
    if (!answer)
        return;
    // The answer object gets the new list before the state is set and the signals go out, so a
    // slot that calls stateIcon() already sees the new chains.
    answer->producedChains = list;
    m_stateManager->setComponentState(m_questionPath, m_componentItem.key.componentId,
                                      m_componentItem.key.answeredPosition,
                                      std::make_pair(AnsweredState::None, isReadOnlyLiveData()));
    emit chainSizeChanged();
    emit groupsSizeChanged();
    emit withoutGroupChanged();
    emit stateChanged();
    // Comes last because it rebuilds the groups from the new list with the current filters and
    // then emits elementsChanged().
    applyFilters();
}

void ChainManagerComponentViewModel::setGroupAndChainIndexes(int groupIndex, int chainIndex)
{
    // Stored unchecked; canGoNext(), canGoBack() and chainAt() test the range when the indexes are
    // used. The pair (-1, -1) means no current chain.
    m_groupIndex = groupIndex;
    m_chainIndex = chainIndex;
}

bool ChainManagerComponentViewModel::storeBeforeLeaving()
{
    // Opening a chain takes the fields on screen away: what they show is stored first, or the page stays. The
    // stores' patch may delete this view model (a condition that hides the manager): the road ends then too.
    QPointer<ChainManagerComponentViewModel> self(this);
    // The pointer is tested after the call, since && evaluates left to right. On false this object
    // may already be gone, so callers must return without touching a member.
    return m_componentsViewModel->storeBeforeLeaving() && self;
}

void ChainManagerComponentViewModel::onChainClicked(int groupIndex, int chainIndex)
{
    if (!storeBeforeLeaving())
        return;
    // The chain is looked up after the store, in the lists as they stand then, and copied out of
    // them before it is opened.
    ProducedChainItem item;
    if (chainAt(groupIndex, chainIndex, &item))
        openChain(item);
}

void ChainManagerComponentViewModel::openChain(const ProducedChainItem &item)
{
    m_componentsViewModel->goToChain(m_componentItem.key.executionId, m_producedChainId, item.answeredPosition,
                                     m_producedChainId);
}

bool ChainManagerComponentViewModel::canGoNext() const
{
    // In a group of 3, index 1 can step to 2 but index 2 cannot step to 3. Without a group the
    // current index must also be at least 0; otherwise the "no current chain" value -1 would step
    // to 0.
    if (m_groupIndex != -1)
        return hasChainInGroup(m_groupIndex, m_chainIndex + 1);
    return m_chainIndex >= 0 && m_chainIndex + 1 < m_withoutGroup.size();
}

bool ChainManagerComponentViewModel::canGoBack() const
{
    // Index 0 has nothing before it. The upper bound matters when filters have shortened the list
    // below the remembered index.
    if (m_groupIndex == -1)
        return m_chainIndex > 0 && m_chainIndex < m_withoutGroup.size();
    return hasChainInGroup(m_groupIndex, m_chainIndex - 1);
}

void ChainManagerComponentViewModel::onGoNext()
{
    // Stored before the index moves, so a refused store leaves the current position unchanged.
    if (!storeBeforeLeaving())
        return;
    // At the last chain the index stays and the same chain is opened again. With (-1, -1) nothing
    // can be stepped to, and chainAt() ends the call with a warning.
    if (canGoNext())
        ++m_chainIndex;
    onChainClicked(m_groupIndex, m_chainIndex);
}

void ChainManagerComponentViewModel::onGoBack()
{
    if (!storeBeforeLeaving())
        return;
    if (canGoBack())
        --m_chainIndex;
    onChainClicked(m_groupIndex, m_chainIndex);
}

void ChainManagerComponentViewModel::onClickedAdd()
{
    // Before anything is added: a chain added and not opened would be one the inspector did not see come.
    if (!storeBeforeLeaving())
        return;
    const ComponentIdItem &key = m_componentItem.key;
    // This path leads to the manager's own question, in its own chain; the template chain to copy
    // is passed separately as m_producedChainId.
    const QuestionPath path(VertexKey(key.executionId, 0), VertexKey(key.chainId, key.answeredPosition),
                            VertexKey(key.questionId, key.answeredPosition));
    const boost::optional<QList<ProducedChainItem>> added =
        m_progressInteractor->addChainManagerChain(path, key, m_producedChainId);
    if (!added) {
        // Nothing was stored: the chains shown stay, and the page is told.
        qWarning() << "No produced chain was added: nothing to open";
        reportNotSaved();
        return;
    }
    const QList<ProducedChainItem> &list = *added;
    setProducedChains(list);
    m_chains = list;
    // Sorted so that last() below is the added chain, whatever order the returned list has. last()
    // needs a non-empty list, so a successful add must return at least the chain it added.
    sortByPosition(m_chains);
    // The new chain has the highest position; look for it where the filters put it, if anywhere.
    const ProducedChainItem newest = m_chains.last();
    const auto isNewest = [&newest](const ProducedChainItem &item) {
        return item.answeredPosition == newest.answeredPosition && item.chainId == newest.chainId;
    };
    int groupIndex = -1;
    int chainIndex = -1;
    // The search runs over the filtered lists because the stored indexes must match what the page
    // can step through. Position and chain id together identify the chain.
    const auto found = std::find_if(m_withoutGroup.cbegin(), m_withoutGroup.cend(), isNewest);
    if (found != m_withoutGroup.cend()) {
        chainIndex = int(found - m_withoutGroup.cbegin());
    } else {
        int index = 0;
        // index counts groups in step with the iterator, and the loop ends as soon as chainIndex
        // is set. A match in the second group at its third place gives (1, 2).
        for (auto group = m_groups.cbegin(); group != m_groups.cend() && chainIndex == -1; ++group, ++index) {
            const auto inGroup = std::find_if(group.value().cbegin(), group.value().cend(), isNewest);
            if (inGroup != group.value().cend()) {
                groupIndex = index;
                chainIndex = int(inGroup - group.value().cbegin());
            }
        }
    }
    // A filter may hide the new chain: it is opened by position, with nowhere to step to.
    m_groupIndex = groupIndex;
    m_chainIndex = chainIndex;
    // The indexes must be set before this call: a snapshot taken from this manager copies them as
    // its starting point.
    m_componentsViewModel->setActiveChainManager(this);
    openChain(newest);
}

void ChainManagerComponentViewModel::onClickedDelete(int groupIndex, int chainIndex)
{
    // A copy rather than a reference: the lists are replaced below, and the last warning still
    // needs the chain id when this object may be gone.
    ProducedChainItem item;
    if (!chainAt(groupIndex, chainIndex, &item))
        return;
    const boost::optional<QList<ProducedChainItem>> left =
        m_progressInteractor->removeProducedChain(m_componentItem.key, item);
    if (!left) {
        // The chain and its answers are still stored: the page keeps showing them, and is told.
        reportNotSaved();
        return;
    }
    setProducedChains(*left);
    // The removed chain's answers are gone from what conditions read, here and in other chains: they are followed
    // as after a save. Copies: the list's patch deletes this object when that hides the manager.
    ComponentsViewModel *list = m_componentsViewModel;
    const ComponentIdItem key = m_componentItem.key;
    // A result that was not stored is told to the page by the call itself.
    if (!list->onComponentSaved(key))
        qWarning() << "What the removal of produced chain" << item.chainId << "decides was not stored";
    // Uses only the local copies, like the call before it; no member may be read from there on.
    list->rebuildTaskGraphAfterPatch(key);
}

void ChainManagerComponentViewModel::updateChainAnswers()
{
    const QList<ProducedChainItem> list = m_progressInteractor->getProducedChains(m_componentItem.key);
    m_chains = list;
    m_lastChainQuestion = boost::none;
    ChainManagerAnswer *answer = chainManagerAnswer();
    // Without a chain-manager answer only m_chains is updated; the groups stay as they were and no
    // signal is emitted here.
    if (!answer)
        return;
    answer->producedChains = list;
    m_componentsViewModel->refreshComponentModels();
    applyFilters();
}

bool ChainManagerComponentViewModel::clearComponentItem()
{
    bool cleared = true;
    // Walks the full list, so chains hidden by search or state filters are emptied too. It stops
    // at the first failure; chains cleared before that stay cleared.
    for (ProducedChainItem &item : m_chains) {
        if (!clearProducedChain(item)) {
            qWarning() << "Produced chain" << item.chainId << item.answeredPosition << "was not cleared";
            cleared = false;
            break;
        }
        item.clearSubtitles();
    }
    if (!cleared) {
        // The page has been told; the chains show what storage still holds.
        updateChainAnswers();
        // updateChainAnswers() returns before its own signal when there is no chain-manager
        // answer, so the page is told here in either case.
        emit elementsChanged();
        return false;
    }
    // The filtered lists hold their own copies of the chains, so clearing the subtitles in
    // m_chains does not reach them.
    for (ProducedChainItem &item : m_withoutGroup)
        item.clearSubtitles();
    for (auto group = m_groups.begin(); group != m_groups.end(); ++group) {
        for (ProducedChainItem &item : group.value())
            item.clearSubtitles();
    }
    emit elementsChanged();
    return true;
}

bool ChainManagerComponentViewModel::clearProducedChain(const ProducedChainItem &item)
{
    QList<QPair<int, int>> &clearing = chainsBeingCleared();
    const QPair<int, int> chain(item.chainId, item.answeredPosition);
    // Happens when a chain contains a manager that lists a chain still being cleared further up,
    // such as (7, 2) reached again from inside (7, 2). Returning true lets the outer clear carry
    // on and finish that chain itself.
    if (clearing.contains(chain)) {
        qWarning() << "Produced chain" << item.chainId << item.answeredPosition
                   << "is already being cleared: it is skipped";
        return true;
    }
    // With 64 chains in progress the next one is left as it is, and true is returned so that the
    // levels above are not reported as failed.
    if (clearing.size() >= maximumNesting) {
        qWarning() << "Chain managers nest deeper than" << maximumNesting << "levels: chain" << item.chainId
                   << item.answeredPosition << "is not cleared";
        return true;
    }
    // Each return after this line must take the entry out again; one left behind would make later
    // clears skip this chain as already in progress.
    clearing.append(chain);
    for (const QuestionData &question : m_progressInteractor->getQuestions(item.executionId, item.chainId)) {
        // The view models exist only to run their own clearing and are destroyed after each
        // question. One of them can be another chain manager, whose clearComponentItem() leads
        // back into this method.
        ComponentsViewModel::CreatedViewModels viewModels = m_componentsViewModel->createComponentViewModels(
            m_progressInteractor->getQuestionComponentItems(item.executionId, item.chainId, item.answeredPosition,
                                                            question.id));
        for (const std::unique_ptr<BaseComponentViewModel> &viewModel : viewModels) {
            if (!viewModel->isReadOnlyLiveData() && !viewModel->clearComponentItem()) {
                clearing.removeOne(chain);
                return false;
            }
        }
    }
    // The chain's stored colour is reset only after its editable components were all cleared; a
    // failure returns earlier and leaves the colour alone.
    m_progressInteractor->updateAnsweredChainColor(item.chainId, item.answeredPosition, item.executionId,
                                                   QString());
    clearing.removeOne(chain);
    return true;
}

bool ChainManagerComponentViewModel::calculateChainSize(int executionId, int *total, int *done, bool *lastChainDone,
                                                        const QString &sExecutionId)
{
    // Reloads first, so the counts come from storage and not from the list last shown.
    updateChainAnswers();
    // One matching id is enough; the manager is passed over only when both the local and the
    // server execution id differ, and then total and done are left unchanged.
    if (executionId != m_componentItem.key.executionId && sExecutionId != m_componentItem.key.sExecutionId)
        return false;
    *total += m_chains.size();
    if (*total < 1)
        return false;
    *done += doneChainsCount(lastChainDone);
    return true;
}

int ChainManagerComponentViewModel::doneChainsCount(bool *lastChainDone) const
{
    *lastChainDone = false;
    // A chain is done when it has at least two labels and the last one has a value. The flag is
    // overwritten on each pass, so it ends up describing the last chain of m_chains: done, open,
    // done gives 2 and true; done, done, open gives 2 and false. Without chains it stays false.
    int count = 0;
    for (const ProducedChainItem &item : m_chains) {
        *lastChainDone = item.labels.size() >= 2 && !item.labels.last().value.isEmpty();
        if (*lastChainDone)
            ++count;
    }
    return count;
}
