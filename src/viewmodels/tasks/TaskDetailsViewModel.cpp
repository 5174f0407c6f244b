/*
 * Shows one task, keeps it current and opens its execution. Tasks arrive from the task model or by
 * id from the server and go through applyTask, which stores the copy that the buttons, getters and
 * track later read. Pressing execute opens a task from the device or requests it first; the answer
 * comes back in callbacks that build the chains and then navigate. Executions selected elsewhere
 * take a parallel path through openSelectedExecution. Both paths first ask the progress view model
 * whether the fields on screen can be left, and both run the building step inside opensCleanly.
 */
#include "TaskDetailsViewModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/pages/PageNames.h"
#include "common/constants/TaskKinds.h"
#include "common/utils/ListUtils.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/BusyIndicatorLease.h"
#include "viewmodels/tasks/TaskModel.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {
const QString kNoTaskWarning = QStringLiteral("Can not load task from db.");
const QString kButtonTaskType = QStringLiteral("button");

// Lists whose tasks must be assigned through the interactor before they can be opened; the execute
// button sends them to assignTask rather than getExecution.
bool isAssignable(const QString &listType)
{
    return listType == TaskListKinds::newTask || listType == TaskListKinds::testsNew || listType == TaskListKinds::my
        || listType == TaskListKinds::testsMy;
}

// Tasks of these lists open without a download. The same test decides in onInitData whether a
// failed refresh may fall back to the copy in hand.
bool isOnDevice(const QString &listType)
{
    return listType == TaskListKinds::inProgress || listType == TaskListKinds::testsInProgress;
}
} // namespace

// The pointers are kept as given and are not deleted by this class, so the objects must outlive it
// and the requests it starts.
TaskDetailsViewModel::TaskDetailsViewModel(NetworkStateInteractor *networkStateInteractor,
                                           TaskStateManager *taskStateManager,
                                           TaskDetailsInteractor *taskDetailsInteractor,
                                           TaskProgressViewModel *taskProgressViewModel, TaskModel *taskModel,
                                           GlobalRouter *globalRouter, InfoConnectionsModel *infoConnectionsModel,
                                           QObject *parent)
    : QObject(parent)
    , m_networkStateInteractor(networkStateInteractor)
    , m_taskStateManager(taskStateManager)
    , m_taskDetailsInteractor(taskDetailsInteractor)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_taskModel(taskModel)
    , m_globalRouter(globalRouter)
    , m_infoConnectionsModel(infoConnectionsModel)
{
    connect(m_taskModel, &TaskModel::loadTaskFromTaskModel, this, &TaskDetailsViewModel::loadTaskFromTaskModel);
}

void TaskDetailsViewModel::loadTaskFromTaskModel()
{
    const boost::optional<TaskItem> task = m_taskModel->currentTask();
    if (!task) {
        qWarning() << kNoTaskWarning;
        return;
    }
    onInitData(*task);
}

// Set by applyTask from isMyBackup() and dropped by executeTask, so it describes the task as last
// shown or opened.
bool TaskDetailsViewModel::isTaskReservedLiveData() const
{
    return m_isTaskReservedLiveData;
}

bool TaskDetailsViewModel::isExecuted() const
{
    return m_task && m_task->type == TaskListKinds::executed;
}

