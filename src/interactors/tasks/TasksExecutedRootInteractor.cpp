#include "TasksExecutedRootInteractor.h"

#include "device/position/GeoManager.h"
#include "interactors/filters/FilterRepository.h"
#include "model/tasks/MarkersDataItem.h"
#include "network/ApiRepository.h"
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
    m_filterRepository->getCompleteTasksFilter(
        [apiRepository, taskRepository, geoManager, success, error, told](const OutgoingTaskFilters &filters) {
            apiRepository->getTasks(
                filters,
                [taskRepository, geoManager, success, error, told](MarkersDataItem markers) {
                    markers.updateDistances(geoManager->latitude(), geoManager->longitude());
                    // Closed on the server while its answers are on the phone only: the task stays where the
                    // inspector works on it, and its answers stay to be sent and kept at a sign-out.
                    QList<TaskItem> tasks;
                    bool keptUnsent = false;
                    const QList<TaskItem> executed = markers.executedTasks();
                    QList<int> ids;
                    for (const TaskItem &task : executed) {
                        if (task.executionId > 0)
                            ids.append(task.executionId);
                    }
                    const QList<int> holding = UnsentWorkGate::holdingUnsent(ids);
                    for (const TaskItem &task : executed) {
                        if (holding.contains(task.executionId)) {
                            qInfo() << "Task" << task.executionId << "closed on the server holds unsent answers";
                            keptUnsent = true;
                            continue;
                        }
                        tasks.append(task);
                    }
                    // The page lists what is stored: a list not stored is not offered as the new one.
                    if (!taskRepository->saveTasks(tasks)) {
                        qWarning() << "The executed tasks were not stored";
                        if (error)
                            error(QCoreApplication::translate("TasksExecutedRootInteractor",
                                                              "Список выполненных заданий не сохранён на устройстве"));
                        return;
                    }
                    if (keptUnsent && told)
                        told(UnsentExecutions::closedWithUnsentText());
                    if (success)
                        success(tasks);
                },
                error);
        },
        error);
}
