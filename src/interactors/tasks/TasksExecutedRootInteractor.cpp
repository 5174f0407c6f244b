#include "TasksExecutedRootInteractor.h"

#include "device/position/GeoManager.h"
#include "interactors/filters/FilterRepository.h"
#include "model/tasks/MarkersDataItem.h"
#include "network/ApiRepository.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/repositories/TaskRepository.h"

#include <QCoreApplication>
#include <QDebug>

TasksExecutedRootInteractor::TasksExecutedRootInteractor(ApiRepository *apiRepository,
                                                         FilterRepository *filterRepository,
                                                         TaskRepository *taskRepository, GeoManager *geoManager)
    : m_apiRepository(apiRepository)
    , m_filterRepository(filterRepository)
    , m_taskRepository(taskRepository)
    , m_geoManager(geoManager)
{
}

void TasksExecutedRootInteractor::loadAndSave(const std::function<void(const QList<TaskItem> &)> &success,
                                              const ErrorCallback &error,
                                              const std::function<void(const QString &)> &told)
{
    ApiRepository *apiRepository = m_apiRepository;
    TaskRepository *taskRepository = m_taskRepository;
    GeoManager *geoManager = m_geoManager;
    const std::shared_ptr<QSet<int>> toldClosed = m_toldClosed;
    m_filterRepository->getCompleteTasksFilter(
        [apiRepository, taskRepository, geoManager, toldClosed, success, error, told](const OutgoingTaskFilters &filters) {
            apiRepository->getTasks(
                filters,
                [taskRepository, geoManager, toldClosed, success, error, told](MarkersDataItem markers) {
                    markers.updateDistances(geoManager->latitude(), geoManager->longitude());
                    // Closed on the server while its answers are on the phone only: the task stays where the
                    // inspector works on it, and its answers stay to be sent and kept at a sign-out.
                    QList<TaskItem> tasks;
                    QStringList untold;
                    const QList<TaskItem> executed = markers.executedTasks();
                    QList<int> ids;
                    QList<QPair<int, int>> listed;
                    for (const TaskItem &task : executed) {
                        if (task.executionId > 0) {
                            ids.append(task.executionId);
                            listed.append({task.executionId, task.issueTaskId});
                        }
                    }
                    // The server holds these executions as done: what an older release left, that the update
                    // could not tell sent or not, is on the server. What was written since stays unsent.
                    if (!UnsentExecutions::recordListedDone(listed))
                        qWarning() << "The executions the server lists as done were not acknowledged";
                    const QList<int> holding = UnsentWorkGate::holdingUnsent(ids);
                    QStringList newerOverUnsent;
                    QStringList mayBeOwn;
                    for (const TaskItem &task : executed) {
                        if (holding.contains(task.executionId)) {
                            qInfo() << "Task" << task.executionId << "closed on the server holds unsent answers";
                            // Completed later than the phone knows the server took from it: another phone's send,
                            // taken after this phone took the content. What the phone wrote since cannot be told
                            // apart from what it took, so its answers wait for the screen's Send, which says they
                            // replace the server's; the completion held for is kept, so this is told once. A send
                            // of the phone's own whose reply never came may be that completion: a queued one stays
                            // queued, for the queue asks the server's copy, and a Send meanwhile meets the copy as
                            // newer.
                            const bool newer = task.completionTime > 0
                                && task.completionTime > UnsentExecutions::knownCompletion(task.executionId);
                            // A send the server took whose completion the phone does not know is most likely that
                            // completion: the ask before the next send compares the server's copy with its marks.
                            if (newer && UnsentExecutions::mayBeOwnAccepted(task.executionId, task.completionTime)) {
                                toldClosed->insert(task.executionId);
                                continue;
                            }
                            const bool unheard = newer && UnsentExecutions::unheardSend(task.executionId);
                            if (unheard
                                && UnsentExecutions::waitingOf(task.executionId).waiting
                                    == UnsentExecutions::Waiting::ForNetwork) {
                                if (!NewerServerCopies::recordNewerOverUnsent(task.executionId))
                                    qWarning() << "Execution" << task.executionId
                                               << "was not recorded as newer on the server over its unsent answers";
                                toldClosed->insert(task.executionId);
                                continue;
                            }
                            bool fresh = false;
                            if (newer) {
                                if (UnsentExecutions::holdForNewerCopy(task.executionId, task.completionTime, &fresh)) {
                                    if (fresh && unheard)
                                        mayBeOwn << UnsentWorkGate::taskName(task);
                                    else if (fresh)
                                        newerOverUnsent << UnsentWorkGate::taskName(task);
                                    toldClosed->insert(task.executionId);
                                    continue;
                                }
                                qWarning() << "Execution" << task.executionId
                                           << "was not recorded as newer on the server over its unsent answers";
                            }
                            // Told once per task, not at every refresh.
                            if (!toldClosed->contains(task.executionId)) {
                                toldClosed->insert(task.executionId);
                                untold << UnsentWorkGate::taskName(task);
                            }
                            continue;
                        }
                        tasks.append(task);
                    }
                    // A completion later than the phone knows the server took from it (its own accepted send, or
                    // the content it took): the server holds the task newer than the content the phone holds.
                    // Recorded before the rows; what the rows show of the completion decides nothing.
                    // A send of the phone's own the server took without naming its time may be that completion:
                    // left to the ask before a send, which compares the server's copy with its marks.
                    QList<int> newer;
                    for (const TaskItem &task : qAsConst(tasks)) {
                        if (task.completionTime > 0
                            && task.completionTime > UnsentExecutions::knownCompletion(task.executionId)
                            && !UnsentExecutions::mayBeOwnAccepted(task.executionId, task.completionTime))
                            newer.append(task.executionId);
                    }
                    const bool recorded = NewerServerCopies::recordListedNewer(newer);
                    if (!recorded)
                        qWarning() << "The tasks completed on the server since their content was taken were not "
                                      "recorded:"
                                   << newer;
                    // The page lists what is stored: a list not stored is not offered as the new one.
                    if (!recorded || !taskRepository->saveTasks(tasks)) {
                        qWarning() << "The executed tasks were not stored";
                        if (error)
                            error(NetworkFailure(
                                QCoreApplication::translate("TasksExecutedRootInteractor",
                                                            "Список выполненных заданий не сохранён на устройстве"),
                                NetworkFailure::NotStored));
                        return;
                    }
                    if (!newerOverUnsent.isEmpty() && told)
                        told(UnsentExecutions::newerOverUnsentText(newerOverUnsent));
                    if (!mayBeOwn.isEmpty() && told)
                        told(UnsentExecutions::mayBeOwnOverUnsentText(mayBeOwn));
                    if (!untold.isEmpty() && told)
                        told(UnsentExecutions::closedWithUnsentText(untold));
                    if (success)
                        success(tasks);
                },
                error);
        },
        error);
}
