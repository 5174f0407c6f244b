/*
 * Keeps one list of events and the steps of one opened event for the activity selected on the
 * card. The load and open methods fill this state, the getters read it by index without loading
 * anything, and the signals tell when it is worth reading again or that a completion succeeded.
 */
#pragma once

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "model/content/VaskEventTasksData.h"

#include <boost/optional.hpp>

#include <QObject>
#include <QVariantList>

#include <functional>

class ActivityCard;
class GlobalRouter;
class InfoConnectionsModel;
class NetworkStateInteractor;
class ProgressActivitiesListInteractor;
class SettingsStore;
class TaskProgressViewModel;

/**
 * The events of the selected activity and the tasks of the event opened: loaded from the server, or
 * from what was kept for offline work; the event and the activity completed.
 */
class ActivityEvents : public QObject
{
    Q_OBJECT

public:
    ActivityEvents(const ActivityCard &card, InfoConnectionsModel *infoConnectionsModel,
                   NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                   ProgressActivitiesListInteractor *activitiesInteractor,
                   TaskProgressViewModel *taskProgressViewModel, SettingsStore *settingsStore,
                   QObject *parent = nullptr);

    /* onDone is called within the call for stored events, later for a server reply, and not at all
       when nothing was loaded. */
    void loadActivityEvents(const std::function<void()> &onDone);
    /** No event, event's tasks or selected event stays. */
    void forget();
    void refreshActivityEvents();
    bool isActivityEventsExists() const;
    bool isEventExists() const;
    int eventsCount() const;
    QString eventName(int index) const;
    int availableEventsCount() const { return m_availableEvents.size(); }
    QString availableEventName(int index) const;
    int downloadedEventsCount() const { return m_downloadedEvents.size(); }
    QString downloadedEventName(int index) const;
    bool isDownloadAvailable(int index) const;
    QString appealId() const;
    void openEventTasks(int index);
    void refreshEventTasks();
    void saveEventTasks(int index);
    void openSavedEventTask(int index);
    void getVaskReserveLists();
    int vaskDocumentsCount() const;
    int vaskEntitiesCount() const;
    int vaskXsdTabsCount() const;
    int vaskCheckListsCount() const;
    QVariantList vaskDocumentInfo(int index) const;
    QVariantList vaskEntityInfo(int index) const;
    QVariantList vaskXsdTabInfo(int index) const;
    QVariantList vaskCheckListInfo(int index) const;
    void competeEvent();
    void completeAction();
    bool isActivityDownloaded() const;
    void setActivityDownload();

signals:
    void loadTasksListInfo();
    void loadEventListInfo();
    void sendEventIsSuccess();
    void sendActionIsSuccess();
    void activityEventListChanged();

private:
    void setActivityEvents(const boost::optional<ServerActivityEventsData> &events);
    void loadEventTasks(const QString &eventTaskId, const std::function<void()> &onDone);
    /** Whether this event of this card is the one opened. */
    bool opened(const QString &cardId, const QString &eventTaskId) const;
    void pushEvent(const ServerEventTaskData &event);
    /** The executions of the event's steps that hold work the server has not taken. */
    QList<int> unsentSteps(const QString &eventId) const;

    /* Held by reference, so the card must outlive this object. */
    const ActivityCard &m_card;
    /* Also a reference: it follows the card's selection and may be empty, so it is tested before
       use. */
    const boost::optional<ServerActivityData> &m_activity;
    /* Changed only through setActivityEvents(), which keeps the two lists below in step with it. */
    boost::optional<ServerActivityEventsData> m_events;
    /* Belongs to the event in m_selectedEventTaskId; none while the first steps of that event are
       awaited. */
    boost::optional<VaskEventTasksData> m_eventTasks;
    /* Set before steps are requested, since replies are matched against it. */
    boost::optional<QString> m_selectedEventTaskId;
    /* Copies from m_events; an index into one list is not valid for the other. */
    QList<ServerEventTaskData> m_availableEvents;
    QList<ServerEventTaskData> m_downloadedEvents;

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    GlobalRouter *m_router;
    ProgressActivitiesListInteractor *m_activitiesInteractor;
    /* May be null and is tested at each use; the other pointers here must be set. */
    TaskProgressViewModel *m_taskProgressViewModel;
    SettingsStore *m_settingsStore;
};
