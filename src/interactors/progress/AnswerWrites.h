#pragma once

#include "business/task_progress/graph/QuestionPath.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/produced/ProducedChainItem.h"
#include "storage/database/NewerServerCopies.h"

#include <boost/optional.hpp>

#include <QList>
#include <QSharedPointer>
#include <QStringList>

class Answer;
class AnswersReplay;
class CollectionQueries;
class LocalStorage;
class TaskProgress;
class TaskStateManager;

/** The writes to the loaded execution's answers and chains, and the task graph that follows what they empty. */
class AnswerWrites
{
public:
    AnswerWrites(TaskStateManager *taskStateManager, LocalStorage *storage, TaskProgress *taskProgress,
                 CollectionQueries *collections, AnswersReplay *replay);

    /** What TaskProgressInteractor::saveGeneratedValue promises. */
    [[nodiscard]] bool saveGeneratedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /** What TaskProgressInteractor::saveDerivedValue promises. */
    [[nodiscard]] bool saveDerivedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /** What TaskProgressInteractor::saveMadeValue promises. */
    [[nodiscard]] bool saveMadeValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /** What TaskProgressInteractor::saveAnswerAndRebuild promises. */
    [[nodiscard]] bool saveAnswerAndRebuild(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /** What TaskProgressInteractor::answersStoredElsewhere promises. */
    QList<ComponentIdItem> answersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                  const QList<AnsweredComponentData> &before);
    /** What TaskProgressInteractor::followAnswersStoredElsewhere promises. */
    void followAnswersStoredElsewhere(const QList<ComponentIdItem> &keys, const QList<AnsweredComponentData> &before);
    /** What TaskProgressInteractor::endWorkUnderWay promises. */
    void endWorkUnderWay(const ComponentIdItem &key);
    /** What TaskProgressInteractor::rebuildTaskGraph promises. */
    void rebuildTaskGraph(const ComponentIdItem &key);
    /** What TaskProgressInteractor::rebuildTaskGraphAfterReload promises. */
    bool rebuildTaskGraphAfterReload(const ComponentIdItem &key);
    /** What TaskProgressInteractor::addChainManagerChain promises. */
    [[nodiscard]] boost::optional<QList<ProducedChainItem>> addChainManagerChain(const QuestionPath &path,
                                                                                 const ComponentIdItem &key,
                                                                                 int chainId);
    /** What TaskProgressInteractor::removeProducedChain promises; releasedFiles as TaskProgress::removeProducedChain. */
    [[nodiscard]] boost::optional<QList<ProducedChainItem>> removeProducedChain(const ComponentIdItem &key,
                                                                                const ProducedChainItem &chain,
                                                                                QStringList *releasedFiles);

private:
    /** The write of saveGeneratedValue, saveDerivedValue and saveMadeValue, the newer server copy's following aside. */
    [[nodiscard]] bool storeValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /**
     * The key's answer was written, the execution's revision being before first and its rendered documents
     * documentsBefore (LocalStorage::namedDocumentIds): NewerServerCopies::followFiles with those it added and took out.
     */
    void followSave(const ComponentIdItem &key, const boost::optional<qint64> &before,
                    const QList<int> &documentsBefore);
    /** The instance was added or removed, the revision being before first (NewerServerCopies::followInstance). */
    static void followInstance(const NewerServerCopies::Instance &instance, const boost::optional<qint64> &before);
    /** The graph states of the emptied answers of the loaded execution follow them; the keys of all of them. */
    QList<ComponentIdItem> followEmptied(const QList<AnsweredComponentData> &rows);
    /** The graph state of the row's component follows the row, when the loaded execution's graph holds it. */
    void followRow(const AnsweredComponentData &row);

    TaskStateManager *m_taskStateManager;
    LocalStorage *m_storage;
    TaskProgress *m_taskProgress;
    CollectionQueries *m_collections;
    AnswersReplay *m_replay;
    /** A save emptied answers besides its own (what its old value filtered) since the last graph rebuild. */
    bool m_storedBesidesSave = false;
};
