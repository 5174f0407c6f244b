#pragma once

#include "model/tasks/TaskItem.h"
#include "network/NetworkCallbacks.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class ApiRepository;
class FilterRepository;
class GeoManager;
class TaskRepository;

/** Fetches the executed tasks and keeps them in the task cache. */
class TasksExecutedRootInteractor
{
public:
    TasksExecutedRootInteractor(ApiRepository *apiRepository, FilterRepository *filterRepository,
                                TaskRepository *taskRepository, GeoManager *geoManager);

    /**
     * Success receives exactly the tasks stored, every one of list type "executed". A task whose execution
     * holds work the server has not taken stays as it is stored; told then hears why, once per load.
     */
    void loadAndSave(const std::function<void(const QList<TaskItem> &)> &success, const ErrorCallback &error,
                     const std::function<void(const QString &)> &told = {});

private:
    ApiRepository *m_apiRepository;
    FilterRepository *m_filterRepository;
    TaskRepository *m_taskRepository;
    GeoManager *m_geoManager;
    // The closed tasks kept for their unsent answers that the inspector was told of; shared with the replies.
    std::shared_ptr<QSet<int>> m_toldClosed = std::make_shared<QSet<int>>();
};
