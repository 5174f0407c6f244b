#pragma once

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/activities/ServerEventTaskData.h"
#include "model/content/VaskEventTasksData.h"
#include "network/NetworkCallbacks.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ApiRepository;
class TaskDetailsInteractor;
class TaskRepository;

/**
 * The activity screens' use cases: pages, cards and steps of activities loaded from the server and
 * kept in the activity cache, the objects numbered for the map, and the remaining activity requests.
 */
class ProgressActivitiesListInteractor
{
public:
    ProgressActivitiesListInteractor(ApiRepository *apiRepository, TaskRepository *taskRepository,
                                     TaskDetailsInteractor *taskDetailsInteractor);
    virtual ~ProgressActivitiesListInteractor() = default;

    ProgressActivitiesListInteractor(const ProgressActivitiesListInteractor &) = delete;
    ProgressActivitiesListInteractor &operator=(const ProgressActivitiesListInteractor &) = delete;

    /** The page is stored and delivered with its objects numbered for the map. */
    void loadActivitiesFromApi(int activityTypeId, int page, const QString &search, const QString &viewType,
                               const std::function<void(const QList<ServerActivityData> &)> &success,
                               const ErrorCallback &error);
    /**
     * The card's check lists are stored, its inspectors become those of its appeal information (also
     * when that lists none), and the card is stored and delivered.
     */
    void loadActivityCardFromApi(int activityTypeId, const QString &id,
                                 const std::function<void(const ServerActivityData &)> &success,
                                 const ErrorCallback &error);
    void loadActivityEventsFromApi(int activityTypeId, const QString &id,
                                   const std::function<void(const ServerActivityEventsData &)> &success,
                                   const ErrorCallback &error);

    bool loadActivitiesFromDb(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    bool loadDownloadedActivitiesFromDb(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    /** The stored activity of that type and vask id; a default record when none is stored. */
    ServerActivityData getActivityFromDb(int activityTypeId, const QString &id);
    /** The stored events of the appeal, each event task with its downloaded flag. */
    ServerActivityEventsData getActivityEventsFromDb(int activityTypeId, const QString &appealId);
    bool isActivityDownloaded(const ServerActivityData &activity);
    [[nodiscard]] bool setActivityDownloaded(const QString &id);
    [[nodiscard]] bool setActivityTaskDownloaded(const ServerEventTaskData &task);

    void loadStoredEventTasks(VaskEventTasksData &event);
    [[nodiscard]] bool saveEventTaskIds(const QString &eventId, const QString &eventExecutionId, const VaskEventTasksData &event);
    void loadEventTaskIds(const QString &eventId, VaskEventTasksData &event);
    void loadEventTasksFromApi(int activityTypeId, const QString &appealId, const QString &eventId,
                               const QString &subserviceGuid, const QString &subserviceId, bool offline,
                               const std::function<void(const VaskEventTasksData &)> &success,
                               const ErrorCallback &error);

    void getActivityDocument(const QString &id, const std::function<void(const QByteArray &)> &success,
                             const ErrorCallback &error);
    void getDocumentFile(int id, const std::function<void(const ServerDocumentFileJournalData &)> &success,
                         const ErrorCallback &error);
    /**
     * The executions of the event's steps, those held by the page and those saved for offline work, that
     * hold work the server has not taken: while any does, the event is not to be completed.
     */
    QList<int> eventStepsHoldingUnsent(const QString &eventId, VaskEventTasksData held);
    /**
     * The executions of the stored steps of every event of the activity (those stored under the appeal and
     * those of the events named) and of the card's control check lists stored for the appeal that hold work
     * the server has not taken: while any does, the activity is not to be completed. None when the steps
     * cannot be read.
     */
    boost::optional<QList<int>> activityStepsHoldingUnsent(const QString &appealId, const QStringList &eventIds);
    /** One line per execution: the step by the name its task row keeps, and where its unsent work waits. */
    QStringList waitingStepLines(const QList<int> &executionIds);
    void competeEvent(int activityTypeId, const QString &appealId, const QString &eventId,
                      const std::function<void()> &success, const ErrorCallback &error);
    void completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                        const ErrorCallback &error);
    void updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime,
                                const std::function<void()> &success, const ErrorCallback &error);

    /**
     * Numbers the objects of one page from 1: objects at equal coordinates share a number. Objects
     * without geometry or with fewer than two numbers keep theirs.
     */
    static void assignObjectMarkerIds(QList<ServerActivityData> &activities);
    void saveActivities(int activityTypeId, QList<ServerActivityData> activities);

private:
    ApiRepository *m_apiRepository;
    TaskRepository *m_taskRepository;
    TaskDetailsInteractor *m_taskDetailsInteractor;
};
