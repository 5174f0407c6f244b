#pragma once

#include "model/tasks/TaskItem.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <boost/optional.hpp>

#include <functional>

class GlobalRouter;
class InfoConnectionsModel;
class NetworkFailure;
class NetworkStateInteractor;
class TaskDetailsInteractor;
class TaskModel;
class TaskProgressViewModel;
class TaskStateManager;

/**
 * The task-details page: the task shown, refreshed from the server, and the execute button, which
 * takes the task, downloads its execution or opens the one on the device, then opens the chains
 * page or starts the video meeting. Also opens the activity and notice executions the other pages
 * select, and offers the task's output track.
 */
class TaskDetailsViewModel : public QObject
{
    Q_OBJECT

public:
    TaskDetailsViewModel(NetworkStateInteractor *networkStateInteractor, TaskStateManager *taskStateManager,
                         TaskDetailsInteractor *taskDetailsInteractor, TaskProgressViewModel *taskProgressViewModel,
                         TaskModel *taskModel, GlobalRouter *globalRouter, InfoConnectionsModel *infoConnectionsModel,
                         QObject *parent = nullptr);

    Q_INVOKABLE void loadTaskFromTaskModel();
    /** The sign-in session changed: no task or track of the previous session stays. */
    void forgetSignedInData();
    Q_INVOKABLE bool isTaskReservedLiveData() const;
    Q_INVOKABLE bool isExecuted() const;
    Q_INVOKABLE void onClickedExecuteButton(bool isRestoreFromBackup);
    Q_INVOKABLE void onClickedExecuteButton();
    /** What a press of Execute tells while an earlier opening still fetches its files. */
    static QString openingUnderWayText();
    Q_INVOKABLE void onClickedClearTask();
    Q_INVOKABLE int outputTrackSize() const;
    Q_INVOKABLE double outputTrackLatitude(int index) const;
    Q_INVOKABLE double outputTrackLongitude(int index) const;
    Q_INVOKABLE void onClickedExecuteVaskTask(const QString &sExecutionId, int standardEntityId);
    Q_INVOKABLE void onClickedSelectVaskTask(const QString &sExecutionId, int standardEntityId);
    Q_INVOKABLE void onClickedOpenSelectedVaskTask();
    Q_INVOKABLE void onClickedExecuteNoticeTask(const QString &noticeKey);
    Q_INVOKABLE bool isVaskTask() const;
    Q_INVOKABLE void loadTaskById();
    Q_INVOKABLE void loadTaskByIdAndOpenIt(int executionId);
    Q_INVOKABLE bool isButtonType() const;

    /** Refreshes the task from the server when online, then shows it. */
    void onInitData(const TaskItem &task);
    void onInitDataById(int executionId, const QString &type);
    void onInitDataByIdAndOpenTaskPage(int executionId);

signals:
    void dataLoaded();
    void readyToLoad();
    void loadingDataFailed();
    void taskTypeChanged(QString type);
    void outputTrackSizeChanged();
    /** Pictures of the execution's photo choices came back onto the phone: the fields that show them read them again. */
    void choicePicturesFetched(int executionId);

private:
    enum class SelectedExecution { Vask, VaskForConference, Notice };

    /** Whether the failure is an earlier opening still under way, told then as such. */
    static bool tellOpeningUnderWay(InfoConnectionsModel *info, const NetworkFailure &failure);

    void applyTask(const TaskItem &task);
    void executeTask(const TaskItem &task, const QString &listType);
    /** Tells, once, that the server holds other answers than those the phone keeps unsent. */
    void tellServerAnswers(int executionId);
    /** The chains page, or the video meeting of a meeting task that is not completed yet. */
    void openExecution();
    /** Fetches again the pictures of the opened execution's photo choices that are not on the phone, and tells. */
    void fetchGonePictures(int executionId);
    /**
     * Runs an opening step; a broken execution shows the error and leaves the task-details page when
     * asked to. Answers whether the step went through.
     */
    bool opensCleanly(const std::function<void()> &step, bool leavePage);
    /** The network gate of the execute button; false, after hiding and the message, when nothing may be sent. */
    bool mayDownload(const std::function<void()> &hide);
    void openSelectedExecution(SelectedExecution kind, const QString &sExecutionId, int standardEntityId,
                               const QString &noticeKey);

    boost::optional<TaskItem> m_task;
    NetworkStateInteractor *m_networkStateInteractor;
    TaskStateManager *m_taskStateManager;
    TaskDetailsInteractor *m_taskDetailsInteractor;
    TaskProgressViewModel *m_taskProgressViewModel;
    TaskModel *m_taskModel;
    GlobalRouter *m_globalRouter;
    InfoConnectionsModel *m_infoConnectionsModel;
    QList<QPair<double, double>> m_outputTrack;
    // The track belongs to this execution; another task without a track of its own empties it.
    int m_outputTrackExecutionId = -1;
    bool m_isTaskReservedLiveData = false;
};
