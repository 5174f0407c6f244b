/*
 * Loads activities, their cards and their events from the server, stores these replies for work
 * offline and then hands them to the caller; a failed store is only logged. The database methods
 * read the data back through the task repository, and those about event tasks go to the task
 * details interactor. A separate group finds steps that hold unsent work by collecting their
 * execution ids and asking UnsentWorkGate. The objects of an activity list get map marker numbers
 * before it is stored, so that equal coordinates share a number.
 */
#include "ProgressActivitiesListInteractor.h"

#include "interactors/tasks/TaskDetailsInteractor.h"
#include "network/ApiRepository.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/repositories/TaskRepository.h"

#include <QDebug>
#include <QMap>

ProgressActivitiesListInteractor::ProgressActivitiesListInteractor(ApiRepository *apiRepository,
                                                                   TaskRepository *taskRepository,
                                                                   TaskDetailsInteractor *taskDetailsInteractor)
    : m_apiRepository(apiRepository), m_taskRepository(taskRepository), m_taskDetailsInteractor(taskDetailsInteractor)
{
}

void ProgressActivitiesListInteractor::loadActivitiesFromApi(
    int activityTypeId, int page, const QString &search, const QString &viewType,
    const std::function<void(const QList<ServerActivityData> &)> &success, const ErrorCallback &error)
{
    // The reply captures the repository pointer instead of this, so the interactor may be gone
    // when it arrives; the repository may not.
    TaskRepository *taskRepository = m_taskRepository;
    m_apiRepository->getActivitiesList(
        activityTypeId, page, search, viewType,
        [taskRepository, activityTypeId, success](QList<ServerActivityData> activities) {
            // Numbering comes before the save, so the stored list and the one handed to the page
            // carry the same markers. The list is taken by value to allow this change.
            assignObjectMarkerIds(activities);
            // The page shows the reply either way; only work offline would miss the list.
            if (!taskRepository->saveActivities(activityTypeId, activities))
                qWarning() << "The activities of type" << activityTypeId << "were not kept for work offline";
            if (success)
                success(activities);
        },
        error);
}

void ProgressActivitiesListInteractor::loadActivityCardFromApi(
    int activityTypeId, const QString &id, const std::function<void(const ServerActivityData &)> &success,
    const ErrorCallback &error)
{
    TaskRepository *taskRepository = m_taskRepository;
    TaskDetailsInteractor *taskDetails = m_taskDetailsInteractor;
    m_apiRepository->getActivityCard(
        activityTypeId, id,
        [taskRepository, taskDetails, activityTypeId, success](ServerActivityData card) {
            // The check lists are saved first and the result is kept in a variable: as the last
            // part of the condition below, they would not be tried after a failed card save.
            const bool checkListsStored = taskDetails->saveActivityCheckLists(card.controlCheckLists);
            // The inspectors come inside the appeal data; they are copied to the card's own field
            // before the save, so both the stored and the shown card have them there.
            card.inspectors = card.appealInfo.inspectors;
            // The page shows the reply either way; only work offline would miss the card.
            if (!taskRepository->saveActivity(activityTypeId, card) || !checkListsStored)
                qWarning() << "Activity card" << card.vaskId << "was not kept whole for work offline";
            if (success)
                success(card);
        },
        error);
}

void ProgressActivitiesListInteractor::loadActivityEventsFromApi(
    int activityTypeId, const QString &id, const std::function<void(const ServerActivityEventsData &)> &success,
    const ErrorCallback &error)
{
    TaskRepository *taskRepository = m_taskRepository;
    m_apiRepository->getActivityEvents(
        activityTypeId, id,
        [taskRepository, activityTypeId, id, success](ServerActivityEventsData events) {
            if (!taskRepository->saveActivityEvents(activityTypeId, id, events))
                qWarning() << "The events of activity" << id << "were not kept for work offline";
            if (success)
                success(events);
        },
        error);
}

bool ProgressActivitiesListInteractor::loadActivitiesFromDb(QList<ServerActivityData> &activities,
                                                            int activityTypeId, bool completed)
{
    return m_taskRepository->loadActivities(activities, activityTypeId, completed);
}

