#pragma once

#include "device/position/LocalClock.h"
#include "model/tasks/RejectionReasonItem.h"
#include "model/tasks/ServerAcceptanceFileData.h"
#include "model/tasks/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <boost/optional.hpp>

class GeoManager;
class InfoConnectionsModel;
class NetworkStateInteractor;
class PlanningViewModel;
class ProgressTasksListInteractor;
class RejectionReasonInteractor;
class SubtitlesModel;
class SystemModel;
class TaskDetailsInteractor;
class TaskListInteractor;
class TaskProgressInteractor;
class TaskStateManager;
class VKSInteractor;

/**
 * The card of the one task the inspector selected: its texts and flags for the pages, its planning,
 * video meeting, taking and giving back, and its files and recordings. The task is a copy of a
 * stored task row.
 */
class TaskModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString planningTime READ planningTime NOTIFY planningTimeChanged)
    Q_PROPERTY(bool isExpiredPlanTime READ isExpiredPlanTime NOTIFY isExpiredPlanTimeChanged)
    Q_PROPERTY(bool isExpiredExecuteBeforeDate READ isExpiredExecuteBeforeDate NOTIFY
                   isExpiredExecuteBeforeDateChanged)
    Q_PROPERTY(int taskDimensionSize READ taskDimensionSize NOTIFY taskDimensionSizeChanged)

public:
    TaskModel(NetworkStateInteractor *networkStateInteractor, TaskListInteractor *taskListInteractor,
              ProgressTasksListInteractor *progressTasksListInteractor,
              RejectionReasonInteractor *rejectionReasonInteractor, TaskDetailsInteractor *taskDetailsInteractor,
              TaskProgressInteractor *taskProgressInteractor, TaskStateManager *taskStateManager,
              SystemModel *systemModel, InfoConnectionsModel *infoConnectionsModel,
              PlanningViewModel *planningViewModel, GeoManager *geoManager, VKSInteractor *vksInteractor,
              SubtitlesModel *subtitlesModel, QObject *parent = nullptr);

    QString planningTime() const;

    Q_INVOKABLE bool isTaskExists() const;
    Q_INVOKABLE bool isVksLinked() const;
    Q_INVOKABLE bool isKnm() const;
    Q_INVOKABLE QString taskName() const;
    /** Where the task's unsent work waits (the network, the inspector's Send, refused with the reason); empty when none. */
    Q_INVOKABLE QString waitingText() const;
    Q_INVOKABLE QString taskId() const;
    Q_INVOKABLE int taskPriority() const;
    Q_INVOKABLE int executionId() const;
    Q_INVOKABLE QString taskType() const;
    Q_INVOKABLE QString taskStatus() const;
    Q_INVOKABLE QString planTime() const;
    Q_INVOKABLE qint64 planTimeTimeStamp() const;
    Q_INVOKABLE QString completionTime() const;
    Q_INVOKABLE bool isExpiredPlanTime() const;
    Q_INVOKABLE bool isExpiredExecuteBeforeDate() const;
    Q_INVOKABLE QString deathTime() const;
    Q_INVOKABLE bool isLessThan24HoursTillDeathTime() const;
    Q_INVOKABLE bool isVksTask() const;
    Q_INVOKABLE int taskMeasuresSize() const;
    Q_INVOKABLE QString taskMeasuresValue(int index) const;
    Q_INVOKABLE QString taskMeasuresLabel(int index) const;
    Q_INVOKABLE int taskDimensionSize() const;
    Q_INVOKABLE QString taskDimensionValue(int index) const;
    Q_INVOKABLE QString taskDimensionLabel(int index) const;
    Q_INVOKABLE QString taskDimensionOgrn() const;
    Q_INVOKABLE double latitudeValue() const;
    Q_INVOKABLE double longitudeValue() const;
    Q_INVOKABLE void updateItemLocation(const QList<double> &coord);
    Q_INVOKABLE bool selectTask(const QString &executionId);
    Q_INVOKABLE bool selectTask(int executionId);
    Q_INVOKABLE void selectVaskTask(const QString &sExecutionId, int standardEntityId = -1);
    Q_INVOKABLE QString distance() const;
    Q_INVOKABLE int taskDetailsFilesSize() const;
    Q_INVOKABLE bool isTaskDetailsVideoFile(int index) const;
    Q_INVOKABLE QString taskDetailsFileUrl(int index) const;
    Q_INVOKABLE QString taskDetailsFileName(int index) const;
    Q_INVOKABLE QString taskDocumentsFileName(int index) const;
    Q_INVOKABLE QString taskVksFileName(int index) const;
    Q_INVOKABLE QString taskDetailsFileNameFromUrl(int index) const;
    Q_INVOKABLE bool updateVksFileSubtitles(int index);
    Q_INVOKABLE void onClickedAddButton();
    Q_INVOKABLE void onClickedDocument(int index);
    Q_INVOKABLE void onClickedEditPlanning();
    Q_INVOKABLE int rejectedReasonsSize() const;
    Q_INVOKABLE QString rejectedReasonString(int index) const;
    Q_INVOKABLE void getRejectedReasons();
    Q_INVOKABLE bool isCanCancelTask() const;
    Q_INVOKABLE void onCancelTaskButtonClicked(const QString &commentary, int cancelIndex);
    Q_INVOKABLE int minuteBeforeVksStart() const;
    Q_INVOKABLE QString timeBeforeVksStart() const;
    Q_INVOKABLE QString startTimeStr() const;
    Q_INVOKABLE QDateTime startTime() const;
    Q_INVOKABLE bool isRequestedVksNewTime() const;
    Q_INVOKABLE QString vksSuggestedTime() const;
    Q_INVOKABLE int vksFilesSize() const;
    Q_INVOKABLE int documentFilesSize() const;
    Q_INVOKABLE void meetingPlanDecline();
    Q_INVOKABLE void meetingPlanAccept();
    Q_INVOKABLE bool isMoreThanOneDayTillStartingTime() const;
    Q_INVOKABLE void suggestVksMeetingPlan(const QString &date, const QString &time);
    Q_INVOKABLE void sendVksVideoRecordEmail(const QString &email);
    Q_INVOKABLE void checkVksConnection();
    Q_INVOKABLE void stopCheckVksConnection();
    Q_INVOKABLE bool isButtonsExists() const;
    Q_INVOKABLE void onClickedCreateButton();
    Q_INVOKABLE void setButtonWithName(const QString &name);
    Q_INVOKABLE void setKnm(bool newKnm = true);
    Q_INVOKABLE void removeTaskFromDb();
    Q_INVOKABLE double defaultLatitude() const;
    Q_INVOKABLE double defaultLongitude() const;
    Q_INVOKABLE QString taskLink() const;

    boost::optional<TaskItem> currentTask() const { return m_task; }
    /** The sign-in session changed: no task, reason, document or file of the previous session stays. */
    void forgetSignedInData();
    /** Replaces the selected task; the file lists stay as they are. */
    void setCurrentTask(const boost::optional<TaskItem> &task);
    /** The stored rows of the selected task's execution; false, and the list untouched, without a task. */
    bool tasksOfCurrentExecution(QList<TaskItem> &tasks) const;

    /** Where the card reads the local time; tests put in their own. */
    void setClock(const LocalClock &clock) { m_clock = clock; }

