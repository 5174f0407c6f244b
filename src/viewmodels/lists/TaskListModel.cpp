/*
 * Refreshes the main task list in two asynchronous steps: first the lists around the current
 * location, then the executed tasks, after which the active list is loaded again. The second step
 * is skipped when the unallocated list is active. A busy indicator is shown at the start, and
 * every path that ends the refresh has to hide it.
 */
#include "TaskListModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/TasksExecutedRootInteractor.h"

#include <QPointer>

TaskListModel::TaskListModel(TaskListInteractor *taskListInteractor, InfoConnectionsModel *infoConnectionsModel,
                             NetworkStateInteractor *networkStateInteractor, TaskStateModel *taskStateModel,
                             GeoManager *geoManager, ProgressTasksListInteractor *progressTasksListInteractor,
                             TasksExecutedRootInteractor *tasksExecutedRootInteractor, QObject *parent)
    : BaseTaskListModel(taskListInteractor, infoConnectionsModel, networkStateInteractor, taskStateModel, geoManager,
                        parent)
    , m_progressTasksListInteractor(progressTasksListInteractor)
    , m_tasksExecutedRootInteractor(tasksExecutedRootInteractor)
{
}

void TaskListModel::refreshTasks()
{
    infoConnectionsModel()->showBusyIndicatorUi();
    loadTasks();
}

void TaskListModel::clearUnallocatedTasks()
{
    m_progressTasksListInteractor->clearNewTasks();
}

void TaskListModel::loadTasks()
{
    // The callbacks may run after this model is destroyed; the QPointer then reads as null and
    // they do nothing.
    QPointer<TaskListModel> self(this);
    m_progressTasksListInteractor->proceedCurrentLocation(
        [self] {
            if (self)
                self->onLoaded();
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->infoConnectionsModel()->hideBusyIndicatorUi();
            self->infoConnectionsModel()->showErrorMessageUi(message);
        },
        [self](const QString &kept) {
            // A warning does not end the step, so the busy indicator stays until success or
            // failure is reported.
            if (self)
                self->infoConnectionsModel()->showWarningMessageUi(kept);
        });
}

void TaskListModel::onLoaded()
{
    // The unallocated list does not need the executed tasks, so the refresh ends here without the
    // second request.
    if (activeTaskType() == Unallocated) {
        loadActiveList(false);
        infoConnectionsModel()->hideBusyIndicatorUi();
        return;
    }
    QPointer<TaskListModel> self(this);
    m_tasksExecutedRootInteractor->loadAndSave(
        [self](const QList<TaskItem> &) {
            if (!self)
                return;
            self->infoConnectionsModel()->hideBusyIndicatorUi();
            // Only the list is replaced: an empty completed list must not start another refresh.
            self->loadActiveList(false);
        },
        [self](const QString &message) {
            if (!self)
                return;
            // On failure loadActiveList is not called, so this path leaves the shown list alone.
            self->infoConnectionsModel()->hideBusyIndicatorUi();
            // The server's text is appended only if there is one, so an empty message does not
            // leave a dangling colon.
            const QString failed = tr("Не удалось загрузить список задач");
            self->infoConnectionsModel()->showErrorMessageUi(message.isEmpty() ? failed : failed + QStringLiteral(": ")
                                                                                              + message);
        },
        [self](const QString &kept) {
            if (self)
                self->infoConnectionsModel()->showWarningMessageUi(kept);
        });
}
