#include "ProgressTasksListInteractor.h"

#include "common/constants/TaskKinds.h"
#include "device/position/GeoManager.h"
#include "interactors/filters/FilterRepository.h"
#include "network/ApiRepository.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QSet>

namespace {

const QStringList newTaskTypes = {TaskListKinds::newTask, TaskListKinds::testsNew};

QSet<int> executionIds(const QList<TaskItem> &tasks)
{
    QSet<int> ids;
    for (const TaskItem &task : tasks)
        ids.insert(task.executionId);
    return ids;
}

} // namespace

ProgressTasksListInteractor::ProgressTasksListInteractor(ApiRepository *apiRepository,
                                                         FilterRepository *filterRepository,
                                                         TaskRepository *taskRepository, SettingsStore *settings,
                                                         GeoManager *geoManager)
    : m_apiRepository(apiRepository)
    , m_filterRepository(filterRepository)
    , m_taskRepository(taskRepository)
    , m_settings(settings)
    , m_geoManager(geoManager)
{
}

void ProgressTasksListInteractor::loadTasksFromApi(double latitude, double longitude, double zoom,
                                                   const std::function<void(const MarkersDataItem &)> &success,
                                                   const ErrorCallback &error)
{
    ApiRepository *apiRepository = m_apiRepository;
    m_filterRepository->getTasks(
        latitude, longitude, zoom,
        [apiRepository, success, error](const OutgoingTaskFilters &filters) {
            apiRepository->getTasks(filters, success, error);
        },
        error);
}

void ProgressTasksListInteractor::proceedNewLocations(double latitude, double longitude, double zoom,
                                                      const std::function<void()> &success,
                                                      const ErrorCallback &error,
                                                      const std::function<void(const QString &)> &told)
{
    const quint64 asked = ++m_lastAsked;
    loadTasksFromApi(
        latitude, longitude, zoom,
        [this, asked, latitude, longitude, zoom, success, error, told](const MarkersDataItem &markers) {
            // The tasks of a place the map has left since would replace those of the place it shows.
            if (asked != m_lastAsked) {
                qInfo() << "The tasks around" << latitude << longitude << "came after a later refresh: not stored";
                if (success)
                    success();
                return;
            }
            m_keptUnlisted.clear();
            if (!storeMarkers(markers, latitude, longitude, zoom)) {
                if (error)
                    error(NetworkFailure(QCoreApplication::translate("ProgressTasksListInteractor",
                                                                     "Список заданий не сохранён на устройстве"),
                                         NetworkFailure::NotStored));
                return;
            }
            // Told once per task: a refresh that keeps it again says nothing new.
            QList<TaskItem> untold;
            for (const TaskItem &task : m_keptUnlisted) {
                if (!m_toldUnlisted.contains(task.executionId)) {
                    m_toldUnlisted.insert(task.executionId);
                    untold.append(task);
                }
            }
            if (!untold.isEmpty() && told)
                told(UnsentWorkGate::unlistedWithUnsentText(untold));
            if (success)
                success();
        },
        error);
}

void ProgressTasksListInteractor::proceedCurrentLocation(const std::function<void()> &success,
                                                         const ErrorCallback &error,
                                                         const std::function<void(const QString &)> &told)
{
    double latitude = 0.0;
    double longitude = 0.0;
    double zoom = 0.0;
    std::tie(latitude, longitude, zoom) = m_settings->location();
    proceedNewLocations(latitude, longitude, zoom, success, error, told);
}

void ProgressTasksListInteractor::clearNewTasks()
{
    // The next refresh deletes them again before it stores its own.
    if (!m_taskRepository->deleteTasksByTypes(newTaskTypes))
        qWarning() << "The new tasks were not cleared";
}

QList<FilterItem> ProgressTasksListInteractor::getFiltersFromDb()
{
    return m_filterRepository->getFiltersFromDb();
}

bool ProgressTasksListInteractor::storeMarkers(MarkersDataItem markers, double latitude, double longitude,
                                               double zoom)
{
    // Distances are the device's, whatever map position was asked for.
    markers.updateDistances(m_geoManager->latitude(), m_geoManager->longitude());
    // Both run: a list that could not take its new tasks still takes the inspector's own.
    const bool replaced = replaceNewTasks(markers);
    const bool merged = mergeAssignedTasks(markers);
    if (!replaced || !merged)
        return false;
    // Only a place whose tasks are stored counts as refreshed: the map asks again for any other.
    keptForRetry(m_settings->setLocation(latitude, longitude, zoom), "setLocation");
    return true;
}

bool ProgressTasksListInteractor::replaceNewTasks(const MarkersDataItem &markers)
{
    // Platform rows of these types (activity forms saved for offline work) survive the delete.
    const bool deleted = m_taskRepository->deleteTasksByTypes(newTaskTypes);
    const bool saved = m_taskRepository->saveTasks(markers.newTasks());
    return deleted && saved;
}

bool ProgressTasksListInteractor::mergeAssignedTasks(const MarkersDataItem &markers)
{
    const QList<TaskItem> stored = m_taskRepository->getAllocatedTasks();
    const QList<TaskItem> server = markers.myTasks();

    QSet<int> inProgress;
    for (const TaskItem &task : stored) {
        if (task.type == TaskListKinds::inProgress || task.type == TaskListKinds::testsInProgress)
            inProgress.insert(task.executionId);
    }
    const QSet<int> storedIds = executionIds(stored);
    const QSet<int> serverIds = executionIds(server);

    // Tasks being worked on here keep their stored content.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<TaskItem> toSave;
    for (TaskItem task : server) {
        if (inProgress.contains(task.executionId))
            continue;
        if (!storedIds.contains(task.executionId))
            task.localCreatedAt = now;
        toSave.append(task);
    }

    QList<TaskItem> toDelete;
    for (const TaskItem &task : stored) {
        if (!serverIds.contains(task.executionId) && task.cleaningType == CleaningWords::drop)
            toDelete.append(task);
    }

    if (!m_taskRepository->saveTasks(toSave))
        return false;
    // One whose answers are on the phone only stays where the inspector works on it, and is told.
    return toDelete.isEmpty() || m_taskRepository->removeTasks(toDelete, &m_keptUnlisted);
}
