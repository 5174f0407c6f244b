/*
 * Loads the events of the selected activity, splits them into available and downloaded ones, opens
 * the steps of one event and completes an event or the whole activity. The data come from the
 * interactor, by a server call with callbacks or from the device's database; m_events holds the
 * list, and setActivityEvents() derives from it the two lists that the index methods use. Server
 * replies come later, so they hold a QPointer to this object and, where the selection matters, the
 * ids they were asked for. Completion is refused while steps hold answers the server has not
 * received. Pages learn the outcome through signals, the router and the messages of
 * InfoConnectionsModel.
 */
#include "ActivityEvents.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FormatUtils.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/activity/ActivityCard.h"
#include "viewmodels/tasks/activity/ActivityShared.h"

#include <QDebug>
#include <QPointer>

using ActivityShared::beginOnlineLoad;
using ActivityShared::inRange;
using ActivityShared::showLoadError;
using ActivityShared::showNoNetwork;

namespace {

// The seven values are read by position, so their order must stay as it is. The title is the name
// of the first chain, or the section word when the entry has no chains: a document without chains
// is titled "Документы". An index outside the list gives an empty list instead of seven blank
// values.
QVariantList reserveInfo(const QList<VaskReserveData> &list, int index, const QString &sectionWord)
{
    if (!inRange(list, index))
        return {};
    const VaskReserveData &entry = list.at(index);
    const QString title = entry.chains.isEmpty() ? sectionWord : entry.chains.first().name;
    return {title, entry.name, entry.canPerform, entry.type, entry.required, entry.guid, entry.standardEntityId};
}

} // namespace

ActivityEvents::ActivityEvents(const ActivityCard &card, InfoConnectionsModel *infoConnectionsModel,
                               NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                               ProgressActivitiesListInteractor *activitiesInteractor,
                               TaskProgressViewModel *taskProgressViewModel, SettingsStore *settingsStore,
                               QObject *parent)
    : QObject(parent)
    , m_card(card)
    , m_activity(card.activity())
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_activitiesInteractor(activitiesInteractor)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_settingsStore(settingsStore)
{
}

// The server comes first whenever there is a network, even for a downloaded activity, and a failed
// request does not fall back to the stored events. onDone runs only after the new events are set:
// not without an activity, not after an error and not when another card was selected meanwhile.
void ActivityEvents::loadActivityEvents(const std::function<void()> &onDone)
{
    if (!m_activity)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (m_networkStateInteractor->isNetworkAvailable()) {
        // The reply may come after this object is deleted; the pointer is null then and the
        // callbacks do nothing.
        QPointer<ActivityEvents> self(this);
        // Copied, because by the time of the reply m_activity may hold another activity.
        const QString cardId = m_activity->id;
        m_activitiesInteractor->loadActivityEventsFromApi(
            m_activity->activityTypeId, cardId,
            [self, cardId, onDone](const ServerActivityEventsData &events) {
                if (!self)
                    return;
                // Hidden before the card is compared, so that a reply for a card already left
                // still ends the indicator.
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                // Events of a card no longer selected would show under another activity.
                if (self->m_card.selectedActivityId() != cardId)
                    return;
                self->setActivityEvents(events);
                if (onDone)
                    onDone();
            },
            [self](const QString &message) {
                if (self)
                    showLoadError(self->m_infoConnectionsModel, message);
            });
        return;
    }
    // Offline, only an activity marked as downloaded is read from the database. There is no reply
    // to wait for here, so onDone runs before this method returns.
    if (m_activity->isDownloadedActivity) {
        setActivityEvents(m_activitiesInteractor->getActivityEventsFromDb(m_activity->activityTypeId, m_activity->id));
        m_infoConnectionsModel->hideBusyIndicatorUi();
        if (onDone)
            onDone();
        return;
    }
    showNoNetwork(m_infoConnectionsModel);
}

// Loads the list again and emits loadEventListInfo() only if the load succeeded and the card is
// still the same; otherwise the signal does not come.
void ActivityEvents::refreshActivityEvents()
{
    QPointer<ActivityEvents> self(this);
    loadActivityEvents([self] {
        if (self)
            emit self->loadEventListInfo();
    });
}

