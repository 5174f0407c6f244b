/*
 * Narrows the base task list to the tasks of one marker by installing a list filter before the
 * base class updates. The marker id is set first and takes effect at the next update, which also
 * runs when the base signals a forced change of task type. Refreshing and clearing new tasks are
 * not offered here and only log a warning.
 */
#include "TaskListByMarkerModel.h"

#include <QDebug>

TaskListByMarkerModel::TaskListByMarkerModel(TaskListInteractor *taskListInteractor,
                                             InfoConnectionsModel *infoConnectionsModel,
                                             NetworkStateInteractor *networkStateInteractor,
                                             TaskStateModel *taskStateModel, GeoManager *geoManager,
                                             QObject *parent)
    : BaseTaskListModel(taskListInteractor, infoConnectionsModel, networkStateInteractor, taskStateModel, geoManager,
                        parent)
{
    connect(this, &BaseTaskListModel::taskTypeChangedForced, this, &TaskListByMarkerModel::update);
}

void TaskListByMarkerModel::update()
{
    // Captured by value, so the installed filter keeps this id even if setMarkerId is called
    // later; update has to run again to replace it.
    const int markerId = m_markerId;
    setListFilter([markerId](QList<TaskItem> &tasks) {
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                                   [markerId](const TaskItem &task) {
                                       // An id of -1 means no marker and removes every task. With
                                       // marker 7, tasks of markers 7, 3 and 7 leave the first and
                                       // the third.
                                       return markerId == -1 || task.markerId != markerId;
                                   }),
                    tasks.end());
    });
    BaseTaskListModel::update();
}

void TaskListByMarkerModel::refreshTasks()
{
    qWarning() << "Can't refresh tasks list from TaskListByMarkerModel!";
}

void TaskListByMarkerModel::clearUnallocatedTasks()
{
    qWarning() << "Can't clear unallocated tasks from TaskListByMarkerModel!";
}

void TaskListByMarkerModel::forgetSignedInData()
{
    // Reset before the base call, so anything it triggers finds no marker chosen.
    m_markerId = -1;
    BaseTaskListModel::forgetSignedInData();
}
