#pragma once

#include "BackgroundSendingQueue.h"
#include "ExecutionPaperwork.h"
#include "business/task_progress/graph/ComponentPath.h"
#include "business/task_progress/graph/QuestionPath.h"
#include "model/content/ExecutionData.h"
#include "model/content/answers/AnsweredExecutionData.h"
#include "model/content/answers/ChainProgressItem.h"
#include "model/tasks/TaskItem.h"
#include "storage/database/NewerServerCopies.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class ExecutionContextInteractor;
class GlobalRouter;
class InfoConnectionsModel;
class NetworkStateInteractor;
class SystemModel;
class TaskProgressInteractor;
class TaskStateManager;

/**
 * The execution screen: the chains of the open execution with their progress, the steps between
 * questions and out of chain-manager levels, the execution's paper templates and the conference hooks.
 * The chains, the cursor and the open execution live in the execution context, shared with the
 * components list; the rows are whatever the context holds when the page asks.
 */
class TaskProgressViewModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum TaskSources { OTHER_TASKS = 0, VASK_ACTIVITIES = 1, NOTICES = 2 };
    Q_ENUM(TaskSources)

    /** What the page does after a navigation step. */
    enum Ways { GoBackToChainsPage = 0, RefreshComponents = 1, DoNothing = 2, ShowErrorComponent = 3 };
    Q_ENUM(Ways)

    enum Roles {
        NameRole = Qt::UserRole + 1,
        IdRole,
        AnsweredPositionRole,
        DoneCountRole,
        TotalCountRole,
        ChainIndexRole,
    };

    /** How often the queue runs again while executions wait, unless the constructor is told otherwise. */
    static constexpr int defaultRetryIntervalMs = 300000;

    TaskProgressViewModel(NetworkStateInteractor *networkStateInteractor, TaskProgressInteractor *progressInteractor,
                          TaskStateManager *taskStateManager, ExecutionContextInteractor *context,
                          SystemModel *systemModel, InfoConnectionsModel *infoConnectionsModel, GlobalRouter *router,
                          QObject *parent = nullptr, int retryIntervalMs = defaultRetryIntervalMs);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE TaskProgressViewModel::Ways onGoBack();
    Q_INVOKABLE TaskProgressViewModel::Ways onGoNext();
    Q_INVOKABLE void rebuildChains();
    Q_INVOKABLE int executionId() const;
    Q_INVOKABLE int questionsCount(int chainPos) const;
    Q_INVOKABLE QString getQuestionTitleAt(int chainPos, int questionPos) const;
    Q_INVOKABLE int getQuestionId(int chainPos, int questionPos) const;
    Q_INVOKABLE int getQuestionAnsweredPosition(int chainPos, int questionPos) const;
    Q_INVOKABLE int questionDoneCount(int chainPos, int questionPos) const;
    Q_INVOKABLE int questionTotalCount(int chainPos, int questionPos) const;
    Q_INVOKABLE int questionDoneCount(const QuestionPath &path) const;
    Q_INVOKABLE int questionTotalCount(const QuestionPath &path) const;
    Q_INVOKABLE void setActiveQuestion(int activeChainPos, int activeQuestionPos);
    Q_INVOKABLE void getPaperTemplates();
    Q_INVOKABLE int paperTemplateSize() const;
    Q_INVOKABLE QString paperTemplateString(int index) const;
    /** Uploads the execution's unsent files, generates the template and opens the document. */
    Q_INVOKABLE void onSelectPaperTemplate(int index);
    Q_INVOKABLE void changedExecutionState();
    Q_INVOKABLE void changedExecutionStateWithId(const QString &sExecutionId);
    /**
     * Sends the open execution's answers after its unsent files; offline it is kept ready to send. An own task the
     * lists learned the server holds newer has its content loaded again first, keeping what the page wrote since,
     * or is not sent, with words.
     */
    Q_INVOKABLE void sendAnswers(bool isCallActive);
    Q_INVOKABLE void sendAnswers();
    /** Opens the activity's execution on screen and sends it. */
    Q_INVOKABLE void sendSeparateVaskTaskAnswers(int executionId, const QString &sExecutionId, bool isCallActive,
                                                 int standardEntityId);
    Q_INVOKABLE void sendBackups();
    Q_INVOKABLE void setVksPageOpen();
    Q_INVOKABLE void setVksPageClose();
    Q_INVOKABLE bool isVksPageOpen() const;
    /**
     * The execution screen was left: no execution is open any more, so the queue sends and cleans up
     * the one shown until now as any other; files the queue kept only because it was shown go now. What its
     * fields showed is stored or kept first, so that the queue never sends the answers it replaced. False, with
     * the inspector told which fields, when a value could be neither stored nor kept: the screen stays open, as a
     * step to another question does.
     */
    Q_INVOKABLE bool leaveExecution();
    /**
     * The sign-in session changed: no execution is open and nothing of the one open stays (its chains, the
     * chain managers entered, the position, the paper templates). Nothing is sent for it from here.
     */
    void forgetSignedInData();
    /**
     * The account signs out: the sends under way are its own and end on their own roads; none of them
     * holds back what is sent after the next sign-in, and nothing the page kept for the account's
     * executions (those reported without a task, those sent while shown, the paper templates) stays.
     */
    void forgetSendsUnderWay();
    /** A run of the queue walks its list now. */
    bool isQueueRunning() const;

    /**
     * What an opening of another execution asks first, before anything of the new one is in place (its graph): the
     * fields of the execution on screen go, each value they show and no save stored kept with its field. False, with
     * the inspector told which fields, when a value could not even be kept: the fields and the execution on screen
     * stay, and the opening does not happen.
     */
    [[nodiscard]] bool leaveFieldsForOpening();
    /**
     * Open an execution: an own task, a platform activity's, a notice submission's. They throw a
     * std::exception when the stored answers cannot be restored; the caller shows the busy indicator. False, opening
     * nothing, when the fields on screen could not be left (leaveFieldsForOpening).
     */
    bool loadDataAndBuildChains(int executionId, const QString &taskType);
    bool loadVaskDataAndBuildChains(int executionId, const QString &sExecutionId, const QString &taskType,
                                    int standardEntityId);
    bool loadNoticeDataAndBuildChains(int executionId, const QString &sExecutionId, const QString &taskType,
                                      const QString &extraId);
    void emitChainsUpdated();
    /**
     * What stores every value the components page shows and no save stored (typed text, picks, ticks, choices), as
     * the fields' own saves would; it gives the headers of the fields whose rule refused the value (its words shown
     * on the field) or whose answer was not stored. The Send runs it before anything else, so that what goes out
     * is what the page shows, and stops, naming those fields, when one stays.
     */
    void setTypedTextStore(const std::function<QStringList()> &store) { m_storeTypedText = store; }
    /**
     * What a step to another question or out of a level asks first: the components page stores what its fields show,
     * or tells the inspector which refused and gives false, and the step stays (DoNothing).
     */
    void setLeaveStore(const std::function<bool()> &store) { m_leaveStore = store; }
    /**
     * Whether a field of the components page shows a value of the inspector's that no save stored (a recording under
     * way aside): the queue leaves the execution on screen alone meanwhile.
     */
    void setUnstoredShown(const std::function<bool()> &shows) { m_unstoredShown = shows; }
    bool showsUnstoredValue() const { return m_unstoredShown && m_unstoredShown(); }
    /**
     * What a road that leaves the open execution's fields runs first: the components page stores what they show
     * (when asked to store: the screen left) or keeps it with its field (another execution opened, whose graph may
     * be in place already), and ends them. It gives false and ends nothing when a value could be neither stored nor
     * kept; the road stays then.
     */
    void setFieldsClose(const std::function<bool(bool store)> &close) { m_closeFields = close; }
    void setIsCallActive(bool isCallActive);
    bool isCallActive() const { return m_isCallActive; }
    /** Every chain complete, and no required chain manager without a produced chain. */
    bool allChainsDone() const;

    QString currentCheckListKey() const;
    void deleteQuickInputData(const QString &appealId);
    /** False when the task row was not stored. */
    [[nodiscard]] bool saveTask(const TaskItem &task);
    void sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                 const std::function<void(const QString &)> &onSuccess,
                                 const std::function<void(const QString &)> &onError);

