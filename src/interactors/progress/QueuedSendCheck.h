#pragma once

#include "network/NetworkCallbacks.h"

#include <functional>

class ApiRepository;
class SettingsStore;
class TaskRepository;

/**
 * What the queue learns before it sends an own task's execution: whether the server took answers for it since this
 * phone took the content, from the completion the server lists for the task now against the one the phone knows (the
 * latest listed, or its own accepted send). Where it did, the phone's rows do not go over them: the execution is held
 * for the inspector's Send, which meets the server's copy as newer. Executions of other kinds (an activity's step, a
 * notice's submission) have no listed completion and go as before.
 */
class QueuedSendCheck
{
public:
    /** held: the server holds newer answers, and the execution now waits for the inspector's Send. */
    using KnownCallback = std::function<void(bool held)>;

    QueuedSendCheck(ApiRepository *api, TaskRepository *tasks, SettingsStore *settings);

    /**
     * Asks the server for the task of the execution and compares. onKnown runs once it is known (and, where newer,
     * the hold is stored); onError where it is not: the ask failed in a way a later try may mend, the sign-in ended,
     * or the hold could not be stored. A server that refuses to tell (another 4xx) leaves it to the send itself,
     * which the same server's verdict decides.
     */
    void check(int executionId, const KnownCallback &onKnown, const ErrorCallback &onError);

private:
    ApiRepository *m_api;
    TaskRepository *m_tasks;
    SettingsStore *m_settings;
};
