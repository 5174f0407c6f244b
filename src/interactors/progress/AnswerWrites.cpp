#include "AnswerWrites.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "interactors/progress/AnswersReplay.h"
#include "interactors/progress/CollectionQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>

#include <algorithm>
#include <utility>

AnswerWrites::AnswerWrites(TaskStateManager *taskStateManager, LocalStorage *storage, TaskProgress *taskProgress,
                           CollectionQueries *collections, AnswersReplay *replay)
    : m_taskStateManager(taskStateManager)
    , m_storage(storage)
    , m_taskProgress(taskProgress)
    , m_collections(collections)
    , m_replay(replay)
{
}

bool AnswerWrites::saveGeneratedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    SqlTransaction transaction;
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    const QList<int> documents = m_storage->namedDocumentIds(key);
    if (!storeValue(key, answer))
        return false;
    followSave(key, before, documents);
    return transaction.commit();
}

bool AnswerWrites::saveDerivedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    // Not followed as a save, and the execution's revision is again the one before: a newer copy on the server stays
    // joinable without this value, and a taken execution stays taken.
    SqlTransaction transaction;
    return UnsentExecutions::writeDerived(key.executionId, [this, &key, &answer] { return storeValue(key, answer); })
        && transaction.commit();
}

bool AnswerWrites::saveMadeValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    // Never followed as a save: over a newer copy on the server the copy's value goes over it when it is joined.
    SqlTransaction transaction;
    return UnsentExecutions::writeMade(key.executionId, [this, &key, &answer] { return storeValue(key, answer); })
        && transaction.commit();
}

void AnswerWrites::followSave(const ComponentIdItem &key, const boost::optional<qint64> &before,
                              const QList<int> &documentsBefore)
{
    // Saved over a content the server holds newer, the answer is the page's, kept when that copy is loaded again, and
    // the rendered documents it added or took out join that copy's by document.
    // Not followed, the execution only counts as written to otherwise: its Send sends the phone's answers whole.
    if (!before)
        return;
    const QList<int> documentsAfter = m_storage->namedDocumentIds(key);
    QList<int> removed;
    QList<int> added;
    for (const int id : documentsBefore) {
        if (!documentsAfter.contains(id))
            removed << id;
    }
    for (const int id : documentsAfter) {
        if (!documentsBefore.contains(id))
            added << id;
    }
    if (!NewerServerCopies::followFiles(key, *before, removed, added))
        qWarning() << "The answer of" << key << "is not kept apart from the content the server holds newer";
}

void AnswerWrites::followInstance(const NewerServerCopies::Instance &instance, const boost::optional<qint64> &before)
{
    // Added or removed over a content the server holds newer, the instance is added to or taken out of that copy when
    // it is loaded again. Not followed, its Send sends the phone's answers whole.
    if (before && !NewerServerCopies::followInstance(instance, *before))
        qWarning() << "The produced chain" << instance.chainId << instance.answeredPosition
                   << "is not kept apart from the content the server holds newer";
}

bool AnswerWrites::storeValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    const auto storedRow = [this, &key]() -> boost::optional<AnsweredComponentData> {
        const QList<AnsweredComponentData> rows = m_taskProgress->storedComponentAnswers(
            key.executionId, key.chainId, key.answeredPosition, key.componentId);
        return rows.isEmpty() ? boost::none : boost::make_optional(rows.last());
    };
    const boost::optional<AnsweredComponentData> before = storedRow();
    // The answer and the answers it empties are one write: a filtered answer is never left beside the new source.
    SqlTransaction transaction;
    if (!m_taskProgress->saveAnswer(key, answer))
        return false;
    const boost::optional<AnsweredComponentData> after = storedRow();
    if (after) {
        const boost::optional<QList<AnsweredComponentData>> emptied = m_collections->sourceChanged(before, *after);
        if (!emptied)
            return false;
        if (!followEmptied(*emptied).isEmpty())
            m_storedBesidesSave = true;
    }
    return transaction.commit();
}

bool AnswerWrites::saveAnswerAndRebuild(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    // The copies in memory follow a rollback: storage's revision grows, and they are read again.
    SqlTransaction transaction;
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    const QList<int> documents = m_storage->namedDocumentIds(key);
    if (!storeValue(key, answer))
        return false;
    if (!m_taskProgress->rebuildAnsweredChains()) {
        qWarning() << "The answered chains after component" << key << "were not stored: its answer is not kept";
        return false;
    }
    followSave(key, before, documents);
    return transaction.commit();
}

QList<ComponentIdItem> AnswerWrites::answersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                            const QList<AnsweredComponentData> &before)
{
    QList<ComponentIdItem> emptied;
    for (const ComponentIdItem &key : keys) {
        const QList<AnsweredComponentData> rows = m_taskProgress->storedComponentAnswers(
            key.executionId, key.chainId, key.answeredPosition, key.componentId);
        if (rows.isEmpty())
            continue;
        const auto was = std::find_if(before.cbegin(), before.cend(), [&key](const AnsweredComponentData &row) {
            return row.id == key.componentId && row.chainId == key.chainId
                && row.answeredPosition == key.answeredPosition && row.executionId == key.executionId;
        });
        const boost::optional<AnsweredComponentData> previous =
            was == before.cend() ? boost::none : boost::make_optional(*was);
        // The peer's answer is stored already; answers it should empty and could not stay as they are.
        const boost::optional<QList<AnsweredComponentData>> cleared = m_collections->sourceChanged(previous, rows.last());
        if (cleared)
            emptied += followEmptied(*cleared);
    }
    return emptied;
}