// Replaces the whole list and sorts its events by downloadedActivity, keeping their order. An
// index therefore means different events in different lists: from A (downloaded), B and C,
// eventName(0) is A but availableEventName(0) is B. No signal is emitted here; the callers tell
// the page.
void ActivityEvents::setActivityEvents(const boost::optional<ServerActivityEventsData> &events)
{
    // Both lists are emptied before the check below, so setting boost::none leaves no event of the
    // former list.
    m_availableEvents.clear();
    m_downloadedEvents.clear();
    m_events = events;
    if (!m_events)
        return;
    for (const ServerEventTaskData &task : qAsConst(m_events->events.events)) {
        if (task.downloadedActivity)
            m_downloadedEvents.append(task);
        else
            m_availableEvents.append(task);
    }
}

// With no event selected, opened() is false for each reply still on its way, so late steps cannot
// fill the state again. The signal comes last: slots that read the counts at once get zeros.
void ActivityEvents::forget()
{
    setActivityEvents(boost::none);
    m_eventTasks = boost::none;
    m_selectedEventTaskId = boost::none;
    emit activityEventListChanged();
}

// True for a loaded list without events too; isEventExists() also asks for at least one event.
bool ActivityEvents::isActivityEventsExists() const
{
    return m_events.has_value();
}

bool ActivityEvents::isEventExists() const
{
    return m_events && !m_events->events.events.isEmpty();
}

int ActivityEvents::eventsCount() const
{
    return m_events ? m_events->events.events.size() : 0;
}

QString ActivityEvents::eventName(int index) const
{
    return m_events && inRange(m_events->events.events, index) ? m_events->events.events.at(index).name : QString();
}

// The index counts available events only, the same index that openEventTasks() and
// saveEventTasks() take.
QString ActivityEvents::availableEventName(int index) const
{
    return inRange(m_availableEvents, index) ? m_availableEvents.at(index).name : QString();
}

// The index counts downloaded events only, as openSavedEventTask() expects it.
QString ActivityEvents::downloadedEventName(int index) const
{
    return inRange(m_downloadedEvents, index) ? m_downloadedEvents.at(index).name : QString();
}

// Takes an index among the available events. The range is tested before at() reads the entry, so
// the order of the conditions matters. With three available events, only 1 and 2 can give true,
// and only with the offline setting on.
bool ActivityEvents::isDownloadAvailable(int index) const
{
    // The first available event is never offered for download.
    return m_settingsStore->useAppealOffline() && index > 0 && index < m_availableEvents.size() && m_events
        && m_availableEvents.at(index).downloadAvailable;
}

QString ActivityEvents::appealId() const
{
    return m_events ? m_events->events.appealId : QString();
}

// A creation time of 0 means there is none: the page gets an empty text instead of the date at
// which Unix time starts.
void ActivityEvents::pushEvent(const ServerEventTaskData &event)
{
    emit m_router->pushEvent(event.name, event.createdAt == 0 ? QString() : formatUnixTime(event.createdAt));
}

// Asks the server for the steps of one event; there is no offline path here. The caller must have
// put the id into m_selectedEventTaskId before, since the reply is accepted only while opened()
// finds it there. onDone runs only after the steps are stored in m_eventTasks.
void ActivityEvents::loadEventTasks(const QString &eventTaskId, const std::function<void()> &onDone)
{
    if (!m_activity || !m_events)
        return;
    if (!beginOnlineLoad(m_infoConnectionsModel, m_networkStateInteractor))
        return;
    QPointer<ActivityEvents> self(this);
    // Serves the arguments of the call only. The callbacks must not capture it, as a reload may
    // replace m_events before they run.
    const ServerEventData &group = m_events->events;
    const QString cardId = m_activity->id;
    m_activitiesInteractor->loadEventTasksFromApi(
        m_activity->activityTypeId, group.appealId, eventTaskId, group.subserviceGuid, group.subserviceId, false,
        [self, onDone, cardId, eventTaskId](const VaskEventTasksData &tasks) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            // Told before the check of the opened event, so the warning is seen even when the
            // steps themselves are dropped.
            if (!tasks.keptUnlistedText.isEmpty())
                self->m_infoConnectionsModel->showWarningMessageUi(tasks.keptUnlistedText);
            // Steps of an event left would stand for the event opened since, and its completion would be checked
            // against them.
            if (!self->opened(cardId, eventTaskId)) {
                qInfo() << "The steps of event" << eventTaskId << "came after another event was opened: not shown";
                return;
            }
            // An event no longer current is not shown: onDone does not run, so openEventTasks()
            // pushes no page, and m_eventTasks stays as it was.
            if (tasks.autocomplete) {
                self->m_infoConnectionsModel->showErrorMessageUi(tr("Событие неактуально"));
                return;
            }
            self->m_eventTasks = tasks;
            if (onDone)
                onDone();
        },
        [self, cardId, eventTaskId](const QString &message) {
            if (!self)
                return;
            // The error is shown only to a user still at this event; for an event already left,
            // the indicator is hidden and the message goes to the log.
            if (self->opened(cardId, eventTaskId)) {
                showLoadError(self->m_infoConnectionsModel, message);
                return;
            }
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            qInfo() << "The steps of event" << eventTaskId << "failed after another event was opened:" << message;
        });
}

