#pragma once

#include "model/tasks/MarkersDataItem.h"
#include "model/tasks/filters/FilterItem.h"
#include "network/NetworkCallbacks.h"

#include <QList>
#include <QSet>

#include <functional>

class ApiRepository;
class FilterRepository;
class GeoManager;
class SettingsStore;
class TaskRepository;

/**
 * Fills the task cache from the server around a map position: the offered tasks are replaced, the
 * assigned ones merged with what is being worked on here.
 */
class ProgressTasksListInteractor
{
public:
    ProgressTasksListInteractor(ApiRepository *apiRepository, FilterRepository *filterRepository,
                                TaskRepository *taskRepository, SettingsStore *settings, GeoManager *geoManager);
    virtual ~ProgressTasksListInteractor() = default;

    ProgressTasksListInteractor(const ProgressTasksListInteractor &) = delete;
    ProgressTasksListInteractor &operator=(const ProgressTasksListInteractor &) = delete;

    /** The markers as the server sends them; nothing is stored. */
    virtual void loadTasksFromApi(double latitude, double longitude, double zoom,
                                  const std::function<void(const MarkersDataItem &)> &success,
                                  const ErrorCallback &error);

    /**
     * On success the position is kept as the last map position; on failure nothing changes. told, before
     * success, receives what the inspector is to read of a stored task the reply no longer lists that stays
     * because its answers are on the phone only. A reply that comes after a later call was made stores nothing
     * and reports success: the later call brings the place's tasks.
     */
    void proceedNewLocations(double latitude, double longitude, double zoom, const std::function<void()> &success,
                             const ErrorCallback &error, const std::function<void(const QString &)> &told = {});
    /** Again at the last map position (a fixed place in Moscow at zoom 1 before the first request). */
    void proceedCurrentLocation(const std::function<void()> &success, const ErrorCallback &error,
                                const std::function<void(const QString &)> &told = {});

    void clearNewTasks();
    QList<FilterItem> getFiltersFromDb();

private:
    /** False when the tasks of the reply were not stored. */
    [[nodiscard]] bool storeMarkers(MarkersDataItem markers, double latitude, double longitude, double zoom);
    [[nodiscard]] bool replaceNewTasks(const MarkersDataItem &markers);
    /** Fills m_keptUnlisted with the stored tasks it would have dropped that hold unsent work. */
    [[nodiscard]] bool mergeAssignedTasks(const MarkersDataItem &markers);

    ApiRepository *m_apiRepository;
    FilterRepository *m_filterRepository;
    TaskRepository *m_taskRepository;
    SettingsStore *m_settings;
    GeoManager *m_geoManager;
    /** The tasks the last merge kept although the reply no longer lists them. */
    QList<TaskItem> m_keptUnlisted;
    // The kept tasks the inspector was told of.
    QSet<int> m_toldUnlisted;
    // Numbers the refreshes asked for: only the answer to the last one is stored.
    quint64 m_lastAsked = 0;
};