bool ProgressActivitiesListInteractor::loadDownloadedActivitiesFromDb(QList<ServerActivityData> &activities,
                                                                      int activityTypeId, bool completed)
{
    return m_taskRepository->loadDownloadedActivities(activities, activityTypeId, completed);
}

ServerActivityData ProgressActivitiesListInteractor::getActivityFromDb(int activityTypeId, const QString &id)
{
    return m_taskRepository->getActivity(activityTypeId, id);
}

ServerActivityEventsData ProgressActivitiesListInteractor::getActivityEventsFromDb(int activityTypeId,
                                                                                const QString &appealId)
{
    return m_taskRepository->loadActivityEvents(activityTypeId, appealId);
}

bool ProgressActivitiesListInteractor::isActivityDownloaded(const ServerActivityData &activity)
{
    return m_taskRepository->isActivityDownloaded(activity);
}

bool ProgressActivitiesListInteractor::setActivityDownloaded(const QString &id)
{
    return m_taskRepository->setActivityDownloaded(id);
}

bool ProgressActivitiesListInteractor::setActivityTaskDownloaded(const ServerEventTaskData &task)
{
    return m_taskRepository->setActivityTaskDownloaded(task);
}

void ProgressActivitiesListInteractor::loadStoredEventTasks(VaskEventTasksData &event)
{
    m_taskDetailsInteractor->loadStoredEventTasks(event);
}

bool ProgressActivitiesListInteractor::saveEventTaskIds(const QString &eventId, const QString &eventExecutionId,
                                                        const VaskEventTasksData &event)
{
    return m_taskDetailsInteractor->saveEventTaskIds(eventId, eventExecutionId, event);
}

void ProgressActivitiesListInteractor::loadEventTaskIds(const QString &eventId, VaskEventTasksData &event)
{
    m_taskDetailsInteractor->loadEventTaskIds(eventId, event);
}

void ProgressActivitiesListInteractor::loadEventTasksFromApi(
    int activityTypeId, const QString &appealId, const QString &eventId, const QString &subserviceGuid,
    const QString &subserviceId, bool offline, const std::function<void(const VaskEventTasksData &)> &success,
    const ErrorCallback &error)
{
    m_taskDetailsInteractor->loadEventTasksFromApi(activityTypeId, appealId, eventId, subserviceGuid, subserviceId,
                                                   offline, success, error);
}

void ProgressActivitiesListInteractor::getActivityDocument(const QString &id,
                                                           const std::function<void(const QByteArray &)> &success,
                                                           const ErrorCallback &error)
{
    m_apiRepository->getActivityDocument(id, success, error);
}

void ProgressActivitiesListInteractor::getDocumentFile(
    int id, const std::function<void(const ServerDocumentFileJournalData &)> &success, const ErrorCallback &error)
{
    m_apiRepository->getDocumentFile(id, success, error);
}

// Collects ids from two sources, the event as the page holds it and the ids saved for it, because
// a step may be known to just one of them. The event comes by value, so the refresh from storage
// does not change the caller's copy.
QList<int> ProgressActivitiesListInteractor::eventStepsHoldingUnsent(const QString &eventId, VaskEventTasksData held)
{
    // A step opened since the page loaded it has its execution stored now.
    loadStoredEventTasks(held);
    VaskEventTasksData saved;
    loadEventTaskIds(eventId, saved);
    QList<int> ids;
    // Two events with four step lists each are walked. With documents 11 and 0 in held and 11 and
    // 12 in saved, ids becomes 11, 11, 12: repeats are not filtered here.
    for (const VaskEventTasksData *event : {&held, &saved}) {
        for (const QList<VaskReserveData> *steps : {&event->documents, &event->entities, &event->xsdTabs,
                                                    &event->checkLists}) {
            for (const VaskReserveData &step : *steps) {
                // Zero marks a step with no execution, and such a step has no id to ask the gate
                // about.
                if (step.executionId != 0)
                    ids.append(step.executionId);
            }
        }
    }
    return UnsentWorkGate::holdingUnsent(ids);
}

