#pragma once

#include "network/NetworkCallbacks.h"

#include <boost/optional.hpp>

#include <QPair>
#include <QString>
#include <QtGlobal>

#include <functional>

class AnswersReplay;
class ApiRepository;
class ExecutionContext;
class LateAcceptances;
class LocalStorage;
class QueuedSendCheck;
class SendingRun;
class SettingsStore;
class TaskProgress;
class TaskRepository;
class TrackManager;
struct ServerAnswerResponseData;
struct TaskItem;
struct ServerAnswersRequest;

/**
 * The sending road of the execution screen and of the background queue: the answers go by the task
 * source of their execution, and a confirmed sending moves its cached tasks to the executed list. Every own task's
 * answers, whichever road sends them, go only after the server was asked what it lists for the task (askFirst).
 */
class AnswersSender
{
public:
    using ErrorCallback = ::ErrorCallback;
    /**
     * The server accepted the answers. settled: the execution was not written to since its body was built,
     * so it is marked executed and no longer ready to send; otherwise it stays ready to send, files and all.
     */
    using SentCallback = std::function<void(bool settled)>;

    AnswersSender(SendingRun *run, AnswersReplay *replay, LocalStorage *storage, SettingsStore *settings,
                  ApiRepository *api, TaskProgress *taskProgress, TaskRepository *tasks, ExecutionContext *context,
                  TrackManager *trackManager, LateAcceptances *late, QueuedSendCheck *check);

    /** What TaskProgressInteractor::sendAnswers promises. */
    void sendAnswers(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError,
                     bool replacingTold = false);
    /** What TaskProgressInteractor::sendStoredExecution promises. */
    void sendStoredExecution(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError);
    /** What the inspector is told where the ask before a send found the server's copy newer and nothing went. */
    static QString newerOnServerText();
    /** The same where those answers may be the ones of this phone's send whose reply never came. */
    static QString mayBeOwnOnServerText();
    /** Whether the execution has cached tasks and the server has accepted it for every one of them. */
    bool isAcceptedByServer(int executionId);
    /** Every cached task of the execution moves to the executed list. */
    void markTasksExecuted(int executionId);
    /** False, after onError, when the loaded execution's answers may not go out as executionId's. */
    bool isLoadedExecution(int executionId, const ErrorCallback &onError) const;
    /**
     * The one rule of an accepted sending, for the screen and the queue alike: only when the execution's
     * revision is still the one its body was built from are its tasks marked executed and its mark
     * cleared; otherwise it stays marked. serverTime: when the server answered by its own clock, where the reply
     * said so. Whether it was settled.
     */
    [[nodiscard]] bool settleAccepted(int executionId, const boost::optional<qint64> &sentRevision,
                                      const boost::optional<qint64> &serverTime = boost::none);

private:
    /** Who sends. */
    enum class Road
    {
        Screen,
        /** The screen's Send over the server's newer copy, whose page told that the phone's answers replace it. */
        ScreenReplacingTold,
        Queue,
    };
    /**
     * The one gate of an own task's answers: the server is asked first (QueuedSendCheck::check), and send runs only
     * where it holds nothing newer than this phone knows. Where it does, the hold is stored and onError gets
     * NewerOnServer (or MayBeOwnOnServer): nothing went. The screen's Send over the newer copy that it could not join
     * (told so before it sent) goes as its words promised, its mark kept. A failed ask is onError's, the work kept.
     */
    void askFirst(int executionId, Road road, const std::function<void()> &send, const ErrorCallback &onError);
    /** The loaded execution's answers built and sent now, as sendAnswers promises once the server was asked. */
    void sendLoaded(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError);
    /** The stored execution's answers built in a progress state of its own and sent now. */
    void sendStored(int executionId, const TaskItem &task, const boost::optional<QPair<QString, QString>> &notice,
                    const SentCallback &onSuccess, const ErrorCallback &onError);
    /**
     * An own task's body built from the revision goes now: its answers are kept as a try of their own until the
     * server's copy is known. The try's id; 0 where none is kept.
     */
    qint64 keepUnheard(int executionId, const boost::optional<qint64> &revision, const ServerAnswersRequest &answers);
    /** A try the server surely did not take: its answers, and no other try's, are no longer told apart. */
    static void forgetUnheard(int executionId, qint64 sendTry);
    /** An own task's send was accepted by a reply that named no time: its completion is asked from the server. */
    void learnOwnCompletion(int executionId);
    /** The reason the loaded execution may not be sent as executionId; empty when it may. */
    QString loadedExecutionProblem(int executionId) const;
    /** A notice submission or an activity step, which only its own page sends. */
    bool isPlatformForm(int executionId) const;
    /**
     * Content opened from storage comes back without its guid: the execution's own task row, else the
     * string id the execution was opened with, fills it in.
     */
    void sendToActivity(TaskProgress &progress, int executionId, const boost::optional<qint64> &revision,
                        const SentCallback &onSuccess, const ErrorCallback &onError,
                        const QString &openedWith = QString());
    void sendToNotice(int executionId, const boost::optional<qint64> &revision, const SentCallback &onSuccess,
                      const ErrorCallback &onError);
    /** What handles the reply to a body of the execution built from the revision, sent now. */
    struct ReplyHandlers
    {
        std::function<void(const ServerAnswerResponseData &)> success;
        ErrorCallback error;
    };
    /**
     * The reply's handlers of a body built from the revision: a confirmed sending is settled as settleAccepted
     * says; an unconfirmed one is an error. A reply that comes after the sign-in it was sent under ended reaches
     * no page: a confirmed one is recorded for the account that sent it (LateAcceptances), and the caller hears
     * that the account changed. sendTry: the try kept of an own task's body, whose marks a failure the server surely
     * did not take it with forgets.
     */
    ReplyHandlers replyHandlers(int executionId, const boost::optional<qint64> &revision,
                                const SentCallback &onSuccess, const ErrorCallback &onError, qint64 sendTry = 0);

    SendingRun *m_run;
    AnswersReplay *m_replay;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    ApiRepository *m_api;
    TaskProgress *m_taskProgress;
    TaskRepository *m_tasks;
    ExecutionContext *m_context;
    TrackManager *m_trackManager;
    LateAcceptances *m_late;
    QueuedSendCheck *m_check;
};
