#pragma once

#include "network/NetworkCallbacks.h"

#include <QStringList>
#include <QtGlobal>

#include <functional>

class ApiRepository;
class SettingsStore;
class TaskRepository;
struct ReserveData;
struct ServerAnswersRequest;

/**
 * What every road learns before it sends an own task's execution (AnswersSender asks it for the queue and the screen's
 * Send alike): whether the server took answers for it since this
 * phone took the content, from the completion the server lists for the task now against the one the phone knows the
 * server took from it (UnsentExecutions::knownCompletion). Where it did, the phone's rows do not go over them: the
 * execution is held for the inspector's Send, which meets the server's copy as newer. A later completion whose copy
 * holds exactly the answers of one try of this phone's whose completion it did not know is that try's: it is recorded
 * as accepted, and what was written since goes. A completion in the very second of the phone's accepted send is told
 * by the copy too. Executions of other kinds (an activity's step, a notice's submission) have no listed completion and
 * go as before.
 */
class QueuedSendCheck
{
public:
    /**
     * held: the server holds newer answers, and the execution now waits for the inspector's Send. mayBeOwn: the phone
     * could not tell them from those of its own send whose reply never came.
     */
    using KnownCallback = std::function<void(bool held, bool mayBeOwn)>;

    QueuedSendCheck(ApiRepository *api, TaskRepository *tasks, SettingsStore *settings);

    /**
     * Asks the server for the task of the execution and compares; where it lists a later completion and a send of the
     * phone's was not heard of, asks for the server's copy too. onKnown runs once it is known (and, where newer, the
     * hold is stored); onError where it is not: an ask failed in a way a later try may mend, the sign-in ended, or the
     * hold could not be stored. A server that refuses to give the task (another 4xx) leaves it to the send itself,
     * which the same server's verdict decides, unless the server's copy is recorded newer already: that stays newer,
     * and the execution is held.
     */
    void check(int executionId, const KnownCallback &onKnown, const ErrorCallback &onError);

    /** The marks of the answers a body gives ("<uuid> <end time>"), by which the server's copy names them back. */
    static QStringList sentMarks(const ServerAnswersRequest &answers);
    /** Whether the server's copy holds exactly the answers of the marks, every one of them and nothing else. */
    static bool holdsOnly(const ReserveData &copy, const QStringList &marks);

private:
    /** The server lists a completion later than the phone knows: held, unless its copy is this phone's unheard send. */
    static void compareCopy(ApiRepository *api, SettingsStore *settings, int executionId, qint64 listedCompletion,
                            const KnownCallback &onKnown, const ErrorCallback &onError);

    ApiRepository *m_api;
    TaskRepository *m_tasks;
    SettingsStore *m_settings;
};
