#pragma once

#include "business/task_progress/chains/AnsweredChainsBuilder.h"
#include "business/task_progress/chains/ConditionsChecker.h"
#include "business/task_progress/graph/ITaskStateProgress.h"
#include "business/task_progress/progress/AnswersRequestWriter.h"
#include "engine/answers/ComponentItem.h"
#include "engine/state/TaskProgressState.h"
#include "model/content/answers/ChainProgressItem.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/produced/ProducedChainItem.h"
#include "model/params/ServerConditionalSettingData.h"

#include <QList>
#include <QMap>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <boost/optional.hpp>

class Answer;
class LocalStorage;
class TaskStateManager;

/**
 * Holds the one execution open on the device: its shared state with the chain builder and conditions
 * checker made for it, and the components last loaded for the screen. Opening another execution replaces
 * all three, so nothing of the previous one stays in memory. Every operation that needs an open execution
 * logs and does nothing without one.
 */
class TaskProgress : public ITaskStateProgress
{
public:
    TaskProgress(LocalStorage *storage, TaskStateManager *taskStateManager);
    ~TaskProgress() override;

    /**
     * Opens an execution of the inspector's own tasks and stores its answered chains; false when they, or the
     * chains its chain managers produced, were not stored. The execution is open either way.
     */
    [[nodiscard]] bool buildFirstAnsweredChains(int executionId);
    /**
     * Opens a platform activity (its standard entity id) or a notice (-1) and stores its answered chains;
     * false as buildFirstAnsweredChains.
     */
    [[nodiscard]] bool openExecution(int executionId, const QString &sExecutionId, int standardEntityId);
    /** Rebuilds and stores the answered chains; false without an open execution or when nothing was stored. */
    [[nodiscard]] bool rebuildAnsweredChains();
    /**
     * Checks the conditions of every chain instance of the open execution, listed or not, and builds the
     * answered chains again when they changed a row, so that a question hidden whole is listed once its
     * condition holds; false when what they decided, or the chains built again, were not stored. With
     * changed, it tells whether the conditions changed a row.
     */
    [[nodiscard]] bool settleConditions(bool *changed = nullptr);

    bool currentExecutionId(int &executionId) const;
    /** The built answered chains as the answers body; empty without an open execution. */
    ServerAnswersRequest answeredChains();
    QList<ChainProgressItem> answeredChainItems() const;
    /** One entry per chain, in order, with the questions of its answered position sorted by position. */
    QList<ChainProgressItem> groupAnsweredChains(const QList<AnsweredChainData> &chains,
                                                 const QList<AnsweredQuestionData> &questions) const override;
    bool vaskReserveData(VaskReserveData &reserve) const;
    bool hasVaskReserveData() const override;
    QList<ComponentConditionData> componentConditions() const override;
    ConditionsOutcome checkComponentConditions(AnsweredComponentData &component,
                                               const QList<ComponentConditionData> &conditions) override;
    bool colourSettings(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &valueIds,
                        QMap<int, QString> &colours);
    void setCurrentPosition(int chainId, int answeredPosition, boost::optional<int> executionId = boost::none);

    // Components of the open execution
    /** A question the components were loaded for, in the mode they were loaded. */
    struct LoadedQuestion
    {
        int executionId = 0;
        int chainId = 0;
        int questionId = 0;
        int answeredPosition = 0;
        bool fromStoredAnswers = false;
    };