// Three routes by list: a task on the device is built at once, an assignable one is assigned
// first, and one from another list has its execution requested. The network is checked after the
// first route, so tasks on the device open offline.
void TaskDetailsViewModel::onClickedExecuteButton(bool isRestoreFromBackup)
{
    InfoConnectionsModel *info = m_infoConnectionsModel;
    // The returned function is copied into the callbacks, so the indicator can outlast this call
    // and end when the request does. A route that returns early has to call it, or the page stays
    // busy.
    const std::function<void()> hide = BusyIndicatorLease::show(info);
    if (!m_task) {
        qWarning() << kNoTaskWarning;
        hide();
        return;
    }
    // A copy, because m_task can be replaced by applyTask while the opening is still using these
    // values.
    const TaskItem task = *m_task;
    // The answers may arrive after this object is destroyed; the QPointer then reads as null and
    // the callbacks stop before touching members.
    QPointer<TaskDetailsViewModel> self(this);

    if (isOnDevice(task.type)) {
        if (!m_taskProgressViewModel->leaveFieldsForOpening()) {
            hide();
            return;
        }
        // This route skips executeTask, since m_task already holds the task with its list type.
        // That is why dataLoaded is emitted here by hand, while the download routes get it from
        // executeTask.
        const bool opened = opensCleanly(
            [this, &task] {
                m_taskStateManager->addTask(task.executionId, 0);
                m_taskProgressViewModel->loadDataAndBuildChains(task.executionId, task.type);
            },
            true);
        // Called before the result is looked at, so that a broken execution ends the indicator
        // too.
        hide();
        if (!opened)
            return;
        emit dataLoaded();
        openExecution();
        return;
    }
    if (!mayDownload(hide))
        return;

    if (isAssignable(task.type)) {
        // The list the task moves to on assignment: a task from testsNew whose isTest() is true
        // goes to testsInProgress, an ordinary one from newTask to inProgress.
        const QString targetType = task.isTest() ? TaskListKinds::testsInProgress : TaskListKinds::inProgress;
        m_taskDetailsInteractor->assignTask(
            task, isRestoreFromBackup, targetType,
            [self, hide](const TaskItem &assigned) {
                // hide does not depend on this object, so the indicator is still ended when the
                // view model is gone.
                if (!self) {
                    hide();
                    return;
                }
                // Assigned and stored either way: the task leaves the list of those to take.
                if (!self->m_taskProgressViewModel->leaveFieldsForOpening()) {
                    self->m_taskDetailsInteractor->removeTaskFromCache(assigned);
                    hide();
                    return;
                }
                const bool opened = self->opensCleanly(
                    [&self, &assigned] {
                        self->m_taskStateManager->addTask(assigned.executionId, 0);
                        // Tests are opened as ordinary tasks once they are on the device.
                        self->executeTask(assigned, TaskListKinds::inProgress);
                    },
                    true);
                // When the step threw, the cache entry is kept, unlike the branch above where the
                // fields could not be left.
                if (opened)
                    self->m_taskDetailsInteractor->removeTaskFromCache(assigned);
                hide();
                // Told after hide and before navigation, and also when the opening failed, because
                // the notice concerns the stored answers and not the page.
                self->tellServerAnswers(assigned.executionId);
                if (opened)
                    self->openExecution();
            },
            [info, hide](const NetworkFailure &failure) {
                // Captures info and not self: the failure is shown even if the view model no
                // longer exists.
                hide();
                if (!tellOpeningUnderWay(info, failure))
                    info->showErrorMessageUi(failure.text);
            },
            [info, hide](const QString &message) {
                hide();
                info->showInfoMessageUi(tr("Не удалось загрузить все аттачменты. %1").arg(message));
            });
        return;
    }

    // Reached by tasks that are neither on the device nor assignable, executed ones among them.
    // The received type is kept, so an executed task stays executed, and no cache entry is
    // removed.
    m_taskDetailsInteractor->getExecution(
        task, task.type,
        [self, hide](const TaskItem &received) {
            if (!self) {
                hide();
                return;
            }
            if (!self->m_taskProgressViewModel->leaveFieldsForOpening()) {
                hide();
                return;
            }
            const bool opened = self->opensCleanly(
                [&self, &received] {
                    self->m_taskStateManager->addTask(received.executionId, 0);
                    self->executeTask(received, received.type);
                },
                true);
            hide();
            self->tellServerAnswers(received.executionId);
            if (opened)
                self->openExecution();
        },
        [info, hide](const NetworkFailure &failure) {
            hide();
            if (tellOpeningUnderWay(info, failure))
                return;
            qWarning() << "Can not get completed task. Error:" << failure.text;
            info->showErrorMessageUi(tr("Ошибка загрузки задачи: %1").arg(failure.text));
        },
        // The task is open: the words name the files its questions show as not loaded.
        [info](const QString &message) {
            info->showInfoMessageUi(tr("Не удалось загрузить все аттачменты. %1").arg(message));
        });
}

