#pragma once

#include "business/task_progress/answers/ComponentItem.h"
#include "interactors/async/GroupAsyncAction.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/structure/QuestionData.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QString>

#include <functional>

class ApiRepository;
class ComponentAttachmentRepository;
class ExecutionContext;
class FilePathsRepository;
class LocalStorage;
class SettingsStore;
class TaskProgress;
class TaskRepository;
class TaskStateManager;
class TrackManager;
class TrackRecordingState;
class VKSInteractor;

/**
 * The use cases of the execution screen. Sending takes the answers of the execution loaded in the
 * progress state and posts them by the task source of the opened execution.
 */
class TaskProgressInteractor
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;

    TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage, SettingsStore *settings,
                           FilePathsRepository *paths, TrackRecordingState *trackRecordingState, ApiRepository *api,
                           TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                           TaskRepository *tasks, ExecutionContext *context, TrackManager *trackManager,
                           VKSInteractor *vksInteractor);

    /**
     * Remembers the access token a sending run starts with (its uploads, then its answers): a run whose
     * stored token changed meanwhile sends nothing more.
     */
    void beginRun();

    /**
     * Posts the answers of the execution; on success its cached tasks move to the executed list. Nothing
     * is sent, and onError runs, when the progress state holds another execution or none, when a
     * notice's key or submission is not the opened one's, or when the account changed during the run.
     */
    void sendAnswers(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);

    /**
     * Sends an execution stored as ready to send, as the background queue does: it is opened in a progress
     * state and task state graph of its own (an own task as on the execution screen, an activity by its
     * string id and standard entity), so that the execution on screen, its progress state, graph and the
     * context stay as they are. The address comes from the execution's own stored task, never from the
     * context. Nothing is sent, and onError runs, for an execution without stored task, of a source it
     * cannot address (a notice: its stored task holds no notice key) or whose answers come out empty.
     */
    void sendStoredExecution(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);

    /** Asks the conference to start: a task's by its execution alone, an activity's with its room. */
    void processStartVks(int executionId);
    void processStartVks(int executionId, const QString &mediaServerUrl, const QString &sExecutionId,
                         const QString &roomId, const QString &roomName, const QString &roomPin);

    // Components of the question on screen
    /** The components last loaded into the progress state, in their stored order. */
    QList<ComponentItem> getCurrentChainComponents() const;
    /** The answer rows of the components last loaded, as the task state graph takes them. */
    QList<AnsweredComponentData> questionComponents() const;
    /** Loads a question's components without refreshing conditions: from the chain's stored answers or built. */
    void loadQuestionComponents(int executionId, int chainId, int questionId, int answeredPosition,
                                bool fromChainAnswers);
    bool loadedFromChainAnswers() const;
    /** The answer rows of one chain occurrence, read again from storage; empty without an open execution. */
    QList<AnsweredComponentData> chainAnsweredComponents(int chainId, int answeredPosition);
    /** The last stored question of a chain; none when the chain has no question. */
    boost::optional<QuestionData> lastChainQuestion(int executionId, int chainId) const;
    /**
     * Refreshes the stored answers and conditions of the produced chain and loads its components from its
     * stored answers. False, with nothing loaded, when the open execution is another or holds no such chain.
     */
    bool openChainComponents(int executionId, int chainId, int answeredPosition);

    // Tracks
    /** Whether the stored recording state names a track of this execution. */
    bool isTrackRecording(int executionId) const;
    /** Unsubscribes every track component and resets the stored recording state. */
    void stopAllTracks();

private:
    /** The reason the loaded execution may not be sent as executionId; empty when it may. */
    QString loadedExecutionProblem(int executionId) const;
    /** False, after marking the execution ready to send, when the run's account is no longer signed in. */
    bool isRunAccountCurrent(int executionId, const ErrorCallback &onError);
    void sendToActivity(TaskProgress &progress, int executionId, const std::function<void()> &onSuccess,
                        const ErrorCallback &onError);
    void sendToNotice(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);
    std::function<void(bool)> markExecuted(int executionId, const std::function<void()> &onSuccess);

    TaskStateManager *m_taskStateManager;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    FilePathsRepository *m_paths;
    TrackRecordingState *m_trackRecordingState;
    ApiRepository *m_api;
    TaskProgress *m_taskProgress;
    ComponentAttachmentRepository *m_attachments;
    TaskRepository *m_tasks;
    ExecutionContext *m_context;
    TrackManager *m_trackManager;
    VKSInteractor *m_vksInteractor;
    GroupAsyncAction m_uploads;
    int m_chainNavigationCount = 0;
    boost::optional<QByteArray> m_runToken;
};
