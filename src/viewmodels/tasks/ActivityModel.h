/*
 * Declares the face that one activity shows to QML: properties and invokable calls go in, and
 * signals come back. The shared state is the optional m_activity, on which m_card is built, and
 * the selection fields beside it. Control starts with selectActivity; the two load calls then take
 * a callback, while most other requests return nothing, so their outcome has to be read from
 * getters or signals. Bindings on a property with a NOTIFY signal refresh when that signal is
 * emitted, so code that changes the data behind one must emit it too.
 */
#pragma once

#include "api/activities/ServerActivityData.h"
#include "interactors/conference/VksActivityHooks.h"
#include "viewmodels/tasks/activity/ActivityCard.h"

#include <boost/optional.hpp>

#include <QDateTime>
#include <QGeoCoordinate>
#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <functional>

// Forward declarations are enough here because these types appear only as pointers.
// ServerActivityData and ActivityCard are held by value, so their full headers have to be included
// above.
class ActivityConference;
class ActivityEvents;
class ActivityJournals;
class EDSViewModel;
class GlobalRouter;
class InfoConnectionsModel;
class NetworkStateInteractor;
class ProgressActivitiesListInteractor;
class SettingsStore;
class SubtitlesModel;
class SystemModel;
class TaskProgressViewModel;
class VKSInteractor;

/**
 * The card of one control activity: its getters and selection, its events and event tasks (also kept
 * for offline work), its documents, videos and journals with journal signing, and its video conference.
 * The selection lives here; the card's getters, the events, the files and the conference each have a
 * part of their own that this model forwards to.
 */
class ActivityModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isControlActionsExists READ isControlActionsExists CONSTANT)
    Q_PROPERTY(bool isSubjectExists READ isSubjectExists CONSTANT)
    Q_PROPERTY(bool isObjectExists READ isObjectExists NOTIFY isObjectExistsChanged)
    Q_PROPERTY(bool isInspectorExists READ isInspectorExists CONSTANT)
    Q_PROPERTY(bool isDocumentExists READ isDocumentExists CONSTANT)
    Q_PROPERTY(bool isVksExist READ isVksExist NOTIFY isVksExistChanged)
    Q_PROPERTY(bool isVksFilesExist READ isVksFilesExist NOTIFY isVksFilesExistChanged)
    Q_PROPERTY(bool isVksFilesAvailable READ isVksFilesAvailable NOTIFY isVksFilesAvailableChanged)
    Q_PROPERTY(bool isCheckListExist READ isCheckListExist NOTIFY isCheckListExistChanged)
    Q_PROPERTY(bool isControlActionsExist READ isControlActionsExist NOTIFY isControlActionsExistChanged)
    Q_PROPERTY(bool isEventExists READ isEventExists NOTIFY isEventExistsChanged)
    Q_PROPERTY(int selectedObjectIndex READ selectedObjectIndex WRITE setSelectedObjectIndex NOTIFY
                   selectedObjectIndexChanged)
    Q_PROPERTY(int selectedActionIndex READ selectedActionIndex WRITE setSelectedActionIndex NOTIFY
                   selectedActionIndexChanged)