QString TaskDetailsViewModel::openingUnderWayText()
{
    return tr("Задание уже открывается: дождитесь окончания загрузки его файлов.");
}

bool TaskDetailsViewModel::tellOpeningUnderWay(InfoConnectionsModel *info, const NetworkFailure &failure)
{
    // Another press while an opening fetches its files: that opening goes on and opens its task, so this is no
    // failure to load one.
    if (failure.cause != NetworkFailure::Busy)
        return false;
    qInfo() << "An opening is under way; the press waits for nothing";
    info->showInfoMessageUi(openingUnderWayText());
    return true;
}

void TaskDetailsViewModel::onClickedExecuteButton()
{
    onClickedExecuteButton(false);
}

// The stored task is cleared first. If that fails, the method stops with the state manager, the
// model and the page still as they were.
void TaskDetailsViewModel::onClickedClearTask()
{
    if (!m_task) {
        qWarning() << kNoTaskWarning;
        return;
    }
    const int executionId = m_task->executionId;
    if (!m_taskDetailsInteractor->clearTask(executionId)) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось сохранить задачу %1").arg(executionId));
        return;
    }
    m_taskStateManager->clearTask(executionId, 0);
    m_taskModel->onTaskItemChanged();
    // Read again after the model has been told of the change, so the page shows the model's
    // current copy and not the one m_task held before clearing.
    const boost::optional<TaskItem> task = m_taskModel->currentTask();
    if (!task) {
        qWarning() << kNoTaskWarning;
        return;
    }
    applyTask(*task);
}

int TaskDetailsViewModel::outputTrackSize() const
{
    return m_outputTrack.size();
}

// A refused index gives a warning and 0. Since 0 is also a possible coordinate, callers should
// stay below outputTrackSize() instead of testing the result.
double TaskDetailsViewModel::outputTrackLatitude(int index) const
{
    if (!isIndexValid(index, m_outputTrack.size())) {
        qWarning() << "No output track point" << index;
        return 0;
    }
    return m_outputTrack.at(index).first;
}

double TaskDetailsViewModel::outputTrackLongitude(int index) const
{
    if (!isIndexValid(index, m_outputTrack.size())) {
        qWarning() << "No output track point" << index;
        return 0;
    }
    return m_outputTrack.at(index).second;
}

void TaskDetailsViewModel::onClickedExecuteVaskTask(const QString &sExecutionId, int standardEntityId)
{
    openSelectedExecution(SelectedExecution::Vask, sExecutionId, standardEntityId, QString());
}

// Prepares the execution without opening a page; onClickedOpenSelectedVaskTask does the opening
// later.
void TaskDetailsViewModel::onClickedSelectVaskTask(const QString &sExecutionId, int standardEntityId)
{
    openSelectedExecution(SelectedExecution::VaskForConference, sExecutionId, standardEntityId, QString());
}

// Second half of onClickedSelectVaskTask: sends the signal and pushes the page that
// openSelectedExecution leaves out for that kind. It loads nothing itself, so the selection has to
// have been built before.
void TaskDetailsViewModel::onClickedOpenSelectedVaskTask()
{
    emit dataLoaded();
    m_globalRouter->pushScreen(PageNames::TaskChains);
}

void TaskDetailsViewModel::onClickedExecuteNoticeTask(const QString &noticeKey)
{
    // The empty id and -1 are fillers: for a notice, openSelectedExecution takes the id from the
    // current task and leaves standardEntityId alone.
    openSelectedExecution(SelectedExecution::Notice, QString(), -1, noticeKey);
}

bool TaskDetailsViewModel::isVaskTask() const
{
    return m_taskStateManager->isVaskTask();
}

void TaskDetailsViewModel::loadTaskById()
{
    QList<TaskItem> tasks;
    // first() needs a non-empty list, so a true answer must come with at least one task.
    if (m_taskModel->tasksOfCurrentExecution(tasks))
        onInitDataById(tasks.first().executionId, tasks.first().type);
}

