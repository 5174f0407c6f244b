/*
 * Presents one selected activity to the user interface and keeps what is picked in it: a check
 * list, an object and a control action. Questions about the activity are passed on to a card, an
 * events part, a journals part and a conference part, and signals of the last three are emitted
 * again as the model's own. Selecting an activity resets the picks; a reload from the server goes
 * through the same selection when its reply still matches the shown activity. Picks made through
 * the set methods can be sent to the video conference, while the change methods only store them.
 * When a conference room is created, a timer sends the picked control action after a delay.
 */
#include "ActivityModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/activity/ActivityConference.h"
#include "viewmodels/tasks/activity/ActivityEvents.h"
#include "viewmodels/tasks/activity/ActivityJournals.h"
#include "viewmodels/tasks/activity/ActivityShared.h"

#include <QDebug>
#include <QPointer>

using ActivityShared::beginOnlineLoad;
using ActivityShared::inRange;
using ActivityShared::showLoadError;

namespace {

// Copies the name, vaskId and code of an action into the conference message, turning each QString
// into UTF-8 bytes with toStdString. The vaskId and code are the same pair by which
// changeControlAction finds an action, so both have to be filled in.
DataChannelMessage::ControlAction toMessage(const ServerControlActionData &action)
{
    DataChannelMessage::ControlAction message;
    message.name = action.name.toStdString();
    message.vaskId = action.vaskId.toStdString();
    message.code = action.code.toStdString();
    return message;
}

} // namespace