signals:
    void updateSuggestVksInfo();
    void reasonPageReady();
    void taskCancelledSuccessfully();
    void planningTimeChanged();
    void taskAdded();
    void isExpiredPlanTimeChanged();
    void isExpiredExecuteBeforeDateChanged();
    void resultCheckingVksConnection(bool wifiResult, QString wifiResultText, bool serverResult,
                                     QString serverResultText);
    void taskDimensionSizeChanged();
    void loadTaskFromTaskModel();
    void showStageNames(QStringList list);
    void itemLocationUpdated();

public slots:
    void onTaskItemChanged();

private:
    /** Splits the selected task's files into documents and recordings; a recording's subtitles start loading. */
    void rebuildFileLists();
    void emitSelectionChanged();
    /** The selected task's files; empty without a task. */
    QList<ServerAcceptanceFileData> taskFiles() const;
    void answerMeetingRequest(bool accept);
    void sendMeetingProposal(int meetingTime);
    void sendRecordingEmail(const QString &roomId, const QString &email);
    /** Prepares the progress of a task just taken into work. */
    void prepareAddedTask(int executionId);
    /** Starts a download without callbacks of its own; gives the path the file will land at. */
    QString downloadTaskFile(const QString &url, bool isSubtitles);
    void parseSubtitlesFile(const QString &path, QList<SubtitleItem> &subtitles);
    void showConnectionCheckFailure();

    static bool isVideoUrl(const QString &url);
    static QString lastUrlSegment(const QString &url);
    static QString displayName(const ServerAcceptanceFileData &file);

    NetworkStateInteractor *m_networkStateInteractor;
    TaskListInteractor *m_taskListInteractor;
    ProgressTasksListInteractor *m_progressTasksListInteractor;
    RejectionReasonInteractor *m_rejectionReasonInteractor;
    TaskDetailsInteractor *m_taskDetailsInteractor;
    TaskProgressInteractor *m_taskProgressInteractor;
    TaskStateManager *m_taskStateManager;
    SystemModel *m_systemModel;
    InfoConnectionsModel *m_infoConnectionsModel;
    PlanningViewModel *m_planningViewModel;
    GeoManager *m_geoManager;
    VKSInteractor *m_vksInteractor;
    SubtitlesModel *m_subtitlesModel;
    boost::optional<TaskItem> m_task;
    QList<RejectionReasonItem> m_rejectionReasons;
    QList<ServerAcceptanceFileData> m_documents;
    QList<ServerAcceptanceFileData> m_vksFiles;
    QMultiMap<QString, TaskItem> m_buttonTasks;
    bool m_knm = false;
    LocalClock m_clock = systemLocalTime;
};
