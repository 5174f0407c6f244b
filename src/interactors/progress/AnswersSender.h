#pragma once

#include <QString>

#include <functional>

class AnswersReplay;
class ApiRepository;
class ExecutionContext;
class LocalStorage;
class SendingRun;
class SettingsStore;
class TaskProgress;
class TaskRepository;
class TrackManager;

/**
 * The sending road of the execution screen and of the background queue: the answers go by the task
 * source of their execution, and a confirmed sending moves its cached tasks to the executed list.
 */
class AnswersSender
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;

    AnswersSender(SendingRun *run, AnswersReplay *replay, LocalStorage *storage, SettingsStore *settings,
                  ApiRepository *api, TaskProgress *taskProgress, TaskRepository *tasks, ExecutionContext *context,
                  TrackManager *trackManager);

    /** What TaskProgressInteractor::sendAnswers promises. */
    void sendAnswers(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);
    /** What TaskProgressInteractor::sendStoredExecution promises. */
    void sendStoredExecution(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);
    /** Whether the execution has cached tasks and the server has accepted it for every one of them. */
    bool isAcceptedByServer(int executionId);
    /** Every cached task of the execution moves to the executed list. */
    void markTasksExecuted(int executionId);
    /** False, after onError, when the loaded execution's answers may not go out as executionId's. */
    bool isLoadedExecution(int executionId, const ErrorCallback &onError) const;

private:
    /** The reason the loaded execution may not be sent as executionId; empty when it may. */
    QString loadedExecutionProblem(int executionId) const;
    /**
     * Content opened from storage comes back without its guid: the execution's own task row, else the
     * string id the execution was opened with, fills it in.
     */
    void sendToActivity(TaskProgress &progress, int executionId, const std::function<void()> &onSuccess,
                        const ErrorCallback &onError, const QString &openedWith = QString());
    void sendToNotice(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);
    /** The reply's handler: a confirmed sending marks the tasks executed; an unconfirmed one is an error. */
    std::function<void(bool)> markExecuted(int executionId, const std::function<void()> &onSuccess,
                                           const ErrorCallback &onError);

    SendingRun *m_run;
    AnswersReplay *m_replay;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    ApiRepository *m_api;
    TaskProgress *m_taskProgress;
    TaskRepository *m_tasks;
    ExecutionContext *m_context;
    TrackManager *m_trackManager;
};