// Builds the parts first and wires the signals in the body. The conference part is given
// *m_events, so m_events must be initialised before m_conference; C++ follows the order of
// declaration in the class, not the order of this list. Each part gets this model as its last
// argument.
ActivityModel::ActivityModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                             GlobalRouter *router, ProgressActivitiesListInteractor *activitiesInteractor,
                             TaskProgressViewModel *taskProgressViewModel, SystemModel *systemModel,
                             VKSInteractor *vksInteractor, SubtitlesModel *subtitlesModel, EDSViewModel *edsViewModel,
                             SettingsStore *settingsStore, QObject *parent)
    : QObject(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_activitiesInteractor(activitiesInteractor)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_vksInteractor(vksInteractor)
    , m_events(new ActivityEvents(m_card, infoConnectionsModel, networkStateInteractor, router, activitiesInteractor,
                                  taskProgressViewModel, settingsStore, this))
    , m_journals(new ActivityJournals(m_card, infoConnectionsModel, networkStateInteractor, activitiesInteractor,
                                      systemModel, subtitlesModel, edsViewModel, this))
    , m_conference(new ActivityConference(m_activity, *m_events, infoConnectionsModel, networkStateInteractor,
                                          activitiesInteractor, taskProgressViewModel, vksInteractor, settingsStore,
                                          this))
{
    // Signal to signal connections: what a part emits leaves the model under the same name, so
    // listeners need to know the model and not its parts.
    connect(m_events, &ActivityEvents::loadTasksListInfo, this, &ActivityModel::loadTasksListInfo);
    connect(m_events, &ActivityEvents::loadEventListInfo, this, &ActivityModel::loadEventListInfo);
    connect(m_events, &ActivityEvents::sendEventIsSuccess, this, &ActivityModel::sendEventIsSuccess);
    connect(m_events, &ActivityEvents::sendActionIsSuccess, this, &ActivityModel::sendActionIsSuccess);
    connect(m_events, &ActivityEvents::activityEventListChanged, this, &ActivityModel::activityEventListChanged);
    connect(m_journals, &ActivityJournals::journalSignStatusChanged, this, &ActivityModel::journalSignStatusChanged);
    connect(m_conference, &ActivityConference::selectTask, this, &ActivityModel::selectTask);
    connect(m_conference, &ActivityConference::createdRoomVaskVks, this, &ActivityModel::createdRoomVaskVks);
    connect(m_conference, &ActivityConference::resultCheckingVksConnection, this,
            &ActivityModel::resultCheckingVksConnection);

    // Single shot, so each start of the timer leads to one delayed send at the most. Starting it
    // again while it runs begins the wait anew.
    m_conferenceTimer.setSingleShot(true);
    m_conferenceTimer.setInterval(conferenceTimerMs);
    if (m_taskProgressViewModel)
        connect(this, &ActivityModel::processStartVks, m_taskProgressViewModel,
                &TaskProgressViewModel::processStartVksVask);
    // The model listens to its own signal, which line by line means the conference part emits
    // createdRoomVaskVks, the model repeats it, and startProcessVaskVks runs. Qt calls slots in
    // the order of connection, so this one runs ahead of direct connections made to the signal
    // after construction.
    connect(this, &ActivityModel::createdRoomVaskVks, this, &ActivityModel::startProcessVaskVks);
    // The manager may be null, and then there is nothing to log. Passing this as the context ends
    // both connections when the model is destroyed.
    if (CDBNetworkManager *manager = m_networkStateInteractor->networkManager()) {
        connect(manager, &CDBNetworkManager::connectedChanged, this,
                [](bool connected) { qDebug() << "connectedChanged" << connected; });
        connect(manager, &CDBNetworkManager::isStateOnlineChanged, this,
                [](bool online) { qDebug() << "isStateOnlineChanged" << online; });
    }
    connect(&m_conferenceTimer, &QTimer::timeout, this, &ActivityModel::sendSelectedControlAction);
}

// The card.

void ActivityModel::selectActivity(const boost::optional<ServerActivityData> &activity)
{
    // An empty value does not clear the selection: the current activity stays, and nothing is
    // emitted. Clearing is the work of unselectActivity.
    if (!activity) {
        qWarning() << "selectActivity without an activity";
        return;
    }
    m_activity = activity;
    m_selectedCheckListGuid.clear();
    // Preselects the first check list of the first entry, and looks no further than that entry.
    // With two entries, the first holding no check lists and the second holding one, the guid
    // stays empty.
    const QList<ServerControlCheckListsObject> &entries = m_activity->controlCheckLists;
    if (!entries.isEmpty() && !entries.first().checkLists.isEmpty()) {
        m_selectedCheckListGuid = entries.first().checkLists.first().guid;
        m_selectedStandardEntityId = entries.first().checkLists.first().standardEntityId;
    }
    // The indexes belong to the lists of the previous activity, so they go back to the start
    // before anyone reads them against the new one.
    m_selectedObjectIndex = 0;
    m_selectedActionIndex = 0;
    // The assignment above replaced the whole activity, including this flag, so the interactor is
    // asked again and the answer written into the model's own copy. It has to come after that
    // assignment or it would be overwritten.
    m_activity->isDownloadedActivity = m_activitiesInteractor->isActivityDownloaded(*m_activity);
    // Done before the signals, so that slots reading the model find the media already chosen anew.
    m_journals->selectMedia();
    emit selectedObjectIndexChanged();
    emit selectedActionIndexChanged();
}

// Drops the activity and the check list guid without emitting anything and without touching the
// indexes. forgetSignedInData resets those itself and then tells the listeners.
void ActivityModel::unselectActivity()
{
    m_activity = boost::none;
    m_selectedCheckListGuid.clear();
}

// Clears what the signed-in user left here: the selection, then the three parts. The signals come
// last, so that a slot reading the model in answer to one of them sees the emptied state and not a
// half-cleared one.
void ActivityModel::forgetSignedInData()
{
    // A send still waiting from startProcessVaskVks must not fire after the data it was meant for
    // is gone.
    m_conferenceTimer.stop();
    unselectActivity();
    m_selectedObjectIndex = 0;
    m_selectedActionIndex = 0;
    m_selectedStandardEntityId = 0;
    m_events->forget();
    m_journals->forget();
    m_conference->forget();
    emit selectedObjectIndexChanged();
    emit selectedActionIndexChanged();
    emit isEventExistsChanged();
}

// Asks the server for the shown activity again and selects the reply. onDone runs only after a
// reply that was selected: it is not called when there is no activity, when beginOnlineLoad
// refuses, on an error, or when another activity is shown by then.
void ActivityModel::loadActivityCard(const std::function<void()> &onDone)
{
    if (!m_activity)
        return;
    if (!beginOnlineLoad(m_infoConnectionsModel, m_networkStateInteractor))
        return;
    // The reply may come after the model is destroyed; the QPointer turns null then, and both
    // callbacks return before touching a member.
    QPointer<ActivityModel> self(this);
    // The id is copied because m_activity can be replaced before the reply. Both callbacks compare
    // this copy with the id shown at that moment. If A was asked for and B has been opened since,
    // the reply for A is dropped, and selecting it would have thrown the user out of B.
    const QString cardId = m_activity->id;
    m_activitiesInteractor->loadActivityCardFromApi(
        m_activity->activityTypeId, cardId,
        [self, onDone, cardId](const ServerActivityData &card) {
            if (!self)
                return;
            if (self->selectedActivityId() != cardId) {
                // Another card is shown since: this one is refreshed when it is opened again.
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                qInfo() << "The card of activity" << cardId << "came after another card was opened: not shown";
                return;
            }
            // The reply passes through selectActivity like a newly opened activity, so the object
            // and action indexes return to 0 and the preselected check list is worked out again.
            self->selectActivity(card);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            // onDone may be empty, and calling an empty std::function throws.
            if (onDone)
                onDone();
        },
        [self, cardId](const QString &message) {
            if (!self)
                return;
            // A failure for an activity that is no longer shown is only logged, since an error
            // message would seem to speak of the one now open.
            if (self->selectedActivityId() != cardId) {
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                qInfo() << "The card of activity" << cardId << "failed after another card was opened:" << message;
                return;
            }
            showLoadError(self->m_infoConnectionsModel, message);
        });
}

// Reloads in two steps: the events are asked for only after the card has arrived and been
// selected. The plain this in the callback is enough because loadActivityCard checks its QPointer
// before it calls onDone.
void ActivityModel::refreshActivityCard()
{
    loadActivityCard([this] { refreshActivityEvents(); });
}

// The answers about the activity come from m_card. Indexes and addresses are handed over as given,
// without a check here, so what happens for an index outside a list is decided there.
QString ActivityModel::shortName() const { return m_card.shortName(); }
QString ActivityModel::shortNum() const { return m_card.shortNum(); }
QString ActivityModel::kno() const { return m_card.kno(); }
QString ActivityModel::selectedActivityId() const { return m_card.selectedActivityId(); }
int ActivityModel::activityTypeId() const { return m_card.activityTypeId(); }
QString ActivityModel::createdAt() const { return m_card.createdAt(); }
QString ActivityModel::beginDateStr() const { return m_card.beginDateStr(); }
QString ActivityModel::planDateStr() const { return m_card.planDateStr(); }
QDateTime ActivityModel::beginDate() const { return m_card.beginDate(); }
QDateTime ActivityModel::planDate() const { return m_card.planDate(); }
bool ActivityModel::isActivityExists() const { return m_card.isActivityExists(); }
bool ActivityModel::isAllowComplete() const { return m_card.isAllowComplete(); }
bool ActivityModel::isCompletedStatus() const { return m_card.isCompletedStatus(); }
bool ActivityModel::isProcessStatus() const { return m_card.isProcessStatus(); }
bool ActivityModel::isVksExist() const { return m_card.isVksExist(); }
bool ActivityModel::isVksFilesExist() const { return m_card.isVksFilesExist(); }
bool ActivityModel::isVksFilesAvailable() const { return m_card.isVksFilesAvailable(); }
bool ActivityModel::isSubjectExists() const { return m_card.isSubjectExists(); }
bool ActivityModel::isObjectExists() const { return m_card.isObjectExists(); }
bool ActivityModel::isDocumentExists() const { return m_card.isDocumentExists(); }
bool ActivityModel::isCheckListExist() const { return m_card.isCheckListExist(); }
bool ActivityModel::isControlActionsExists() const { return m_card.isControlActionsExists(); }
bool ActivityModel::isInspectorExists() const { return m_card.isInspectorExists(); }
bool ActivityModel::isVaskCheckListExist() const { return m_card.isVaskCheckListExist(); }
int ActivityModel::subjectsCount() const { return m_card.subjectsCount(); }
int ActivityModel::objectsCount() const { return m_card.objectsCount(); }
int ActivityModel::controlActionsCount() const { return m_card.controlActionsCount(); }
int ActivityModel::mediaCount() const { return m_card.mediaCount(); }
QString ActivityModel::subjectName(int index) const { return m_card.subjectName(index); }
QString ActivityModel::subjectInn(int index) const { return m_card.subjectInn(index); }
QString ActivityModel::subjectOgrn(int index) const { return m_card.subjectOgrn(index); }
QString ActivityModel::objectName(int index) const { return m_card.objectName(index); }
QString ActivityModel::objectAddress(int index) const { return m_card.objectAddress(index); }
int ActivityModel::inspectorsCount() const { return m_card.inspectorsCount(); }
QString ActivityModel::inspectorName(int index) const { return m_card.inspectorName(index); }
QString ActivityModel::inspectorPosition(int index) const { return m_card.inspectorPosition(index); }
QString ActivityModel::controlActionName(int index) const { return m_card.controlActionName(index); }

QString ActivityModel::controlActionInteractionCategory(int index) const
{
    return m_card.controlActionInteractionCategory(index);
}

QString ActivityModel::controlActionBeginDate(int index) const { return m_card.controlActionBeginDate(index); }
QString ActivityModel::controlActionEndDate(int index) const { return m_card.controlActionEndDate(index); }
bool ActivityModel::controlActionIsRemote(int index) const { return m_card.controlActionIsRemote(index); }

int ActivityModel::controlCheckListsCountByObjectAddress(QString address) const
{
    return m_card.controlCheckListsCountByObjectAddress(address);
}

QString ActivityModel::controlCheckListNameByObjectAddressAndIndex(QString address, int index) const
{
    return m_card.controlCheckListNameByObjectAddressAndIndex(address, index);
}

QString ActivityModel::controlCheckListGuidByObjectAddressAndIndex(QString address, int index) const
{
    return m_card.controlCheckListGuidByObjectAddressAndIndex(address, index);
}

int ActivityModel::controlCheckListStdEntityIdByObjectAddressAndIndex(QString address, int index) const
{
    return m_card.controlCheckListStdEntityIdByObjectAddressAndIndex(address, index);
}

// The same answer as isControlActionsExists under a second name; both go to the same card method,
// and a change to one has to keep them equal.
bool ActivityModel::isControlActionsExist() const { return m_card.isControlActionsExists(); }

// Joins data of two parts: the web address comes from the network interactor and the appeal id
// from the events part, while the card puts the link together.
QString ActivityModel::activityLink() const
{
    return m_card.activityLink(m_networkStateInteractor->webLink(), appealId());
}

// Follows m_selectedObjectIndex, so the result changes with each selection of an object.
// conferenceHooks reads it for the coordinate it gives out.
QGeoCoordinate ActivityModel::selectedObjectGeo() const { return m_card.objectGeo(m_selectedObjectIndex); }
QList<double> ActivityModel::selectedObjectCoords() const { return m_card.objectCoords(m_selectedObjectIndex); }

// Selection.

void ActivityModel::setSelectedCheckListGuid(QString checkListGuid, int standardEntityId)
{
    // Stored before the activity is checked, so the pick is kept even when no activity is selected
    // or the guid is in none of its entries; only the messages to the conference are left out
    // then.
    m_selectedCheckListGuid = checkListGuid;
    m_selectedStandardEntityId = standardEntityId;
    if (!m_activity)
        return;
    // Points into the list inside m_activity and does not own the entry. It holds only as long as
    // that list is neither replaced nor changed, so keep it local to this call.
    const ServerControlCheckListsObject *holder = nullptr;
    QString checkListName;
    for (const ServerControlCheckListsObject &entry : m_activity->controlCheckLists) {
        for (const ServerVaskReserveData &checkList : entry.checkLists) {
            if (checkList.guid == checkListGuid) {
                // The first entry with the guid wins. The break below leaves just the inner loop,
                // so later entries are still visited, and this test stops them from taking over:
                // with the guid in entries 0 and 2, holder stays on entry 0.
                if (!holder) {
                    holder = &entry;
                    checkListName = checkList.name;
                }
                break;
            }
        }
    }
    if (!holder || !m_vksInteractor)
        return;
    // The interactor's own signal is emitted from here, ahead of the two sends: first the check
    // list with its object and name, then the execution state.
    emit m_vksInteractor->changeExecutionState();
    m_vksInteractor->sendChangeExecution(checkListGuid, holder->object, checkListName);
    // There may be no execution state yet; the check list is announced all the same.
    if (ExecutionStateMessage *state = m_vksInteractor->executionState())
        m_vksInteractor->sendChangeExecutionState(*state);
}

// Stores the guid and nothing more. Unlike setSelectedCheckListGuid it sends nothing to the
// conference and leaves the standard entity id as it was.
void ActivityModel::changeControlCheckList(QString uuid)
{
    m_selectedCheckListGuid = uuid;
}

// Takes the index unchecked and signals even when it equals the old one. Whoever uses the index
// must be ready for one that is outside the list.
void ActivityModel::setSelectedObjectIndex(int index)
{
    m_selectedObjectIndex = index;
    emit selectedObjectIndexChanged();
}

// Turns an object's guid into its position among controlCheckLists. There is no break, so the last
// match counts: for entries with guids A, B, B a call with B gives 2. An unknown guid leaves the
// index alone, yet the signal is still emitted.
void ActivityModel::changeControlObject(QString guid)
{
    if (m_activity) {
        for (int i = 0; i < m_activity->controlCheckLists.size(); ++i) {
            // The guid is optional, and an entry without one is passed over; the value may be read
            // only after the test for its presence.
            const boost::optional<QString> &objectGuid = m_activity->controlCheckLists.at(i).object.guid;
            if (objectGuid && *objectGuid == guid)
                m_selectedObjectIndex = i;
        }
    }
    emit selectedObjectIndexChanged();
}

// Picks an action and sends it to the conference at once, provided the index is in range and
// differs from the current one. With three actions and index 1 picked, a call with 5 or with 1
// sends nothing and keeps 1. The signal goes out in each case, so a view that already moved can
// read the kept value again.
void ActivityModel::setSelectedActionIndex(int index)
{
    if (m_activity && inRange(m_activity->controlActions, index) && index != m_selectedActionIndex) {
        m_selectedActionIndex = index;
        sendControlAction(index);
    }
    emit selectedActionIndexChanged();
}

// Finds the action by vaskId and code together, as one of them alone does not have to be unique
// here. The last match counts, and no match keeps the index. Nothing is sent to the conference, in
// contrast to setSelectedActionIndex.
void ActivityModel::changeControlAction(QString vaskId, QString code)
{
    if (m_activity) {
        for (int i = 0; i < m_activity->controlActions.size(); ++i) {
            const ServerControlActionData &action = m_activity->controlActions.at(i);
            if (action.vaskId == vaskId && action.code == code)
                m_selectedActionIndex = i;
        }
    }
    emit selectedActionIndexChanged();
}

// Reports the check list picked at the time of the call, so the guid must be stored before this is
// called.
void ActivityModel::changedExecutionState()
{
    if (m_taskProgressViewModel)
        m_taskProgressViewModel->changedExecutionStateWithId(m_selectedCheckListGuid);
}

// Events and event tasks.

void ActivityModel::loadActivityEvents(const std::function<void()> &onDone) { m_events->loadActivityEvents(onDone); }
// The events part answers from here on. It was built with the same card object as the journals
// part, and the conference part works on top of it.
bool ActivityModel::isActivityEventsExists() const { return m_events->isActivityEventsExists(); }
bool ActivityModel::isEventExists() const { return m_events->isEventExists(); }
void ActivityModel::refreshActivityEvents() { m_events->refreshActivityEvents(); }
int ActivityModel::eventsCount() const { return m_events->eventsCount(); }
QString ActivityModel::eventName(int index) const { return m_events->eventName(index); }
int ActivityModel::availableEventsCount() const { return m_events->availableEventsCount(); }
QString ActivityModel::availableEventName(int index) const { return m_events->availableEventName(index); }
int ActivityModel::downloadedEventsCount() const { return m_events->downloadedEventsCount(); }
QString ActivityModel::downloadedEventName(int index) const { return m_events->downloadedEventName(index); }
bool ActivityModel::isDownloadAvailable(int index) const { return m_events->isDownloadAvailable(index); }
QString ActivityModel::appealId() const { return m_events->appealId(); }
void ActivityModel::openEventTasks(int index) { m_events->openEventTasks(index); }
void ActivityModel::refreshEventTasks() { m_events->refreshEventTasks(); }
void ActivityModel::saveEventTasks(int index) { m_events->saveEventTasks(index); }
void ActivityModel::openSavedEventTask(int index) { m_events->openSavedEventTask(index); }
void ActivityModel::getVaskReserveLists() { m_events->getVaskReserveLists(); }
int ActivityModel::vaskDocumentsCount() const { return m_events->vaskDocumentsCount(); }
int ActivityModel::vaskEntitiesCount() const { return m_events->vaskEntitiesCount(); }
int ActivityModel::vaskXsdTabsCount() const { return m_events->vaskXsdTabsCount(); }
int ActivityModel::vaskCheckListsCount() const { return m_events->vaskCheckListsCount(); }
QVariantList ActivityModel::vaskDocumentInfo(int index) const { return m_events->vaskDocumentInfo(index); }
QVariantList ActivityModel::vaskEntityInfo(int index) const { return m_events->vaskEntityInfo(index); }
QVariantList ActivityModel::vaskXsdTabInfo(int index) const { return m_events->vaskXsdTabInfo(index); }
QVariantList ActivityModel::vaskCheckListInfo(int index) const { return m_events->vaskCheckListInfo(index); }
void ActivityModel::competeEvent() { m_events->competeEvent(); }
void ActivityModel::completeAction() { m_events->completeAction(); }
bool ActivityModel::isActivityDownloaded() const { return m_events->isActivityDownloaded(); }
void ActivityModel::setActivityDownload() { m_events->setActivityDownload(); }

// Documents, media and journals.

int ActivityModel::documentsCount() const { return m_journals->documentsCount(); }
QString ActivityModel::documentName(int index) const { return m_journals->documentName(index); }

int ActivityModel::documentsFilesCount(int documentIndex) const
{
    return m_journals->documentsFilesCount(documentIndex);
}

QVariantList ActivityModel::documentsFileName(int documentIndex, int fileIndex) const
{
    return m_journals->documentsFileName(documentIndex, fileIndex);
}

void ActivityModel::openDocumentsFile(int documentIndex, int fileIndex)
{
    m_journals->openDocumentsFile(documentIndex, fileIndex);
}

int ActivityModel::mediaVideoCount() const { return m_journals->mediaVideoCount(); }
QString ActivityModel::mediaVideoName(int index) const { return m_journals->mediaVideoName(index); }
QString ActivityModel::mediaVideoUrl(int index) const { return m_journals->mediaVideoUrl(index); }
int ActivityModel::mediaVideoDuration(int index) const { return m_journals->mediaVideoDuration(index); }
bool ActivityModel::updateVksFileSubtitles(int index) { return m_journals->updateVksFileSubtitles(index); }
int ActivityModel::mediaJournalCount() const { return m_journals->mediaJournalCount(); }
QString ActivityModel::mediaJournalName(int index) const { return m_journals->mediaJournalName(index); }
QString ActivityModel::getMediaExtension(int index) const { return m_journals->getMediaExtension(index); }
bool ActivityModel::isMediaJournalSignable(int index) const { return m_journals->isMediaJournalSignable(index); }
bool ActivityModel::isMediaJournalSigned(int index) const { return m_journals->isMediaJournalSigned(index); }
void ActivityModel::onClickedJournal(int index) { m_journals->onClickedJournal(index); }
void ActivityModel::signLogDocument(int index) { m_journals->signLogDocument(index); }
void ActivityModel::initEdsModel() { m_journals->initEdsModel(); }
void ActivityModel::checkSignState(int index) { m_journals->checkSignState(index); }
QString ActivityModel::signState(int index) const { return m_journals->signState(index); }

// Video conference.

QString ActivityModel::vksStartTimeStr() const { return m_conference->vksStartTimeStr(); }
QDateTime ActivityModel::vksStartTime() const { return m_conference->vksStartTime(); }
int ActivityModel::minuteBeforeVksStart() { return m_conference->minuteBeforeVksStart(); }
int ActivityModel::mediaSchedule() const { return m_conference->mediaSchedule(); }
bool ActivityModel::isMeetingPlanAvailable() const { return m_conference->isMeetingPlanAvailable(); }
bool ActivityModel::isControlPersonAccount() const { return m_conference->isControlPersonAccount(); }
void ActivityModel::checkVksConnection() { m_conference->checkVksConnection(); }
void ActivityModel::stopCheckVksConnection() { m_conference->stopCheckVksConnection(); }

void ActivityModel::suggestVksMeetingPlan(QString date, QString time)
{
    m_conference->suggestVksMeetingPlan(date, time);
}

void ActivityModel::startVks(qlonglong connectionQuality) { m_conference->startVks(connectionQuality); }
void ActivityModel::sendVksVideoRecordEmail(QString email) { m_conference->sendVksVideoRecordEmail(email); }
void ActivityModel::closeRoomVaskVKS() { m_conference->closeRoomVaskVKS(); }

// Gives the conference code two callbacks that may outlive the model. Each holds a QPointer: once
// the model is gone, the coordinate callback returns false and the closing one does nothing.
VksActivityHooks ActivityModel::conferenceHooks()
{
    const QPointer<ActivityModel> self(this);
    VksActivityHooks hooks;
    hooks.selectedObjectCoordinate = [self](QGeoCoordinate &coordinate) {
        if (!self || !self->isObjectExists())
            return false;
        const QGeoCoordinate selected = self->selectedObjectGeo();
        // The caller's coordinate is written only when true is returned; with no object or an
        // invalid position it keeps what it held before.
        if (!selected.isValid())
            return false;
        coordinate = selected;
        return true;
    };
    hooks.closeRoom = [self] {
        if (self)
            self->closeRoomVaskVKS();
    };
    return hooks;
}

// Runs when the room has been created: hands the activity and the room's id, name and pin to the
// listeners, picks the action to announce, and starts the delayed send.
void ActivityModel::startProcessVaskVks()
{
    if (!m_activity)
        return;
    emit processStartVks(m_activity->activityTypeId, m_activity->mediaServerUrl, m_activity->id,
                         m_conference->roomId(), m_conference->roomName(), m_conference->roomPin());
    // Picks the first remote action: for actions that are local, remote, remote the index becomes
    // 1. If none is remote, the current pick stays and is the one sent later. The index is set
    // directly because setSelectedActionIndex would send it at once rather than after the delay.
    for (int i = 0; i < m_activity->controlActions.size(); ++i) {
        if (m_activity->controlActions.at(i).isRemote) {
            m_selectedActionIndex = i;
            emit selectedActionIndexChanged();
            break;
        }
    }
    // The timer carries no index. When it fires, sendSelectedControlAction reads the pick of that
    // moment, so a choice made during the wait is the one that is sent.
    m_conferenceTimer.start();
}

// The common way out for control actions, used on a new pick, by the timer and at the stop of a
// conference. Without an interactor or an activity, or with an index outside the list, it does
// nothing, so the callers need not check first.
void ActivityModel::sendControlAction(int index)
{
    if (m_vksInteractor && m_activity && inRange(m_activity->controlActions, index))
        m_vksInteractor->sendChangeControlAction(toMessage(m_activity->controlActions.at(index)));
}

void ActivityModel::sendSelectedControlAction()
{
    sendControlAction(m_selectedActionIndex);
}

// Sends the picked action a last time, whether or not the delayed send has taken place, and then
// stops the timer so that a send still waiting does not follow after the end.
void ActivityModel::onVksStop()
{
    sendSelectedControlAction();
    m_conferenceTimer.stop();
}