public:
    // In milliseconds: 180000 / 1000 = 180 seconds, which is 3 minutes.
    static constexpr int conferenceTimerMs = 180000;

    // Five of the ten collaborators are kept in fields of this class. The router, system model,
    // subtitles model, EDS model and settings store have no field here, so the constructor is the
    // one place where they can be handed on to the parts.
    ActivityModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                  GlobalRouter *router, ProgressActivitiesListInteractor *activitiesInteractor,
                  TaskProgressViewModel *taskProgressViewModel, SystemModel *systemModel, VKSInteractor *vksInteractor,
                  SubtitlesModel *subtitlesModel, EDSViewModel *edsViewModel, SettingsStore *settingsStore,
                  QObject *parent = nullptr);

    // The optional lets a caller pass "no activity" through the same entry point. The properties
    // marked CONSTANT have no change signal, so a QML binding made before this call isn't told
    // that their values differ afterwards.
    void selectActivity(const boost::optional<ServerActivityData> &activity);
    // Completion is reported through onDone and there is no return value, so code that needs the
    // loaded card belongs in the callback, not after the call.
    void loadActivityCard(const std::function<void()> &onDone);
    void loadActivityEvents(const std::function<void()> &onDone);
    void closeRoomVaskVKS();
    /**
     * What the conference asks of this screen: the selected object's position while there is one, the end of
     * the room. The hooks do nothing once the screen is gone.
     */
    VksActivityHooks conferenceHooks();
    // The const reference lets a caller read the interval or the running state and connect to the
    // timer's signals. It can't start or stop the timer, since those calls are not const; that
    // stays with this class and whatever it hands the timer to.
    const QTimer &conferenceTimer() const { return m_conferenceTimer; }

    // The card.
    Q_INVOKABLE QString shortName() const;
    // Invokable methods are looked up by name at run time. Renaming one, or changing its
    // parameters, breaks QML callers without a compile error, so search the QML as well as the C++
    // first.
    Q_INVOKABLE QString shortNum() const;
    Q_INVOKABLE QString kno() const;
    Q_INVOKABLE QString selectedActivityId() const;
    Q_INVOKABLE int activityTypeId() const;
    Q_INVOKABLE QString createdAt() const;
    Q_INVOKABLE QString beginDateStr() const;
    Q_INVOKABLE QString planDateStr() const;
    Q_INVOKABLE QDateTime beginDate() const;
    Q_INVOKABLE QDateTime planDate() const;
    Q_INVOKABLE bool isActivityExists() const;
    Q_INVOKABLE bool isActivityEventsExists() const;
    Q_INVOKABLE bool isAllowComplete() const;
    Q_INVOKABLE bool isCompletedStatus() const;
    Q_INVOKABLE bool isProcessStatus() const;
    Q_INVOKABLE bool isVksExist() const;
    Q_INVOKABLE bool isVksFilesExist() const;
    Q_INVOKABLE bool isVksFilesAvailable() const;
    Q_INVOKABLE bool isSubjectExists() const;
    Q_INVOKABLE bool isObjectExists() const;
    Q_INVOKABLE bool isDocumentExists() const;
    Q_INVOKABLE bool isCheckListExist() const;
    // Backs a CONSTANT property, while isControlActionsExist below, one letter shorter, backs a
    // property with a change signal. A binding that must follow a newly selected activity needs
    // the one that notifies.
    Q_INVOKABLE bool isControlActionsExists() const;
    Q_INVOKABLE bool isControlActionsExist() const;
    Q_INVOKABLE bool isInspectorExists() const;
    Q_INVOKABLE bool isVaskCheckListExist() const;
    Q_INVOKABLE bool isEventExists() const;
    Q_INVOKABLE int subjectsCount() const;
    Q_INVOKABLE int objectsCount() const;
    Q_INVOKABLE int controlActionsCount() const;
    Q_INVOKABLE int mediaCount() const;
    Q_INVOKABLE QString subjectName(int index) const;
    Q_INVOKABLE QString subjectInn(int index) const;
    Q_INVOKABLE QString subjectOgrn(int index) const;
    Q_INVOKABLE QString objectName(int index) const;
    Q_INVOKABLE QString objectAddress(int index) const;
    Q_INVOKABLE int inspectorsCount() const;
    Q_INVOKABLE QString inspectorName(int index) const;
    Q_INVOKABLE QString inspectorPosition(int index) const;
    Q_INVOKABLE QString controlActionName(int index) const;
    Q_INVOKABLE QString controlActionInteractionCategory(int index) const;
    Q_INVOKABLE QString controlActionBeginDate(int index) const;
    Q_INVOKABLE QString controlActionEndDate(int index) const;
    Q_INVOKABLE bool controlActionIsRemote(int index) const;
    // The check list getters take an address plus a position, not a position alone, so an index
    // obtained for one address has no meaning with another.
    Q_INVOKABLE int controlCheckListsCountByObjectAddress(QString address) const;
    Q_INVOKABLE QString controlCheckListNameByObjectAddressAndIndex(QString address, int index) const;
    Q_INVOKABLE QString controlCheckListGuidByObjectAddressAndIndex(QString address, int index) const;
    Q_INVOKABLE int controlCheckListStdEntityIdByObjectAddressAndIndex(QString address, int index) const;
    Q_INVOKABLE QString activityLink() const;
    Q_INVOKABLE QGeoCoordinate selectedObjectGeo() const;
    // Gives plain numbers where selectedObjectGeo gives a QGeoCoordinate, so a caller depends on
    // the order of the list elements. Keep that order when changing the implementation.
    Q_INVOKABLE QList<double> selectedObjectCoords() const;

    // Selection.
    Q_INVOKABLE QString selectedCheckListGuid() const { return m_selectedCheckListGuid; }
    // The guid and the standard entity id arrive in one call because they describe one choice, and
    // the id has no setter of its own.
    Q_INVOKABLE void setSelectedCheckListGuid(QString checkListGuid, int standardEntityId);
    Q_INVOKABLE void changeControlCheckList(QString uuid);
    Q_INVOKABLE int selectedStandardEntityId() const { return m_selectedStandardEntityId; }
    Q_INVOKABLE int selectedObjectIndex() const { return m_selectedObjectIndex; }
    // Assigning the property in QML ends up here, because this is its WRITE function. Bindings to
    // the index follow a change only through selectedObjectIndexChanged.
    Q_INVOKABLE void setSelectedObjectIndex(int index);
    Q_INVOKABLE void changeControlObject(QString guid);
    Q_INVOKABLE int selectedActionIndex() const { return m_selectedActionIndex; }
    Q_INVOKABLE void setSelectedActionIndex(int index);
    // Identifies the action by id and code, where setSelectedActionIndex identifies it by position
    // in the list.
    Q_INVOKABLE void changeControlAction(QString vaskId, QString code);
    Q_INVOKABLE void changedExecutionState();
    Q_INVOKABLE void unselectActivity();
    /**
     * The sign-in session changed: no card, event, event's tasks, selected event, file or room stays, and no
     * choice made on the card.
     */
    void forgetSignedInData();
    Q_INVOKABLE void refreshActivityCard();

    // Events and event tasks.
    Q_INVOKABLE void refreshActivityEvents();
    Q_INVOKABLE int eventsCount() const;
    Q_INVOKABLE QString eventName(int index) const;
    Q_INVOKABLE int availableEventsCount() const;
    Q_INVOKABLE QString availableEventName(int index) const;
    Q_INVOKABLE int downloadedEventsCount() const;
    Q_INVOKABLE QString downloadedEventName(int index) const;
    // Events are also counted and named through separate available and downloaded getters. An
    // index belongs to the list whose count bounded it and shouldn't be carried from one list to
    // another.
    Q_INVOKABLE bool isDownloadAvailable(int index) const;
    Q_INVOKABLE QString appealId() const;
    Q_INVOKABLE void openEventTasks(int index);
    Q_INVOKABLE void refreshEventTasks();
    Q_INVOKABLE void saveEventTasks(int index);
    Q_INVOKABLE void openSavedEventTask(int index);
    Q_INVOKABLE void getVaskReserveLists();
    Q_INVOKABLE int vaskDocumentsCount() const;
    Q_INVOKABLE int vaskEntitiesCount() const;
    Q_INVOKABLE int vaskXsdTabsCount() const;
    Q_INVOKABLE int vaskCheckListsCount() const;
    // The four info getters return untyped lists, so QML reads the fields by position. Inserting
    // or reordering an element shifts what each caller sees, and the compiler can't notice.
    Q_INVOKABLE QVariantList vaskDocumentInfo(int index) const;
    Q_INVOKABLE QVariantList vaskEntityInfo(int index) const;
    Q_INVOKABLE QVariantList vaskXsdTabInfo(int index) const;
    Q_INVOKABLE QVariantList vaskCheckListInfo(int index) const;
    Q_INVOKABLE void competeEvent();
    Q_INVOKABLE void completeAction();
    Q_INVOKABLE bool isActivityDownloaded() const;
    Q_INVOKABLE void setActivityDownload();

    // Documents, media and journals.
    Q_INVOKABLE int documentsCount() const;
    Q_INVOKABLE QString documentName(int index) const;
    Q_INVOKABLE int documentsFilesCount(int documentIndex) const;
    // Returns a list, not a single string, despite the singular name. It needs both positions: the
    // document first, then the file within that document.
    Q_INVOKABLE QVariantList documentsFileName(int documentIndex, int fileIndex) const;
    Q_INVOKABLE void openDocumentsFile(int documentIndex, int fileIndex);
    Q_INVOKABLE int mediaVideoCount() const;
    Q_INVOKABLE QString mediaVideoName(int index) const;
    Q_INVOKABLE QString mediaVideoUrl(int index) const;
    Q_INVOKABLE int mediaVideoDuration(int index) const;
    Q_INVOKABLE bool updateVksFileSubtitles(int index);
    Q_INVOKABLE int mediaJournalCount() const;
    Q_INVOKABLE QString mediaJournalName(int index) const;
    Q_INVOKABLE QString getMediaExtension(int index) const;
    Q_INVOKABLE bool isMediaJournalSignable(int index) const;
    Q_INVOKABLE bool isMediaJournalSigned(int index) const;
    Q_INVOKABLE void onClickedJournal(int index);
    Q_INVOKABLE void signLogDocument(int index);
    Q_INVOKABLE void initEdsModel();
    Q_INVOKABLE void checkSignState(int index);
    Q_INVOKABLE QString signState(int index) const;

    // Video conference.
    Q_INVOKABLE QString vksStartTimeStr() const;
    Q_INVOKABLE QDateTime vksStartTime() const;
    // Not const, unlike vksStartTime above, so it can't be called through a const ActivityModel.
    Q_INVOKABLE int minuteBeforeVksStart();
    Q_INVOKABLE int mediaSchedule() const;
    Q_INVOKABLE bool isMeetingPlanAvailable() const;
    Q_INVOKABLE bool isControlPersonAccount() const;
    // Returns nothing; resultCheckingVksConnection is the signal that carries a verdict and a text
    // for the wifi and for the server separately, so one can fail while the other passes.
    Q_INVOKABLE void checkVksConnection();
    Q_INVOKABLE void stopCheckVksConnection();
    Q_INVOKABLE void suggestVksMeetingPlan(QString date, QString time);
    Q_INVOKABLE void startVks(qlonglong connectionQuality);
    Q_INVOKABLE void onVksStop();
    Q_INVOKABLE void sendVksVideoRecordEmail(QString email);