void AnswerWrites::followAnswersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                const QList<AnsweredComponentData> &before)
{
    const QList<ComponentIdItem> stored = keys + answersStoredElsewhere(keys, before);
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return;
    const auto own = std::find_if(stored.cbegin(), stored.cend(),
                                  [loaded](const ComponentIdItem &key) { return key.executionId == loaded; });
    if (own == stored.cend())
        return;
    if (!m_taskProgress->rebuildAnsweredChains())
        qWarning() << "The answered chains after answers stored elsewhere were not stored";
    rebuildTaskGraph(*own);
}

QList<ComponentIdItem> AnswerWrites::followEmptied(const QList<AnsweredComponentData> &rows)
{
    QList<ComponentIdItem> keys;
    for (const AnsweredComponentData &row : rows) {
        keys.append(ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId,
                                    row.sExecutionId));
        // An emptied answer is not done any more: its state in the graph says so, shown or not.
        followRow(row);
    }
    return keys;
}

void AnswerWrites::followRow(const AnsweredComponentData &row)
{
    const QSharedPointer<TaskProgressState> state = m_taskProgress->state();
    if (!state || state->m_currentExecutionId != row.executionId)
        return;
    const QuestionPath path(VertexKey(row.executionId, 0), VertexKey(row.chainId, row.answeredPosition),
                            VertexKey(row.questionId, row.answeredPosition));
    if (!m_taskStateManager->questionComponents(path).count(VertexKey(row.id, row.answeredPosition)))
        return;
    const bool readOnly = m_storage->getComponentPermissions(row.executionId, row.chainId, row.questionId, {row.id})
                              .value(row.id)
                              .isValid();
    m_taskStateManager->rebuildComponent(path, row.id, row.answeredPosition, readOnly);
}

void AnswerWrites::endWorkUnderWay(const ComponentIdItem &key)
{
    for (const AnsweredComponentData &row : m_taskProgress->storedComponentAnswers(
             key.executionId, key.chainId, key.answeredPosition, key.componentId))
        followRow(row);
}

void AnswerWrites::rebuildTaskGraph(const ComponentIdItem &key)
{
    m_storedBesidesSave = false;
    m_replay->rebuildTaskGraph(key);
}

bool AnswerWrites::rebuildTaskGraphAfterReload(const ComponentIdItem &key)
{
    const bool storedBesides = std::exchange(m_storedBesidesSave, false);
    return m_replay->rebuildTaskGraph(key, true) || storedBesides;
}

boost::optional<QList<ProducedChainItem>> AnswerWrites::addChainManagerChain(const QuestionPath &path,
                                                                             const ComponentIdItem &key,
                                                                             int chainId)
{
    SqlTransaction transaction;
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    const boost::optional<QList<ProducedChainItem>> chains = m_taskProgress->addProducedChain(key, chainId);
    if (!chains || chains->isEmpty()) {
        qCritical() << "chainManager's chain isn't created";
        return boost::none;
    }
    // The new chain is the one with the highest answered position, whatever order the answer keeps.
    const ProducedChainItem newest = *std::max_element(chains->cbegin(), chains->cend());
    NewerServerCopies::Instance added;
    added.manager = key;
    added.chainId = chainId;
    added.answeredPosition = newest.answeredPosition;
    added.added = true;
    followInstance(added, before);
    if (!transaction.commit())
        return boost::none;
    const QList<AnsweredComponentData> components = m_storage->getQuestionAnsweredComponents(
        path.task.first, path.chain.first, path.chain.second, path.question.first);
    const auto manager = std::find_if(components.cbegin(), components.cend(),
                                      [&key](const AnsweredComponentData &component) {
                                          return component.id == key.componentId;
                                      });
    if (manager == components.cend()) {
        qCritical() << "can not find chain manager";
        return chains;
    }
    m_taskStateManager->buildChainManagerChains(path, *manager, chainId, {newest.answeredPosition});
    return chains;
}

boost::optional<QList<ProducedChainItem>> AnswerWrites::removeProducedChain(const ComponentIdItem &key,
                                                                            const ProducedChainItem &chain,
                                                                            QStringList *releasedFiles)
{
    NewerServerCopies::Instance removed;
    removed.manager = key;
    removed.chainId = chain.chainId;
    removed.answeredPosition = chain.answeredPosition;
    // The uuids of its answers name the instance on the server's copy, wherever that copy places it.
    for (const AnsweredComponentData &row :
         m_storage->getChainAnsweredComponents(chain.executionId, chain.chainId, chain.answeredPosition)) {
        if (!row.uuid.isEmpty())
            removed.uuids.append(row.uuid);
    }
    SqlTransaction transaction;
    const boost::optional<qint64> before = m_storage->executionRevision(key.executionId);
    QList<ProducedChainItem> others = m_taskProgress->producedChains(key);
    others.erase(std::remove_if(others.begin(), others.end(),
                                [&chain](const ProducedChainItem &other) {
                                    return other.chainId == chain.chainId
                                        && other.answeredPosition == chain.answeredPosition;
                                }),
                 others.end());
    const boost::optional<QList<ProducedChainItem>> left = m_taskProgress->removeProducedChain(key, chain, releasedFiles);
    if (!left)
        return boost::none;
    // Those after it moved down a place, in their order (both lists are by place).
    for (int index = 0; index < others.size() && index < left->size(); ++index) {
        if (others.at(index).answeredPosition != left->at(index).answeredPosition)
            removed.moved.append(qMakePair(others.at(index).answeredPosition, left->at(index).answeredPosition));
    }
    followInstance(removed, before);
    if (!transaction.commit()) {
        if (releasedFiles)
            releasedFiles->clear();
        return boost::none;
    }
    return left;
}
