#include "QueuedSendCheck.h"

#include "common/constants/TaskKinds.h"
#include "interactors/SignedInAccount.h"
#include "interactors/progress/ProgressText.h"
#include "model/tasks/TaskItem.h"
#include "network/ApiRepository.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/repositories/TaskRepository.h"

#include <QDebug>

QueuedSendCheck::QueuedSendCheck(ApiRepository *api, TaskRepository *tasks, SettingsStore *settings)
    : m_api(api)
    , m_tasks(tasks)
    , m_settings(settings)
{
}

void QueuedSendCheck::check(int executionId, const KnownCallback &onKnown, const ErrorCallback &onError)
{
    const QList<TaskItem> stored = m_tasks->getTasksByExecutionId(executionId);
    if (executionId <= 0 || stored.isEmpty() || stored.first().taskSource != TaskSources::ourTasks) {
        onKnown(false);
        return;
    }
    const SignedInAccount asked(m_settings);
    m_api->getTaskShort(
        executionId,
        [asked, executionId, onKnown, onError](const TaskItem &listed) {
            if (!asked.isCurrent()) {
                onError(NetworkFailure(SignedInAccount::changedText(), NetworkFailure::AccountChanged));
                return;
            }
            // Read when the reply came: an accepted send of the phone's own meanwhile is no news.
            const qint64 known = UnsentExecutions::knownCompletion(executionId);
            if (listed.completionTime <= 0 || listed.completionTime <= known) {
                onKnown(false);
                return;
            }
            qInfo() << "The server took answers of queued execution" << executionId << "at" << listed.completionTime
                    << "since the phone took it (" << known << "): held for the inspector's Send";
            if (!UnsentExecutions::holdForNewerCopy(executionId, listed.completionTime)) {
                onError(NetworkFailure(ProgressText::text("не удалось записать на устройстве, что на сервере более "
                                                          "новые ответы"),
                                       NetworkFailure::NotStored));
                return;
            }
            onKnown(true);
        },
        [executionId, onKnown, onError](const NetworkFailure &failure) {
            if (failure.isRefused()) {
                qWarning().noquote() << "The server did not give the task of queued execution" << executionId
                                     << "(" << failure.text << "): its answers' reply decides";
                onKnown(false);
                return;
            }
            onError(failure);
        });
}