// Both ids must match, as the card and the event can each change while a request runs. Without a
// selected event the answer is false, and the optional is tested before it is read.
bool ActivityEvents::opened(const QString &cardId, const QString &eventTaskId) const
{
    return m_card.selectedActivityId() == cardId && m_selectedEventTaskId && *m_selectedEventTaskId == eventTaskId;
}

// Selects the event, then loads its steps; the page is pushed only when they have come, so a
// failed load opens nothing. The event stays selected after a failure.
void ActivityEvents::openEventTasks(int index)
{
    if (!inRange(m_availableEvents, index)) {
        qWarning() << "openEventTasks index out of range:" << index;
        return;
    }
    // The event as asked for: a reload before the reply must not name another one.
    const ServerEventTaskData event = m_availableEvents.at(index);
    // Opening the same event again keeps its steps until the new ones replace them.
    if (!m_selectedEventTaskId || *m_selectedEventTaskId != event.id) {
        // The steps held are another event's until this one's come.
        m_eventTasks = boost::none;
    }
    // Must precede the load, as the reply is checked against it. If event A is pressed and then B,
    // the reply for A finds B selected and is dropped.
    m_selectedEventTaskId = event.id;
    QPointer<ActivityEvents> self(this);
    loadEventTasks(event.id, [self, event] {
        if (self)
            self->pushEvent(event);
    });
}

// Works by the id of the opened event, not by an index, so it still finds the event after the
// lists were rebuilt. loadTasksListInfo() is emitted only when the steps were accepted.
void ActivityEvents::refreshEventTasks()
{
    if (!m_selectedEventTaskId)
        return;
    QPointer<ActivityEvents> self(this);
    loadEventTasks(*m_selectedEventTaskId, [self] {
        if (self)
            emit self->loadTasksListInfo();
    });
}

// Keeps an available event for offline work: its steps are requested, their ids stored, the event
// marked as downloaded and the list read back from the database, which moves the event to the
// downloaded ones. The opened event and its steps are not touched.
void ActivityEvents::saveEventTasks(int index)
{
    if (!m_activity || !m_events || !inRange(m_availableEvents, index)) {
        qWarning() << "saveEventTasks index out of range:" << index;
        return;
    }
    if (!beginOnlineLoad(m_infoConnectionsModel, m_networkStateInteractor))
        return;
    // Copied, since by the time of the reply the same index may point to another event.
    const ServerEventTaskData event = m_availableEvents.at(index);
    const int activityTypeId = m_activity->activityTypeId;
    const QString cardId = m_activity->id;
    const ServerEventData &group = m_events->events;
    QPointer<ActivityEvents> self(this);
    m_activitiesInteractor->loadEventTasksFromApi(
        activityTypeId, group.appealId, event.id, group.subserviceGuid, group.subserviceId, true,
        [self, event, activityTypeId, cardId](const VaskEventTasksData &tasks) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            if (!tasks.keptUnlistedText.isEmpty())
                self->m_infoConnectionsModel->showWarningMessageUi(tasks.keptUnlistedText);
            // Listed as saved only with its steps' ids stored: opened offline it finds them.
            if (!self->m_activitiesInteractor->saveEventTaskIds(event.id, event.executionId, tasks)
                || !self->m_activitiesInteractor->setActivityTaskDownloaded(event)) {
                // Reached when either write fails. The ids are written first, and if that fails
                // the event is not marked at all; the lists on the page stay unchanged.
                self->m_infoConnectionsModel->showErrorMessageUi(TaskDetailsInteractor::eventNotStoredText());
                return;
            }
            // The event is stored by now even if the user has gone to another card; only the lists
            // of the card shown are left alone.
            if (self->m_card.selectedActivityId() != cardId)
                return;
            // The events are stored under the card's id.
            self->setActivityEvents(self->m_activitiesInteractor->getActivityEventsFromDb(activityTypeId, cardId));
            // Must stay below the card check: it marks whatever activity is current, which could
            // otherwise be a different one.
            self->setActivityDownload();
            emit self->activityEventListChanged();
        },
        [self](const QString &message) {
            if (self)
                showLoadError(self->m_infoConnectionsModel, message);
        });
}