void TaskDetailsViewModel::loadTaskByIdAndOpenIt(int executionId)
{
    onInitDataByIdAndOpenTaskPage(executionId);
}

bool TaskDetailsViewModel::isButtonType() const
{
    // Matches a part of the type in either letter case: "BigButton" counts as well as "button".
    // Without a task the answer is false.
    return m_task && m_task->taskType.contains(kButtonTaskType, Qt::CaseInsensitive);
}

void TaskDetailsViewModel::onInitData(const TaskItem &task)
{
    // Offline, the task is shown exactly as passed in, with no indicator and no error.
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        applyTask(task);
        return;
    }
    QPointer<TaskDetailsViewModel> self(this);
    InfoConnectionsModel *info = m_infoConnectionsModel;
    info->showBusyIndicatorUi();
    m_taskDetailsInteractor->refreshTask(
        task,
        [self, info, task](const TaskItem &fresh) {
            // The refreshed copy replaces the content, but these three fields stay as they were
            // before the request. The type matters most: it selects the route of the execute
            // button, so a refresh must not move the task to another list.
            TaskItem shown = fresh;
            shown.type = task.type;
            shown.isDownloadedWithServer = task.isDownloadedWithServer;
            shown.localCreatedAt = task.localCreatedAt;
            if (self)
                self->applyTask(shown);
            info->hideBusyIndicatorUi();
        },
        [self, info, task](const QString &message) {
            qWarning() << message;
            info->hideBusyIndicatorUi();
            info->showErrorMessageUi(message);
            if (!self)
                return;
            // A task on the device can still be opened without the server, so its older copy is
            // shown. For other lists the page is told that loading failed and m_task is left
            // unchanged.
            if (isOnDevice(task.type))
                self->applyTask(task);
            else
                emit self->loadingDataFailed();
        });
}

// The caller's type replaces the one the server sent, both on the page and in the stored row.
void TaskDetailsViewModel::onInitDataById(int executionId, const QString &type)
{
    QPointer<TaskDetailsViewModel> self(this);
    InfoConnectionsModel *info = m_infoConnectionsModel;
    info->showBusyIndicatorUi();
    m_taskDetailsInteractor->getTaskById(
        executionId,
        [self, info, type](const TaskItem &received) {
            info->hideBusyIndicatorUi();
            if (!self)
                return;
            TaskItem task = received;
            task.type = type;
            self->applyTask(task);
            emit self->taskTypeChanged(type);
            // The page shows the task the server sent either way; the row is only the list's copy.
            if (!self->m_taskDetailsInteractor->saveTask(task))
                qWarning() << "Task" << task.executionId << "was not stored";
            // Told after the save attempt, so a reload it triggers comes after the new row has
            // been written.
            self->m_taskModel->onTaskItemChanged();
        },
        [info](const QString &message) {
            info->hideBusyIndicatorUi();
            info->showErrorMessageUi(tr("Ошибка получения списка задач: %1").arg(message));
        });
}

// Unlike onInitDataById, this keeps the type the server sent and then navigates to the details
// page.
void TaskDetailsViewModel::onInitDataByIdAndOpenTaskPage(int executionId)
{
    QPointer<TaskDetailsViewModel> self(this);
    InfoConnectionsModel *info = m_infoConnectionsModel;
    info->showBusyIndicatorUi();
    m_taskDetailsInteractor->getTaskById(
        executionId,
        [self, info](const TaskItem &task) {
            info->hideBusyIndicatorUi();
            if (!self)
                return;
            self->applyTask(task);
            emit self->taskTypeChanged(task.type);
            // The page shows the task the server sent either way; the row is only the list's copy.
            if (!self->m_taskDetailsInteractor->saveTask(task))
                qWarning() << "Task" << task.executionId << "was not stored";
            self->m_taskModel->onTaskItemChanged();
            // Pushed last, so the page opens with the task already applied; on failure the user
            // stays where they were.
            self->m_globalRouter->pushScreen(PageNames::TaskDetails);
        },
        [info](const QString &message) {
            info->hideBusyIndicatorUi();
            info->showErrorMessageUi(tr("Ошибка получения задания: %1").arg(message));
        });
}