    /**
     * Checks and stores the conditions of one chain instance, as a load does before it reads the question;
     * false when what they decided was not stored. With changed, it tells whether they changed a row.
     */
    bool refreshChainConditions(int chainId, int answeredPosition, bool *changed = nullptr);
    /**
     * Refreshes the chain's conditions first; false when what they decided was not stored (the components
     * are loaded all the same). With changed, it tells whether they changed a row.
     */
    bool loadQuestionComponents(int executionId, int chainId, int questionId, int answeredPosition,
                                bool fromStoredAnswers, bool *changed = nullptr);
    /** Repeats the last load for the changed component's question, in the same mode; false as the load. */
    bool reloadQuestionComponents(const ComponentIdItem &key);
    void loadComponents(int executionId, int chainId, int questionId, int answeredPosition, bool fromStoredAnswers);
    /** The whole answered chain, sorted by position. */
    void loadStoredComponents(int executionId, int chainId, int answeredPosition);
    /** One question of the built answers. */
    void loadBuiltComponents(int executionId, int chainId, int questionId, int answeredPosition);
    QList<ComponentItem> componentItems() const override;
    QList<AnsweredComponentData> questionComponents() const;
    bool isLoadedFromStoredAnswers() const;
    /** The question of the last load; none before the first one. */
    const boost::optional<LoadedQuestion> &loadedQuestion() const { return m_loadedQuestion; }
    /** False without an open execution or when the answer was not stored. */
    [[nodiscard]] bool saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    QList<AnsweredComponentData> storedChainAnswers(int chainId, int answeredPosition);
    /**
     * The stored rows of one question instance ordered by position, as storage reads them; those of the
     * open execution come from the copy the state holds.
     */
    QList<AnsweredComponentData> storedQuestionAnswers(int executionId, int chainId, int answeredPosition,
                                                       int questionId);
    /** The stored rows of the component in the chain instance, as storage reads them. */
    QList<AnsweredComponentData> storedComponentAnswers(int executionId, int chainId, int answeredPosition,
                                                        int componentId);
    /** Those of the open execution while its copy is current, when one row or none matches. */
    boost::optional<QList<AnsweredComponentData>> heldComponentAnswers(int executionId, int chainId,
                                                                       int answeredPosition, int componentId) override;

    /**
     * Adds a produced chain, its components started from their execution's prefilled and read-only values,
     * in one write, and gives the manager's chains; none, with nothing stored, when it could not be stored.
     */
    [[nodiscard]] boost::optional<QList<ProducedChainItem>> addProducedChain(const ComponentIdItem &key, int chainId);
    /**
     * The manager's chains left; none, with the chain and its rows kept, when the removal was not stored.
     * releasedFiles gets the files no stored row names any more (LocalStorage::removeProducedChain).
     */
    [[nodiscard]] boost::optional<QList<ProducedChainItem>> removeProducedChain(const ComponentIdItem &key,
                                                                                const ProducedChainItem &item,
                                                                                QStringList *releasedFiles = nullptr);
    /** Sorted by answered position; nothing is written. */
    QList<ProducedChainItem> producedChains(const ComponentIdItem &key);

    /** The open execution's state; null before the first open. */
    QSharedPointer<TaskProgressState> state() const { return m_state; }

private:
    /** False, with the warning, when no execution is open. */
    bool hasExecution() const;
    void open(int executionId, const QString &sExecutionId);
    /** The built chains, questions and components in one write; false, with a warning, when not kept. */
    [[nodiscard]] bool storeBuilt(const AnsweredExecutionData &built);
    /** Whether the built chains list the question of every shown stored row of a chain instance they hold. */
    bool listsEveryShownQuestion() const;
    /** Stores what a build gave, then settles the conditions of the whole execution over it. */
    [[nodiscard]] bool storeBuiltAndSettle(const AnsweredExecutionData &built);
    void refreshStoredAnswers();
    /** Whether the state's copy of the stored answers is that of the execution and matches storage now. */
    bool holdsCurrentAnswers(int executionId);
    void prefillFromContent(const ComponentIdItem &key, QList<AnsweredComponentData> &components);
    /** The stored chain-manager answer of the key, sorted by answered position; warns when asked to. */
    QList<ProducedChainItem> sortedProducedChains(const ComponentIdItem &key, bool warn);

    LocalStorage *m_storage;
    TaskStateManager *m_taskStateManager;
    QSharedPointer<TaskProgressState> m_state;
    QScopedPointer<AnsweredChainsBuilder> m_builder;
    QScopedPointer<ConditionsChecker> m_checker;
    AnswersRequestWriter m_requestWriter;
    QList<ComponentItem> m_componentItems;
    QList<AnsweredComponentData> m_questionComponents;
    bool m_loadedFromStoredAnswers = false;
    boost::optional<LoadedQuestion> m_loadedQuestion;
    /** The chains and questions the last build wrote, in that order, and the chains' revision right after. */
    struct WrittenChains
    {
        QList<AnsweredChainData> chains;
        QList<AnsweredQuestionData> questions;
        quint64 revision = 0;
    };
    boost::optional<WrittenChains> m_writtenChains;
};