// Opens a downloaded event from the device's storage without a network check. All is done within
// the call, so the page is pushed at once and no reply has to be matched.
void ActivityEvents::openSavedEventTask(int index)
{
    if (!m_events || !inRange(m_downloadedEvents, index)) {
        qWarning() << "openSavedEventTask index out of range:" << index;
        return;
    }
    const ServerEventTaskData event = m_downloadedEvents.at(index);
    // refreshEventTasks(), competeEvent() and completeAction() take the event from here, so a
    // saved event must be selected like one opened from the server.
    m_selectedEventTaskId = event.id;
    const ServerEventData &group = m_events->events;
    VaskEventTasksData tasks(group.appealId, group.subserviceId, event.id, group.subserviceGuid, false, {}, {}, {},
                             {});
    // The order matters: the ids are read into tasks first, and loadStoredEventTasks() gets
    // nothing but this object to work from.
    m_activitiesInteractor->loadEventTaskIds(event.id, tasks);
    m_activitiesInteractor->loadStoredEventTasks(tasks);
    m_eventTasks = tasks;
    pushEvent(event);
}

// Returns nothing despite its name: it updates the steps held in m_eventTasks from storage, and
// the count and info methods read them afterwards. Without an opened event's steps it does
// nothing.
void ActivityEvents::getVaskReserveLists()
{
    if (m_eventTasks)
        m_activitiesInteractor->loadStoredEventTasks(*m_eventTasks);
}

// Like the three counts below, gives 0 until the steps of an event are held; the info methods give
// an empty list in that state.
int ActivityEvents::vaskDocumentsCount() const
{
    return m_eventTasks ? m_eventTasks->documents.size() : 0;
}

int ActivityEvents::vaskEntitiesCount() const
{
    return m_eventTasks ? m_eventTasks->entities.size() : 0;
}

int ActivityEvents::vaskXsdTabsCount() const
{
    return m_eventTasks ? m_eventTasks->xsdTabs.size() : 0;
}

int ActivityEvents::vaskCheckListsCount() const
{
    return m_eventTasks ? m_eventTasks->checkLists.size() : 0;
}

QVariantList ActivityEvents::vaskDocumentInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->documents, index, tr("Документы")) : QVariantList();
}

QVariantList ActivityEvents::vaskEntityInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->entities, index, tr("Сведения")) : QVariantList();
}

QVariantList ActivityEvents::vaskXsdTabInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->xsdTabs, index, tr("Дополнительная информация")) : QVariantList();
}

QVariantList ActivityEvents::vaskCheckListInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->checkLists, index, tr("Проверочные листы")) : QVariantList();
}