boost::optional<QList<int>> ProgressActivitiesListInteractor::activityStepsHoldingUnsent(const QString &appealId,
                                                                                        const QStringList &eventIds)
{
    const boost::optional<QList<int>> steps = m_taskDetailsInteractor->activityStepExecutionIds(appealId, eventIds);
    // None means the steps could not be told. It is passed on as none, since an empty list would
    // read as no step holding unsent work.
    if (!steps)
        return boost::none;
    return UnsentWorkGate::holdingUnsent(*steps);
}

QStringList ProgressActivitiesListInteractor::waitingStepLines(const QList<int> &executionIds)
{
    QStringList lines;
    for (int executionId : executionIds) {
        const QList<TaskItem> rows = m_taskRepository->getTasksByExecutionId(executionId);
        // An execution without a stored row still gets a line, built from a default TaskItem that
        // is given just the id. For ids 7 and 9 with a row only for 9, the result has two lines,
        // in that order.
        TaskItem step = rows.isEmpty() ? TaskItem() : rows.first();
        step.executionId = executionId;
        lines << UnsentWorkGate::stepWaitingLine(step);
    }
    return lines;
}

void ProgressActivitiesListInteractor::competeEvent(int activityTypeId, const QString &appealId,
                                                    const QString &eventId, const std::function<void()> &success,
                                                    const ErrorCallback &error)
{
    // Goes straight to the server: unsent work is not looked for here, so a caller that has to
    // know asks eventStepsHoldingUnsent first.
    m_apiRepository->competeEvent(activityTypeId, appealId, eventId, success, error);
}

void ProgressActivitiesListInteractor::completeAction(int activityTypeId, const QString &appealId,
                                                      const std::function<void()> &success,
                                                      const ErrorCallback &error)
{
    m_apiRepository->completeAction(activityTypeId, appealId, success, error);
}

void ProgressActivitiesListInteractor::updateActivityPlanTime(int activityTypeId, const QString &appealId,
                                                              const QString &meetingTime,
                                                              const std::function<void()> &success,
                                                              const ErrorCallback &error)
{
    m_apiRepository->updateActivityPlanTime(activityTypeId, appealId, meetingTime, success, error);
}

// Gives each distinct coordinate list a number, counted from 1 in order of first appearance across
// all activities of the list. Objects at A, B and again A get 1, 2 and 1, even when they belong to
// different activities. Every call starts afresh, so the numbers hold within one list only.
void ProgressActivitiesListInteractor::assignObjectMarkerIds(QList<ServerActivityData> &activities)
{
    int next = 1;
    // Coordinates compare element by element, in their given order.
    QMap<QList<double>, int> numbers;
    for (ServerActivityData &activity : activities) {
        for (ServerObjectData &object : activity.objects) {
            // An object without a geometry or with fewer than two coordinates is passed over: its
            // markerId stays as it came and no number is used up.
            if (!object.geometry || object.geometry->coordinates.size() < 2)
                continue;
            QList<double> coordinates;
            for (const QVariant &number : object.geometry->coordinates)
                coordinates.append(number.toDouble());
            // Only exactly equal values match: 37.61 and 37.6100001 are two places, and a list of
            // two values differs from one of three.
            const auto found = numbers.constFind(coordinates);
            if (found != numbers.constEnd()) {
                object.markerId = found.value();
            } else {
                object.markerId = next;
                numbers.insert(coordinates, next++);
            }
        }
    }
}

// The list is taken by value, so the marker numbers reach the stored activities and not the
// caller's own list.
void ProgressActivitiesListInteractor::saveActivities(int activityTypeId, QList<ServerActivityData> activities)
{
    assignObjectMarkerIds(activities);
    // The page shows the activities either way; only work offline would miss them.
    if (!m_taskRepository->saveActivities(activityTypeId, activities))
        qWarning() << "The activities of type" << activityTypeId << "were not kept for work offline";
}