// The single place where a new task is put in m_task, together with the model's current task, the
// reserved flag and the track. Signals go out after m_task is set, so slots that call the getters
// read the new task.
void TaskDetailsViewModel::applyTask(const TaskItem &task)
{
    m_task = task;
    m_taskModel->setCurrentTask(task);
    m_isTaskReservedLiveData = task.isMyBackup();
    emit taskTypeChanged(task.type);
    // A track needs at least two entries. Points with fewer than two numbers are skipped: {55.7,
    // 37.6}, {55.8}, {55.9, 37.7} gives a track of two points.
    if (task.location.size() > 1) {
        m_outputTrack.clear();
        for (const QList<double> &point : task.location) {
            if (point.size() >= 2)
                m_outputTrack.append(qMakePair(point.at(0), point.at(1)));
        }
        m_outputTrackExecutionId = task.executionId;
    } else if (task.executionId != m_outputTrackExecutionId) {
        // Reached when another execution brings no track. For the same execution the old one is
        // kept: if 7 has three points and is applied again with an empty location, the three
        // remain, while applying 8 that way clears them.
        m_outputTrack.clear();
        m_outputTrackExecutionId = task.executionId;
    }
    emit outputTrackSizeChanged();
    emit readyToLoad();
}

// Changes the type on a copy, applies it and builds the chains. Exceptions pass through to
// opensCleanly, which both callers wrap around this call.
void TaskDetailsViewModel::executeTask(const TaskItem &task, const QString &listType)
{
    TaskItem executed = task;
    executed.type = listType;
    applyTask(executed);
    // Must follow applyTask, which sets the flag again from isMyBackup().
    m_isTaskReservedLiveData = false;
    qInfo() << "Task assign done - successfuly.";
    if (!m_taskProgressViewModel->loadDataAndBuildChains(executed.executionId, listType))
        return;
    emit dataLoaded();
}

void TaskDetailsViewModel::tellServerAnswers(int executionId)
{
    const QString notice = m_taskDetailsInteractor->takeServerAnswersNotice(executionId);
    if (!notice.isEmpty())
        m_infoConnectionsModel->showInfoMessageUi(notice);
}

void TaskDetailsViewModel::fetchGonePictures(int executionId)
{
    const QPointer<TaskDetailsViewModel> self(this);
    m_taskDetailsInteractor->fetchGoneChoicePictures(executionId, [self, executionId](int fetched,
                                                                                      const QString &notFetched) {
        if (!self)
            return;
        // The two results are independent: with two pictures fetched and others missing, the
        // message is shown and the signal is sent as well.
        if (!notFetched.isEmpty())
            self->m_infoConnectionsModel->showInfoMessageUi(notFetched);
        if (fetched > 0)
            emit self->choicePicturesFetched(executionId);
    });
}

void TaskDetailsViewModel::openExecution()
{
    if (m_task)
        fetchGonePictures(m_task->executionId);
    // A meeting task that is not executed is handed to the progress view model and no page is
    // pushed here. An executed one falls through to the chains page like an ordinary task.
    if (m_taskModel->isVksTask() && m_task && m_task->type != TaskListKinds::executed) {
        m_taskProgressViewModel->processStartVks(m_task->executionId);
        m_taskProgressViewModel->changedExecutionState();
        return;
    }
    m_globalRouter->pushScreen(PageNames::TaskChains);
}

// The step runs at once, inside this call, which is why callers may capture locals by reference.
// Exceptions not derived from std::exception are not caught, and what the step changed before
// throwing is not undone.
bool TaskDetailsViewModel::opensCleanly(const std::function<void()> &step, bool leavePage)
{
    try {
        step();
        return true;
    } catch (const std::exception &exception) {
        emit m_infoConnectionsModel->showMessage(tr("Ошибка в пришедшем задании. Обратитесь в тех поддержку."),
                                                 InfoConnectionsModel::ERROR);
        qWarning() << exception.what();
        if (leavePage)
            m_globalRouter->popTaskDetails();
        return false;
    }
}