// Completes the event on the server, but first refuses if its steps hold unsent answers. Success
// does not change the lists here; sendEventIsSuccess() leaves the next move to its listeners.
void ActivityEvents::competeEvent()
{
    if (!m_activity || !m_events)
        return;
    // Without an event opened here, the key of the current check list in the progress view model
    // serves as the event's id; without that model the id is empty.
    const QString eventId = m_selectedEventTaskId
        ? *m_selectedEventTaskId
        : (m_taskProgressViewModel ? m_taskProgressViewModel->currentCheckListKey() : QString());
    // Completed on the server, the event would close without what its steps hold on the phone only, whatever
    // execution id the server lists the event under now.
    const QList<int> unsent = unsentSteps(eventId);
    // This return comes before the busy indicator is shown, so there is none to hide.
    if (!unsent.isEmpty()) {
        qInfo() << "Event" << eventId << "is not completed: its steps" << unsent << "hold unsent answers";
        m_infoConnectionsModel->showErrorMessageUi(
            UnsentWorkGate::eventWithUnsentStepsText(m_activitiesInteractor->waitingStepLines(unsent)));
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    QPointer<ActivityEvents> self(this);
    m_activitiesInteractor->competeEvent(
        m_activity->activityTypeId, m_events->events.appealId, eventId,
        [self] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showInfoMessageUi(tr("Задача процесса успешно завершена"));
            emit self->sendEventIsSuccess();
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(
                tr("Возникла ошибка при отправке задачи на сервер: %1").arg(message));
        });
}

// Steps of another event must not be passed under this id. If competeEvent() took the id from the
// progress view model, no event is selected here, so the interactor gets an empty set of steps and
// has only the id to go by.
QList<int> ActivityEvents::unsentSteps(const QString &eventId) const
{
    // The steps the page holds are those of the event opened.
    const bool opened = m_selectedEventTaskId && *m_selectedEventTaskId == eventId && m_eventTasks;
    return m_activitiesInteractor->eventStepsHoldingUnsent(eventId,
                                                           opened ? *m_eventTasks : VaskEventTasksData());
}

// Collects the ids of the activity's events, asks the storage for unsent steps, and only then
// sends the completion.
void ActivityEvents::completeAction()
{
    if (!m_activity)
        return;
    // Completing the activity closes its events: not over a step whose answers are on the phone only, whichever
    // event it belongs to and however that event was opened. What is stored decides, not what the page shows.
    QStringList eventIds;
    if (m_events) {
        for (const ServerEventTaskData &event : m_events->events.events)
            eventIds.append(event.id);
    }
    // The opened event is added as well, because a list loaded since may no longer contain it. If
    // it is listed, its id is simply there twice.
    if (m_selectedEventTaskId)
        eventIds.append(*m_selectedEventTaskId);
    const boost::optional<QList<int>> unsent = m_activitiesInteractor->activityStepsHoldingUnsent(m_activity->id, eventIds);
    // An unreadable storage blocks completion just as unsent answers do: none stops here, a list
    // with step 12 stops here, and only an empty list goes on.
    if (!unsent || !unsent->isEmpty()) {
        qInfo() << "Activity" << m_activity->id << "is not completed: steps" << unsent.value_or(QList<int>())
                << "hold unsent answers, or they could not be read";
        m_infoConnectionsModel->showErrorMessageUi(UnsentWorkGate::activityWithUnsentStepsText(
            m_activitiesInteractor->waitingStepLines(unsent.value_or(QList<int>()))));
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    // Kept for the reply: the quick input removed there must be that of the completed activity,
    // even if another one is selected by then.
    const QString cardId = m_activity->id;
    QPointer<ActivityEvents> self(this);
    m_activitiesInteractor->completeAction(
        m_activity->activityTypeId, cardId,
        [self, cardId] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showInfoMessageUi(tr("Мероприятие успешно завершено"));
            emit self->sendActionIsSuccess();
            // Removed only after success, so a failed completion keeps the input for another
            // attempt.
            if (self->m_taskProgressViewModel)
                self->m_taskProgressViewModel->deleteQuickInputData(cardId);
        },
        [self](const QString &message) {
            if (!self)
                return;
            // The server's message goes to the log only, and the user reads a fixed text;
            // competeEvent() shows the message itself.
            qWarning().noquote() << QStringLiteral("Complete action error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(tr("Невозможно завершить мероприятие"));
        });
}

bool ActivityEvents::isActivityDownloaded() const
{
    return m_activity && m_activity->isDownloadedActivity;
}

// Marks the activity by its vaskId, while its events are stored under its id; the two must not be
// swapped. A failure is only logged, and the caller goes on.
void ActivityEvents::setActivityDownload()
{
    // Not marked, the activity only stays out of the list of those saved for work offline.
    if (m_activity && !m_activitiesInteractor->setActivityDownloaded(m_activity->vaskId))
        qWarning() << "Activity" << m_activity->vaskId << "was not marked as saved for work offline";
}
