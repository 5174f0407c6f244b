#pragma once

#include "model/content/ExecutionData.h"
#include "network/NetworkFailure.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class ExecutionContextInteractor;
class InfoConnectionsModel;
class NetworkStateInteractor;
class TaskProgressInteractor;
class TaskProgressViewModel;
class TaskStateManager;

/** The execution page's queue of executions stored as ready to send: its runs, retries and attempts. */
class BackgroundSendingQueue
{
public:
    /** settled: the execution was not written to while it was sent, and is done with. */
    using SentCallback = std::function<void(int executionId, bool settled)>;

    BackgroundSendingQueue(TaskProgressViewModel *page, NetworkStateInteractor *networkStateInteractor,
                           TaskProgressInteractor *progressInteractor, TaskStateManager *taskStateManager,
                           ExecutionContextInteractor *context, InfoConnectionsModel *infoConnectionsModel,
                           int retryIntervalMs);
    BackgroundSendingQueue(const BackgroundSendingQueue &) = delete;
    BackgroundSendingQueue &operator=(const BackgroundSendingQueue &) = delete;

    /** Starts the queue of executions stored as ready to send, unless one runs already. */
    void restart();
    /** The running queue stops at its next step. */
    void stop();
    /** A run walks its list now. */
    bool isRunning() const { return m_isQueueRunning; }
    /** Runs the queue when executions wait (the retry timer's tick). */
    void retryWaitingExecutions();
    /**
     * The queue or a Send sends the execution right now: another press of Send is refused with a text, and the
     * message of the send under way tells how it ended. One send of an execution at a time, from any road.
     */
    bool isRefusedWhileSending(int executionId);
    /** The screen starts sending the execution: the queue leaves it alone until the send of that number ends. */
    int beginScreenSend(int executionId);
    void endScreenSend(int executionId, int send);
    /** Sent again by hand, the execution has the queue's runs against a refusal afresh. */
    void forgetFailures(int executionId);
    /**
     * A send of the execution settled while the page shows it: its files and task graph, which the page (its camera,
     * its fields) still writes to, stay until it is left.
     */
    void keepUntilLeft(int executionId);
    /** The shown execution was left: files kept only because it was shown go now. */
    void leaveExecution(int executionId);
    /** The account signs out: nothing kept for its executions stays. */
    void forgetSendsUnderWay();

    /** What heads the notice of executions the server refused and the queue gave up. */
    static QString refusedText();
    /**
     * What the inspector is told, once, of a queued execution whose answers the server took from elsewhere since this
     * phone took it: held for the screen's Send.
     */
    static QString newerOnServerText(const QString &name);
    /**
     * The same where the server's copy could not be told from the answers of this phone's send whose reply never
     * came: they may be its own.
     */
    static QString mayBeOwnOnServerText(const QString &name);
    /** What the inspector is told, once, of an execution held for a failure of the phone's own. */
    static QString heldText(const QString &name, const QString &reason);

private:
    /**
     * One step of the queue run runId: the execution at index, and the refusals the run met so far. A failure a
     * later try can mend keeps the execution's mark and ends the run: the rest go first at the next one. Only an
     * execution the server refused at its last run (UnsentExecutions::refusalRuns) is given up, kept as refused with the server's reason,
     * and named in the notice at the run's end, however the run ends.
     */
    void sendNextExecution(int runId, const QList<ExecutionData> &executions, int index, int failed);
    /** Holds the execution for the inspector after a failure of the phone's own, told once with its name. */
    void holdForInspector(int executionId, const NetworkFailure &failure);
    /** Tells the inspector which executions the server refused and were not told yet, and why; nothing when none were. */
    void reportGivenUp();
    /**
     * Sends a queued execution through a progress state of its own. onError gets whether the upload group
     * was busy with another batch, which costs the step no attempt. Files added meanwhile are uploaded
     * before the answers go (at most uploadRounds more batches); whether the execution changed while it
     * was under way is the sending's settled flag.
     */
    void sendQueuedExecution(int executionId, int uploadRounds, const SentCallback &onSuccess,
                             const std::function<void(const NetworkFailure &failure, bool busy)> &onError);
    /** The run is the latest one and the account that started it is still signed in. */
    bool isRunCurrent(int runId) const;
    /** The step of the queue run runId has ended: a press of Send on its execution goes again. */
    void endQueueStep(int runId);
    /** The execution the queue sent while it was shown has been left: its files go as after a screen send. */
    void cleanUpAfterQueueSend(int executionId);
    /**
     * The executions stored as ready to send, less those held for the inspector (one held without a task row
     * until it has one again); those
     * tried longest ago first, so that a run cut short by an outage leaves its untried ones to go first next.
     */
    QList<ExecutionData> executionsToSend();
    /** The queue is over: hides its notice and lets the next start run a new one. */
    void endQueue();

    TaskProgressViewModel *m_page;
    NetworkStateInteractor *m_networkStateInteractor;
    TaskProgressInteractor *m_progressInteractor;
    TaskStateManager *m_taskStateManager;
    ExecutionContextInteractor *m_context;
    InfoConnectionsModel *m_infoConnectionsModel;
    bool m_stopBackgroundSending = false;
    // One queue at a time: a second start while one walks its list would send executions twice.
    bool m_isQueueRunning = false;
    // The latest run, and the account that started it; a run of an earlier account ends without writing.
    int m_runId = 0;
    quint64 m_runAccount = 0;
    // One execution is never sent by two roads at once: what the screen sends now (by the number of the
    // send, so that an earlier send's end never releases a later one's), and what the step of a queue
    // run sends now (0 for none).
    QHash<int, int> m_sendingFromScreen;
    int m_screenSends = 0;
    int m_queueStepExecution = 0;
    int m_queueStepRun = 0;
    // Executions the queue or the screen sent while they were shown; their files stay until they are left.
    QSet<int> m_sentByQueueWhileShown;
    // When the queue last tried each execution, by the number of its attempt.
    QHash<int, quint64> m_lastTried;
    quint64 m_attempts = 0;
    // Executions whose file, gone and not fetched again for now, the inspector was told of.
    QSet<int> m_missingFileTold;
    // What the runs of the account gave up and have not told yet: each execution's name and its last failure.
    QStringList m_givenUp;
    // A child of the page, found there by its name.
    QTimer m_retryTimer;
};