bool TaskDetailsViewModel::mayDownload(const std::function<void()> &hide)
{
    // Checked before general availability so that a Wi-Fi-only setting also stops a download over
    // mobile data. With the setting off, a missing Wi-Fi is ignored and just the second check
    // counts.
    if (!m_networkStateInteractor->isWifiConnected() && m_taskDetailsInteractor->isOnlyWifiDownload()) {
        hide();
        m_infoConnectionsModel->showErrorMessageUi(tr("Не удается подключиться к сети."));
        return false;
    }
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        hide();
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return false;
    }
    return true;
}

// Common path of the three kinds of selection. The task is saved, applied and registered with the
// state manager before the chains are built, so a failed build leaves it as the current task.
void TaskDetailsViewModel::openSelectedExecution(SelectedExecution kind, const QString &sExecutionId,
                                                 int standardEntityId, const QString &noticeKey)
{
    // The other two kinds show no indicator, so each exit below hides it under the same condition.
    const bool showsBusy = kind == SelectedExecution::Vask;
    if (showsBusy)
        m_infoConnectionsModel->showBusyIndicatorUi();
    boost::optional<TaskItem> selected = m_taskModel->currentTask();
    if (!selected) {
        qWarning() << kNoTaskWarning;
        if (showsBusy)
            m_infoConnectionsModel->hideBusyIndicatorUi();
        return;
    }
    // Nothing of the selected execution is put in place while the fields on screen cannot be left.
    if (!m_taskProgressViewModel->leaveFieldsForOpening()) {
        if (showsBusy)
            m_infoConnectionsModel->hideBusyIndicatorUi();
        return;
    }
    TaskItem task = *selected;
    // A notice of an executed task keeps that type, and with it the meeting check in openExecution
    // and isExecuted() stay true to it. Other combinations become inProgress, such as an executed
    // task selected as Vask.
    if (kind != SelectedExecution::Notice || task.type != TaskListKinds::executed)
        task.type = TaskListKinds::inProgress;
    if (kind != SelectedExecution::Notice)
        task.standardEntityId = standardEntityId;
    // The execution opens from the selected task either way; its row is only the list's copy.
    if (!m_taskDetailsInteractor->saveTask(task))
        qWarning() << "Task" << task.executionId << "was not stored";
    // Set before the chains are built, so the progress view model already knows of the open
    // meeting page while it loads.
    if (kind == SelectedExecution::VaskForConference)
        m_taskProgressViewModel->setVksPageOpen();
    applyTask(task);
    m_taskStateManager->addTask(task.executionId, 0);

    const bool opened = opensCleanly(
        [this, kind, &task, &sExecutionId, standardEntityId, &noticeKey] {
            if (kind == SelectedExecution::Notice)
                m_taskProgressViewModel->loadNoticeDataAndBuildChains(task.executionId, task.sExecutionId, task.type,
                                                                      noticeKey);
            else
                m_taskProgressViewModel->loadVaskDataAndBuildChains(task.executionId, sExecutionId,
                                                                    TaskListKinds::inProgress, standardEntityId);
        },
        false);
    if (showsBusy)
        m_infoConnectionsModel->hideBusyIndicatorUi();
    // After a failure the user stays on the current page, since leavePage was false. The
    // conference kind ends here too, with its chains built and waiting for
    // onClickedOpenSelectedVaskTask.
    if (!opened || kind == SelectedExecution::VaskForConference)
        return;
    emit dataLoaded();
    m_globalRouter->pushScreen(PageNames::TaskChains);
    fetchGonePictures(task.executionId);
}

// Puts the members back to their starting values. With m_task empty, the execute and clear buttons
// do no more than log a warning until another task is applied. The model's current task is not
// touched here.
void TaskDetailsViewModel::forgetSignedInData()
{
    m_task = boost::none;
    m_outputTrack.clear();
    // Back to the initial value, so the next task applied is compared with no earlier execution.
    m_outputTrackExecutionId = -1;
    m_isTaskReservedLiveData = false;
    emit outputTrackSizeChanged();
}