signals:
    void isEventExistsChanged();
    void loadTasksListInfo();
    void loadEventListInfo();
    void sendEventIsSuccess();
    void sendActionIsSuccess();
    // Carries the room details as arguments, so a receiver can join without asking the model for
    // them. The five strings in a row are easy to swap, and the compiler would accept it.
    void processStartVks(int activityTypeId, QString mediaServerUrl, QString sExecutionId, QString roomId,
                         QString roomName, QString roomPin);
    void createdRoomVaskVks();
    void selectTask();
    void selectedObjectIndexChanged();
    void selectedActionIndexChanged();
    // The index tells a receiver which journal row to refresh, so it needn't reread the whole
    // list.
    void journalSignStatusChanged(int signedJournalIndex);
    void isVksExistChanged();
    void isVksFilesExistChanged();
    void isVksFilesAvailableChanged();
    void isCheckListExistChanged();
    void isControlActionsExistChanged();
    void isObjectExistsChanged();
    void resultCheckingVksConnection(bool wifiResult, QString wifiResultText, bool serverResult,
                                     QString serverResultText);
    void activityEventListChanged();

private slots:
    void startProcessVaskVks();

private:
    // Takes no position, so the choice has to come from the model's own state; sendControlAction
    // is told the position by its caller.
    void sendSelectedControlAction();
    void sendControlAction(int index);

    QString m_selectedCheckListGuid;
    // Both indexes start at 0, a valid first position, not at -1. Zero therefore doesn't show that
    // the user has chosen something, nor that the list has an entry.
    int m_selectedObjectIndex = 0;
    int m_selectedActionIndex = 0;
    int m_selectedStandardEntityId = 0;
    // Must stay declared before m_card. Members are initialised in declaration order, and m_card
    // is built from this one, so swapping them would hand the card an object not yet constructed.
    boost::optional<ServerActivityData> m_activity;
    ActivityCard m_card{m_activity};
    QTimer m_conferenceTimer;

    // The raw pointers from here down have no default value, so the constructor must set each of
    // them before use.
    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    ProgressActivitiesListInteractor *m_activitiesInteractor;
    TaskProgressViewModel *m_taskProgressViewModel;
    VKSInteractor *m_vksInteractor;
    // The three parts are not constructor parameters, so the constructor has to obtain them
    // itself.
    ActivityEvents *m_events;
    ActivityJournals *m_journals;
    ActivityConference *m_conference;
};