signals:
    void paperTemplatesReceived();
    void sendAnswersIsSuccess(TaskProgressViewModel::TaskSources taskSource);
    void goBackLevel();
    void showBackgroundSendNotify();
    void hideBackgroundSendNotify();
    void executionsToSendChanged(int executionsSize);
    void stopBackgroundSending();
    void restartBackgroundSending();

public slots:
    void processStartVks(int executionId);
    void stopBackgroundSendingHandler();
    void processStartVksVask(int activityTypeId, const QString &mediaServerUrl, const QString &sExecutionId,
                             const QString &roomId, const QString &roomName, const QString &roomPin);

private:
    using SentCallback = BackgroundSendingQueue::SentCallback;
    using FailedCallback = std::function<void(const QString &message)>;
    /** The send ended with nothing to tell the sign-in of now: the page only ends what it showed. */
    using EndedCallback = std::function<void()>;

    /** Where a Send stands with the server's newer copy. */
    enum class OverNewer
    {
        /** It has met none. */
        No,
        /** The page's answers were joined to the copy loaded again: a copy found newer still ends the Send with words. */
        Joined,
        /** The page told that the phone's answers replace the server's: they go over them as told. */
        ReplacingTold,
    };
    /** The Send of the open execution from the storing of what the page shows on, over the content it holds now. */
    void sendShownAnswers(bool isCallActive, OverNewer overNewer = OverNewer::No);
    /**
     * The Send of the open execution over the server's copy known newer (NewerServerCopies): loaded again and joined
     * with what the page wrote since, or, where that cannot be joined, the phone's answers go with words that say so.
     */
    void sendOverNewerCopy(int executionId, const NewerServerCopies::Standing &newer, bool isCallActive);
    /**
     * The sending road asked the server before the answers went and found its copy newer: nothing went, and the
     * hold is stored. The Send goes on over that copy once; met already, it ends with the failure's words.
     */
    void meetNewerCopy(int executionId, const NetworkFailure &failure, bool isCallActive, bool metAlready);

    /**
     * Marks the execution ready to send, uploads its unsent files, then sends its answers as loaded on
     * screen; the mark stays unless the server accepted what the execution still holds. A send whose sign-in
     * ended meanwhile ends by onEnded, whatever its outcome: that is its owner's, told at the owner's next sign-in.
     */
    void sendAnswersByExecution(int executionId, const SentCallback &onSuccess, const FailedCallback &onError,
                                const EndedCallback &onEnded, bool isCallActive, OverNewer overNewer = OverNewer::No);
    /** The end of a Send that tells nothing: the busy indicator the Send showed goes. */
    EndedCallback quietEnd();
    /** Starts the queue of executions stored as ready to send, unless one runs already. */
    void restartBackgroundSendingHandler();
    /** Online, past the Wi-Fi gate and with an execution open; otherwise the user is told why not. */
    bool canSendOpenExecution(int *executionId);
    /** Shows the error and gives true when only Wi-Fi may carry uploads and it is not connected. */
    bool isWifiGateClosed();

    Ways goToQuestion(int chainPos, int questionPos);
    /** Restores the open execution's answers into the graph; the reason when it cannot, else empty. */
    QString restoreOpenExecution();
    /** The task cannot be shown: the user is told and the task's page left. */
    void reportBrokenTask(const QString &reason);
    /** Tells the page when the engine could not store the chains it built. */
    void reportNotStored(bool stored);
    /** Restores the just-opened execution's answers and shows its chains; throws when that fails. */
    void restoreLoadedExecution(int executionId);
    const ChainProgressItem *chainAt(int chainPos) const;
    const QuestionProgressItem *questionAt(int chainPos, int questionPos) const;
    QuestionPath questionPath(int executionId, const ChainProgressItem &chain,
                              const QuestionProgressItem &question) const;
    /** Shows the error and gives false when no execution is open. */
    bool requireOpenExecution(int *executionId);

    NetworkStateInteractor *m_networkStateInteractor;
    TaskProgressInteractor *m_progressInteractor;
    TaskStateManager *m_taskStateManager;
    ExecutionContextInteractor *m_context;
    InfoConnectionsModel *m_infoConnectionsModel;
    GlobalRouter *m_router;
    QList<ChainProgressItem> *m_chains;
    QList<ComponentPath> *m_chainManagerStack;
    ExecutionPaperwork m_paperwork;
    bool m_isVksPageOpen = false;
    std::function<QStringList()> m_storeTypedText;
    std::function<bool()> m_leaveStore;
    std::function<bool()> m_unstoredShown;
    std::function<bool(bool store)> m_closeFields;
    bool m_isCallActive = false;
    BackgroundSendingQueue m_queue;
};
