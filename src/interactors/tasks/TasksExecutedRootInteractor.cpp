#include "TasksExecutedRootInteractor.h"

#include "device/position/GeoManager.h"
#include "interactors/filters/FilterRepository.h"
#include "model/tasks/MarkersDataItem.h"
#include "network/ApiRepository.h"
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
                                              const ErrorCallback &error)
{
    ApiRepository *apiRepository = m_apiRepository;
    TaskRepository *taskRepository = m_taskRepository;
    GeoManager *geoManager = m_geoManager;
    m_filterRepository->getCompleteTasksFilter(
        [apiRepository, taskRepository, geoManager, success, error](const OutgoingTaskFilters &filters) {
            apiRepository->getTasks(
                filters,
                [taskRepository, geoManager, success, error](MarkersDataItem markers) {
                    markers.updateDistances(geoManager->latitude(), geoManager->longitude());
                    const QList<TaskItem> tasks = markers.executedTasks();
                    // The page lists what is stored: a list not stored is not offered as the new one.
                    if (!taskRepository->saveTasks(tasks)) {
                        qWarning() << "The executed tasks were not stored";
                        if (error)
                            error(QCoreApplication::translate("TasksExecutedRootInteractor",
                                                              "Список выполненных заданий не сохранён на устройстве"));
                        return;
                    }
                    if (success)
                        success(tasks);
                },
                error);
        },
        error);
}
