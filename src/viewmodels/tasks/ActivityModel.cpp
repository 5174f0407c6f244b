#include "ActivityModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FormatUtils.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/BusyIndicatorLease.h"
#include "viewmodels/tasks/SystemModel.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "vks/session/VKSInteractor.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace {

const QString dateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm");
const QString zipSuffix = QStringLiteral("zip");
const QString noSpeedCheck = QStringLiteral("Нет возможности проверить скорость соединения");
const QString serverUnavailable = QStringLiteral("Медиасервер недоступен, повторите проверку позже");

template<typename T>
bool inRange(const QList<T> &list, int index)
{
    return index >= 0 && index < list.size();
}

QString secondsText(const boost::optional<qint64> &seconds)
{
    if (!seconds || *seconds == 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(*seconds).toString(dateTimeFormat);
}

QDateTime secondsTime(const boost::optional<qint64> &seconds)
{
    if (!seconds || *seconds == 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(*seconds);
}

QString routeWord(int activityTypeId)
{
    switch (activityTypeId) {
    case 2:
        return QStringLiteral("kmnControlActivities");
    case 3:
        return QStringLiteral("preventionAppeals");
    case 4:
    case 8:
        return QStringLiteral("licensingActivityAppeals");
    case 5:
        return QStringLiteral("landKnmControlActivities");
    case 6:
        return QStringLiteral("gsnKnmControlActivities");
    case 7:
        return QStringLiteral("knmHousingSupervision");
    default:
        return QString();
    }
}

QVariantList reserveInfo(const QList<VaskReserveData> &list, int index, const QString &sectionWord)
{
    if (!inRange(list, index))
        return {};
    const VaskReserveData &entry = list.at(index);
    const QString title = entry.chains.isEmpty() ? sectionWord : entry.chains.first().name;
    return {title, entry.name, entry.canPerform, entry.type, entry.required, entry.guid, entry.standardEntityId};
}

DataChannelMessage::ControlAction toMessage(const ServerControlActionData &action)
{
    DataChannelMessage::ControlAction message;
    message.name = action.name.toStdString();
    message.vaskId = action.vaskId.toStdString();
    message.code = action.code.toStdString();
    return message;
}

qint64 isoSeconds(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

} // namespace

ActivityModel::ActivityModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                             GlobalRouter *router, ProgressActivitiesListInteractor *activitiesInteractor,
                             TaskProgressViewModel *taskProgressViewModel, SystemModel *systemModel,
                             VKSInteractor *vksInteractor, SubtitlesModel *subtitlesModel, EDSViewModel *edsViewModel,
                             SettingsStore *settingsStore, QObject *parent)
    : QObject(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_activitiesInteractor(activitiesInteractor)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_systemModel(systemModel)
    , m_vksInteractor(vksInteractor)
    , m_subtitlesModel(subtitlesModel)
    , m_edsViewModel(edsViewModel)
    , m_settingsStore(settingsStore)
{
    m_conferenceTimer.setSingleShot(true);
    m_conferenceTimer.setInterval(conferenceTimerMs);
    if (m_taskProgressViewModel)
        connect(this, &ActivityModel::processStartVks, m_taskProgressViewModel,
                &TaskProgressViewModel::processStartVksVask);
    connect(this, &ActivityModel::createdRoomVaskVks, this, &ActivityModel::startProcessVaskVks);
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
    if (!activity) {
        qWarning() << "selectActivity without an activity";
        return;
    }
    m_activity = activity;
    m_selectedCheckListGuid.clear();
    const QList<ServerControlCheckListsObject> &entries = m_activity->controlCheckLists;
    if (!entries.isEmpty() && !entries.first().checkLists.isEmpty()) {
        m_selectedCheckListGuid = entries.first().checkLists.first().guid;
        m_selectedStandardEntityId = entries.first().checkLists.first().standardEntityId;
    }
    m_selectedObjectIndex = 0;
    m_selectedActionIndex = 0;
    m_activity->isDownloadedActivity = m_activitiesInteractor->isActivityDownloaded(*m_activity);

    m_videos.clear();
    m_journals.clear();
    for (const ServerMediaFileData &media : qAsConst(m_activity->mediaFiles)) {
        if (media.type == QLatin1String("video")) {
            if (media.duration <= 0)
                continue;
            ServerMediaFileData video = media;
            if (!video.srtUrl.isEmpty() && m_networkStateInteractor->isNetworkAvailable() && m_systemModel) {
                m_systemModel->downloadFile(video.srtUrl, nullptr, nullptr, true);
                video.subtitlesPath = m_systemModel->downloadedFilePath();
            }
            m_videos.append(video);
        } else if (media.type == QLatin1String("log") || media.type == QLatin1String("file")) {
            m_journals.append(media);
        }
    }
    emit selectedObjectIndexChanged();
    emit selectedActionIndexChanged();
}

void ActivityModel::unselectActivity()
{
    m_activity = boost::none;
    m_selectedCheckListGuid.clear();
}

void ActivityModel::loadActivityCard(const std::function<void()> &onDone)
{
    if (!m_activity)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showNoNetwork();
        return;
    }
    QPointer<ActivityModel> self(this);
    m_activitiesInteractor->loadActivityCardFromApi(
        m_activity->activityTypeId, m_activity->id,
        [self, onDone](const ServerActivityData &card) {
            if (!self)
                return;
            self->selectActivity(card);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            if (onDone)
                onDone();
        },
        [self](const QString &message) {
            if (self)
                self->showLoadError(message);
        });
}

void ActivityModel::refreshActivityCard()
{
    loadActivityCard([this] { refreshActivityEvents(); });
}

QString ActivityModel::shortName() const
{
    return m_activity ? m_activity->shortName : QString();
}

QString ActivityModel::shortNum() const
{
    return m_activity ? m_activity->shortNum : QString();
}

QString ActivityModel::kno() const
{
    return m_activity ? m_activity->kno : QString();
}

QString ActivityModel::selectedActivityId() const
{
    return m_activity ? m_activity->id : QString();
}

int ActivityModel::activityTypeId() const
{
    return m_activity ? m_activity->activityTypeId : -1;
}

QString ActivityModel::createdAt() const
{
    return m_activity ? QDateTime::fromSecsSinceEpoch(m_activity->createdAt).toString(QStringLiteral("dd.MM.yyyy"))
                      : QString();
}

QString ActivityModel::beginDateStr() const
{
    return m_activity ? secondsText(m_activity->beginDate) : QString();
}

QString ActivityModel::planDateStr() const
{
    return m_activity ? secondsText(m_activity->planDate) : QString();
}

QDateTime ActivityModel::beginDate() const
{
    return m_activity ? secondsTime(m_activity->beginDate) : QDateTime();
}

QDateTime ActivityModel::planDate() const
{
    return m_activity ? secondsTime(m_activity->planDate) : QDateTime();
}

bool ActivityModel::isActivityExists() const
{
    return m_activity.has_value();
}

bool ActivityModel::isActivityEventsExists() const
{
    return m_events.has_value();
}

bool ActivityModel::isAllowComplete() const
{
    return m_activity && m_activity->allowComplete;
}

bool ActivityModel::isCompletedStatus() const
{
    return m_activity && m_activity->status.code == QLatin1String("complete");
}

bool ActivityModel::isProcessStatus() const
{
    return m_activity && m_activity->status.code == QLatin1String("process");
}

bool ActivityModel::isVksExist() const
{
    return m_activity && m_activity->mediaConnectionType == QLatin1String("vc");
}

bool ActivityModel::isVksFilesExist() const
{
    return m_activity && (isVksExist() || !m_activity->mediaFiles.isEmpty());
}

bool ActivityModel::isVksFilesAvailable() const
{
    return m_activity && !m_activity->mediaFiles.isEmpty();
}

bool ActivityModel::isSubjectExists() const
{
    return m_activity && !m_activity->subjects.isEmpty();
}

bool ActivityModel::isObjectExists() const
{
    return m_activity && !m_activity->objects.isEmpty();
}

bool ActivityModel::isDocumentExists() const
{
    return m_activity && !m_activity->documents.isEmpty();
}

bool ActivityModel::isCheckListExist() const
{
    return m_activity && !m_activity->controlCheckLists.isEmpty();
}

bool ActivityModel::isControlActionsExists() const
{
    return m_activity && !m_activity->controlActions.isEmpty();
}

bool ActivityModel::isControlActionsExist() const
{
    return isControlActionsExists();
}

bool ActivityModel::isInspectorExists() const
{
    return m_activity && (!m_activity->inspectors.isEmpty() || !m_activity->appealInfo.inspectors.isEmpty());
}

bool ActivityModel::isVaskCheckListExist() const
{
    return isCheckListExist() && !m_activity->controlCheckLists.first().checkLists.isEmpty();
}

bool ActivityModel::isEventExists() const
{
    return m_events && !m_events->events.events.isEmpty();
}

int ActivityModel::subjectsCount() const
{
    return m_activity ? m_activity->subjects.size() : 0;
}

int ActivityModel::objectsCount() const
{
    return m_activity ? m_activity->objects.size() : 0;
}

int ActivityModel::controlActionsCount() const
{
    return m_activity ? m_activity->controlActions.size() : 0;
}

int ActivityModel::mediaCount() const
{
    return m_activity ? m_activity->mediaFiles.size() : 0;
}

QString ActivityModel::subjectName(int index) const
{
    return m_activity && inRange(m_activity->subjects, index) ? m_activity->subjects.at(index).name.value_or(QString())
                                                              : QString();
}

QString ActivityModel::subjectInn(int index) const
{
    return m_activity && inRange(m_activity->subjects, index) ? m_activity->subjects.at(index).inn.value_or(QString())
                                                              : QString();
}

QString ActivityModel::subjectOgrn(int index) const
{
    return m_activity && inRange(m_activity->subjects, index) ? m_activity->subjects.at(index).ogrn.value_or(QString())
                                                              : QString();
}

QString ActivityModel::objectName(int index) const
{
    return m_activity && inRange(m_activity->objects, index) ? m_activity->objects.at(index).name : QString();
}

QString ActivityModel::objectAddress(int index) const
{
    return m_activity && inRange(m_activity->objects, index)
        ? m_activity->objects.at(index).fullAddress.value_or(QString())
        : QString();
}

const QList<ServerInspectorData> &ActivityModel::shownInspectors() const
{
    return m_activity->inspectors.isEmpty() ? m_activity->appealInfo.inspectors : m_activity->inspectors;
}

int ActivityModel::inspectorsCount() const
{
    return m_activity ? qMax(m_activity->inspectors.size(), m_activity->appealInfo.inspectors.size()) : 0;
}

QString ActivityModel::inspectorName(int index) const
{
    return m_activity && inRange(shownInspectors(), index) ? shownInspectors().at(index).name : QString();
}

QString ActivityModel::inspectorPosition(int index) const
{
    return m_activity && inRange(shownInspectors(), index) ? shownInspectors().at(index).position : QString();
}

QString ActivityModel::controlActionName(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index) ? m_activity->controlActions.at(index).name
                                                                    : QString();
}

QString ActivityModel::controlActionInteractionCategory(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index)
        ? m_activity->controlActions.at(index).categoryName
        : QString();
}

QString ActivityModel::controlActionBeginDate(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index)
        ? m_activity->controlActions.at(index).beginDate.toString(dateTimeFormat)
        : QString();
}

QString ActivityModel::controlActionEndDate(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index)
        ? m_activity->controlActions.at(index).endDate.toString(dateTimeFormat)
        : QString();
}

bool ActivityModel::controlActionIsRemote(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index) && m_activity->controlActions.at(index).isRemote;
}

const ServerControlCheckListsObject *ActivityModel::checkListEntryByTitle(const QString &address) const
{
    if (!m_activity)
        return nullptr;
    for (const ServerControlCheckListsObject &entry : m_activity->controlCheckLists) {
        if (entry.object.title && *entry.object.title == address)
            return &entry;
    }
    return nullptr;
}

int ActivityModel::controlCheckListsCountByObjectAddress(QString address) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    return entry ? entry->checkLists.size() : 0;
}

QString ActivityModel::controlCheckListNameByObjectAddressAndIndex(QString address, int index) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    return entry && inRange(entry->checkLists, index) ? entry->checkLists.at(index).name : QString();
}

QString ActivityModel::controlCheckListGuidByObjectAddressAndIndex(QString address, int index) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    return entry && inRange(entry->checkLists, index) ? entry->checkLists.at(index).guid : QString();
}

int ActivityModel::controlCheckListStdEntityIdByObjectAddressAndIndex(QString address, int index) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    return entry && inRange(entry->checkLists, index) ? entry->checkLists.at(index).standardEntityId : 0;
}

QString ActivityModel::activityLink() const
{
    return QStringLiteral("%1/vask_appeals/%2/%3")
        .arg(m_networkStateInteractor->webLink(), routeWord(activityTypeId()), appealId());
}

QGeoCoordinate ActivityModel::selectedObjectGeo() const
{
    if (!m_activity || !inRange(m_activity->objects, m_selectedObjectIndex))
        return QGeoCoordinate();
    const boost::optional<ServerGeometryData> &geometry = m_activity->objects.at(m_selectedObjectIndex).geometry;
    if (!geometry || geometry->coordinates.size() <= 1)
        return QGeoCoordinate();
    return geometry->toCoordinate();
}

QList<double> ActivityModel::selectedObjectCoords() const
{
    const QGeoCoordinate coordinate = selectedObjectGeo();
    if (!coordinate.isValid())
        return {};
    return {coordinate.latitude(), coordinate.longitude()};
}

// Selection.

void ActivityModel::setSelectedCheckListGuid(QString checkListGuid, int standardEntityId)
{
    m_selectedCheckListGuid = checkListGuid;
    m_selectedStandardEntityId = standardEntityId;
    if (!m_activity)
        return;
    const ServerControlCheckListsObject *holder = nullptr;
    QString checkListName;
    for (const ServerControlCheckListsObject &entry : m_activity->controlCheckLists) {
        for (const ServerVaskReserveData &checkList : entry.checkLists) {
            if (checkList.guid == checkListGuid) {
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
    emit m_vksInteractor->changeExecutionState();
    m_vksInteractor->sendChangeExecution(checkListGuid, holder->object, checkListName);
    if (ExecutionStateMessage *state = m_vksInteractor->executionState())
        m_vksInteractor->sendChangeExecutionState(*state);
}

void ActivityModel::changeControlCheckList(QString uuid)
{
    m_selectedCheckListGuid = uuid;
}

void ActivityModel::setSelectedObjectIndex(int index)
{
    m_selectedObjectIndex = index;
    emit selectedObjectIndexChanged();
}

void ActivityModel::changeControlObject(QString guid)
{
    if (m_activity) {
        for (int i = 0; i < m_activity->controlCheckLists.size(); ++i) {
            const boost::optional<QString> &objectGuid = m_activity->controlCheckLists.at(i).object.guid;
            if (objectGuid && *objectGuid == guid)
                m_selectedObjectIndex = i;
        }
    }
    emit selectedObjectIndexChanged();
}

void ActivityModel::setSelectedActionIndex(int index)
{
    if (m_activity && inRange(m_activity->controlActions, index) && index != m_selectedActionIndex) {
        m_selectedActionIndex = index;
        sendControlAction(index);
    }
    emit selectedActionIndexChanged();
}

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

void ActivityModel::changedExecutionState()
{
    if (m_taskProgressViewModel)
        m_taskProgressViewModel->changedExecutionStateWithId(m_selectedCheckListGuid);
}

// Events and event tasks.

void ActivityModel::showLoadError(const QString &message)
{
    qWarning().noquote() << QStringLiteral("Getting activity events error: %1").arg(message);
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось загрузить события мероприятия"));
}

void ActivityModel::showNoNetwork()
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
}

void ActivityModel::loadActivityEvents(const std::function<void()> &onDone)
{
    if (!m_activity)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (m_networkStateInteractor->isNetworkAvailable()) {
        QPointer<ActivityModel> self(this);
        const QString cardId = m_activity->id;
        m_activitiesInteractor->loadActivityEventsFromApi(
            m_activity->activityTypeId, cardId,
            [self, cardId, onDone](const ServerActivityEventsData &events) {
                if (!self)
                    return;
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                // Events of a card no longer selected would show under another activity.
                if (self->selectedActivityId() != cardId)
                    return;
                self->setActivityEvents(events);
                if (onDone)
                    onDone();
            },
            [self](const QString &message) {
                if (self)
                    self->showLoadError(message);
            });
        return;
    }
    if (m_activity->isDownloadedActivity) {
        setActivityEvents(m_activitiesInteractor->getActivityEventsFromDb(m_activity->activityTypeId, m_activity->id));
        m_infoConnectionsModel->hideBusyIndicatorUi();
        if (onDone)
            onDone();
        return;
    }
    showNoNetwork();
}

void ActivityModel::refreshActivityEvents()
{
    QPointer<ActivityModel> self(this);
    loadActivityEvents([self] {
        if (self)
            emit self->loadEventListInfo();
    });
}

void ActivityModel::setActivityEvents(const boost::optional<ServerActivityEventsData> &events)
{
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

int ActivityModel::eventsCount() const
{
    return m_events ? m_events->events.events.size() : 0;
}

QString ActivityModel::eventName(int index) const
{
    return m_events && inRange(m_events->events.events, index) ? m_events->events.events.at(index).name : QString();
}

QString ActivityModel::availableEventName(int index) const
{
    return inRange(m_availableEvents, index) ? m_availableEvents.at(index).name : QString();
}

QString ActivityModel::downloadedEventName(int index) const
{
    return inRange(m_downloadedEvents, index) ? m_downloadedEvents.at(index).name : QString();
}

bool ActivityModel::isDownloadAvailable(int index) const
{
    // The first available event is never offered for download.
    return m_settingsStore->useAppealOffline() && index > 0 && index < m_availableEvents.size() && m_events
        && m_availableEvents.at(index).downloadAvailable;
}

QString ActivityModel::appealId() const
{
    return m_events ? m_events->events.appealId : QString();
}

void ActivityModel::pushEvent(const ServerEventTaskData &event)
{
    emit m_router->pushEvent(event.name, event.createdAt == 0 ? QString() : formatUnixTime(event.createdAt));
}

void ActivityModel::loadEventTasks(const QString &eventTaskId, const std::function<void()> &onDone)
{
    if (!m_activity || !m_events)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showNoNetwork();
        return;
    }
    QPointer<ActivityModel> self(this);
    const ServerEventData &group = m_events->events;
    m_activitiesInteractor->loadEventTasksFromApi(
        m_activity->activityTypeId, group.appealId, eventTaskId, group.subserviceGuid, group.subserviceId, false,
        [self, onDone](const VaskEventTasksData &tasks) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            if (tasks.autocomplete) {
                self->m_infoConnectionsModel->showErrorMessageUi(tr("Событие неактуально"));
                return;
            }
            self->m_eventTasks = tasks;
            if (onDone)
                onDone();
        },
        [self](const QString &message) {
            if (self)
                self->showLoadError(message);
        });
}

void ActivityModel::openEventTasks(int index)
{
    if (!inRange(m_availableEvents, index)) {
        qWarning() << "openEventTasks index out of range:" << index;
        return;
    }
    // The event as asked for: a reload before the reply must not name another one.
    const ServerEventTaskData event = m_availableEvents.at(index);
    m_selectedEventTaskId = event.id;
    QPointer<ActivityModel> self(this);
    loadEventTasks(event.id, [self, event] {
        if (self)
            self->pushEvent(event);
    });
}

void ActivityModel::refreshEventTasks()
{
    if (!m_selectedEventTaskId)
        return;
    QPointer<ActivityModel> self(this);
    loadEventTasks(*m_selectedEventTaskId, [self] {
        if (self)
            emit self->loadTasksListInfo();
    });
}

void ActivityModel::saveEventTasks(int index)
{
    if (!m_activity || !m_events || !inRange(m_availableEvents, index)) {
        qWarning() << "saveEventTasks index out of range:" << index;
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showNoNetwork();
        return;
    }
    const ServerEventTaskData event = m_availableEvents.at(index);
    const int activityTypeId = m_activity->activityTypeId;
    const QString cardId = m_activity->id;
    const ServerEventData &group = m_events->events;
    QPointer<ActivityModel> self(this);
    m_activitiesInteractor->loadEventTasksFromApi(
        activityTypeId, group.appealId, event.id, group.subserviceGuid, group.subserviceId, true,
        [self, event, activityTypeId, cardId](const VaskEventTasksData &tasks) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_activitiesInteractor->setActivityTaskDownloaded(event);
            self->m_activitiesInteractor->saveEventTaskIds(event.id, event.executionId, tasks);
            if (self->selectedActivityId() != cardId)
                return;
            // The events are stored under the card's id.
            self->setActivityEvents(self->m_activitiesInteractor->getActivityEventsFromDb(activityTypeId, cardId));
            self->setActivityDownload();
            emit self->activityEventListChanged();
        },
        [self](const QString &message) {
            if (self)
                self->showLoadError(message);
        });
}

void ActivityModel::openSavedEventTask(int index)
{
    if (!m_events || !inRange(m_downloadedEvents, index)) {
        qWarning() << "openSavedEventTask index out of range:" << index;
        return;
    }
    const ServerEventTaskData event = m_downloadedEvents.at(index);
    m_selectedEventTaskId = event.id;
    const ServerEventData &group = m_events->events;
    VaskEventTasksData tasks(group.appealId, group.subserviceId, event.id, group.subserviceGuid, false, {}, {}, {},
                             {});
    m_activitiesInteractor->loadEventTaskIds(event.id, event.executionId, tasks);
    m_activitiesInteractor->loadStoredEventTasks(tasks);
    m_eventTasks = tasks;
    pushEvent(event);
}

void ActivityModel::getVaskReserveLists()
{
    if (m_eventTasks)
        m_activitiesInteractor->loadStoredEventTasks(*m_eventTasks);
}

int ActivityModel::vaskDocumentsCount() const
{
    return m_eventTasks ? m_eventTasks->documents.size() : 0;
}

int ActivityModel::vaskEntitiesCount() const
{
    return m_eventTasks ? m_eventTasks->entities.size() : 0;
}

int ActivityModel::vaskXsdTabsCount() const
{
    return m_eventTasks ? m_eventTasks->xsdTabs.size() : 0;
}

int ActivityModel::vaskCheckListsCount() const
{
    return m_eventTasks ? m_eventTasks->checkLists.size() : 0;
}

QVariantList ActivityModel::vaskDocumentInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->documents, index, tr("Документы")) : QVariantList();
}

QVariantList ActivityModel::vaskEntityInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->entities, index, tr("Сведения")) : QVariantList();
}

QVariantList ActivityModel::vaskXsdTabInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->xsdTabs, index, tr("Дополнительная информация")) : QVariantList();
}

QVariantList ActivityModel::vaskCheckListInfo(int index) const
{
    return m_eventTasks ? reserveInfo(m_eventTasks->checkLists, index, tr("Проверочные листы")) : QVariantList();
}

void ActivityModel::competeEvent()
{
    if (!m_activity || !m_events)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    const QString eventId = m_selectedEventTaskId
        ? *m_selectedEventTaskId
        : (m_taskProgressViewModel ? m_taskProgressViewModel->currentCheckListKey() : QString());
    QPointer<ActivityModel> self(this);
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

void ActivityModel::completeAction()
{
    if (!m_activity)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    const QString cardId = m_activity->id;
    QPointer<ActivityModel> self(this);
    m_activitiesInteractor->completeAction(
        m_activity->activityTypeId, cardId,
        [self, cardId] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showInfoMessageUi(tr("Мероприятие успешно завершено"));
            emit self->sendActionIsSuccess();
            if (self->m_taskProgressViewModel)
                self->m_taskProgressViewModel->deleteQuickInputData(cardId);
        },
        [self](const QString &message) {
            if (!self)
                return;
            qWarning().noquote() << QStringLiteral("Complete action error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(tr("Невозможно завершить мероприятие"));
        });
}

bool ActivityModel::isActivityDownloaded() const
{
    return m_activity && m_activity->isDownloadedActivity;
}

void ActivityModel::setActivityDownload()
{
    if (m_activity)
        m_activitiesInteractor->setActivityDownloaded(m_activity->vaskId);
}

// Documents, media and journals.

int ActivityModel::documentsCount() const
{
    return m_activity ? m_activity->documents.size() : 0;
}

QString ActivityModel::documentName(int index) const
{
    return m_activity && inRange(m_activity->documents, index) ? m_activity->documents.at(index).name : QString();
}

int ActivityModel::documentsFilesCount(int documentIndex) const
{
    return m_activity && inRange(m_activity->documents, documentIndex)
        ? m_activity->documents.at(documentIndex).files.size()
        : 0;
}

QVariantList ActivityModel::documentsFileName(int documentIndex, int fileIndex) const
{
    if (!m_activity || !inRange(m_activity->documents, documentIndex)
        || !inRange(m_activity->documents.at(documentIndex).files, fileIndex))
        return {};
    const ServerActivityFileData &file = m_activity->documents.at(documentIndex).files.at(fileIndex);
    const QString source =
        m_systemModel ? m_systemModel->attachmentSource(file.name, QMimeDatabase::MatchExtension) : QString();
    return {file.name, source, file.mimeType};
}

void ActivityModel::openDocumentsFile(int documentIndex, int fileIndex)
{
    if (!m_activity || !inRange(m_activity->documents, documentIndex)
        || !inRange(m_activity->documents.at(documentIndex).files, fileIndex)) {
        qWarning() << "openDocumentsFile index out of range:" << documentIndex << fileIndex;
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showNoNetwork();
        return;
    }
    const ServerActivityFileData file = m_activity->documents.at(documentIndex).files.at(fileIndex);
    QPointer<ActivityModel> self(this);
    m_activitiesInteractor->getActivityDocument(
        file.id,
        [self, file](const QByteArray &data) {
            if (!self)
                return;
            if (self->m_systemModel)
                self->m_systemModel->saveReceivedFile(file.name, data);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
        },
        [self](const QString &message) {
            if (!self)
                return;
            qWarning().noquote() << QStringLiteral("Getting document file error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось загрузить файл документа"));
        });
}

QString ActivityModel::mediaVideoName(int index) const
{
    return inRange(m_videos, index) ? m_videos.at(index).name : QString();
}

QString ActivityModel::mediaVideoUrl(int index) const
{
    return inRange(m_videos, index) ? m_videos.at(index).url : QString();
}

int ActivityModel::mediaVideoDuration(int index) const
{
    return inRange(m_videos, index) ? m_videos.at(index).duration : 0;
}

bool ActivityModel::updateVksFileSubtitles(int index)
{
    if (!inRange(m_videos, index)) {
        qWarning() << "updateVksFileSubtitles index out of range:" << index;
        return false;
    }
    ServerMediaFileData &video = m_videos[index];
    QList<SubtitleItem> subtitles = video.subtitles;
    if (subtitles.isEmpty() && !video.subtitlesPath.isEmpty() && m_systemModel) {
        m_systemModel->parseSubtitles(video.subtitlesPath, subtitles);
        video.subtitles = subtitles;
    }
    if (m_subtitlesModel)
        m_subtitlesModel->setSubtitles(subtitles);
    return !subtitles.isEmpty();
}

QString ActivityModel::mediaJournalName(int index) const
{
    return inRange(m_journals, index) ? m_journals.at(index).name : QString();
}

QString ActivityModel::getMediaExtension(int index) const
{
    return inRange(m_journals, index) ? QFileInfo(m_journals.at(index).name).suffix() : QString();
}

bool ActivityModel::isMediaJournalSignable(int index) const
{
    if (!inRange(m_journals, index))
        return false;
    return getMediaExtension(index) == zipSuffix || m_journals.at(index).signRequired;
}

bool ActivityModel::isMediaJournalSigned(int index) const
{
    if (!inRange(m_journals, index))
        return false;
    return getMediaExtension(index) == zipSuffix || m_journals.at(index).isSigned;
}

void ActivityModel::onClickedJournal(int index)
{
    if (!inRange(m_journals, index)) {
        qWarning() << "onClickedJournal index out of range:" << index;
        return;
    }
    if (m_systemModel)
        m_systemModel->downloadFile(m_journals.at(index).url, nullptr, nullptr, false);
}

void ActivityModel::initEdsModel()
{
    if (!m_activity || !m_edsViewModel)
        return;
    m_edsViewModel->reset();
    QPointer<ActivityModel> self(this);
    m_edsViewModel->setForJournal(m_activity->id, [self](const QList<DocumentSignerItem> &signers) {
        if (self)
            self->onSignersChoosed(signers);
    });
    m_edsViewModel->updateItems();
}

int ActivityModel::journalIndexById(const QString &cardId, int journalId) const
{
    if (selectedActivityId() != cardId)
        return -1;
    for (int i = 0; i < m_journals.size(); ++i) {
        if (m_journals.at(i).id == journalId)
            return i;
    }
    return -1;
}

void ActivityModel::onSignersChoosed(const QList<DocumentSignerItem> &signers)
{
    if (!m_activity)
        return;
    if (!inRange(m_journals, m_journalToSign)) {
        qWarning() << "No journal to sign at" << m_journalToSign;
        return;
    }
    if (signers != m_signers)
        m_signers = signers;
    // The reply finds its journal again: a newly selected activity rebuilds the journals meanwhile.
    const QString cardId = m_activity->id;
    const int journalId = m_journals.at(m_journalToSign).id;
    DocumentsEDSignatureInteractor *signing = m_edsViewModel->signatureInteractor();
    // A second press while the request runs would post a second request to the signers.
    if (signing->isSigningJournal(cardId, journalId))
        return;
    // The indicator and the failure belong to the attempt: they are told even when the card is gone.
    InfoConnectionsModel *info = m_infoConnectionsModel;
    const std::function<void()> hide = BusyIndicatorLease::show(info);
    QPointer<ActivityModel> self(this);
    const bool started = signing->signJournal(
        cardId, m_signers, journalId, tr("Документ на подпись"),
        [self, hide, cardId, journalId] {
            hide();
            if (!self)
                return;
            const int index = self->journalIndexById(cardId, journalId);
            if (index < 0)
                return;
            self->m_journals[index].isSigned = false;
            emit self->journalSignStatusChanged(index);
        },
        [info, hide](const QString &message) {
            hide();
            info->showErrorMessageUi(tr("Ошибка отправки документов на подпись, повторите попытку:") + message);
        });
    if (!started)
        hide();
}

void ActivityModel::checkSignState(int index)
{
    if (!m_activity || !inRange(m_journals, index) || !m_edsViewModel) {
        emit journalSignStatusChanged(index);
        return;
    }
    const QString cardId = m_activity->id;
    const int journalId = m_journals.at(index).id;
    DocumentsEDSignatureInteractor *signing = m_edsViewModel->signatureInteractor();
    const SignRequestItem request = signing->getSignRequest(cardId, journalId);
    QPointer<ActivityModel> self(this);
    const auto changed = [self, cardId, journalId] {
        if (!self)
            return;
        const int current = self->journalIndexById(cardId, journalId);
        if (current >= 0)
            emit self->journalSignStatusChanged(current);
    };
    if (request.id == -1 || request.status == SignRequestItem::Other) {
        m_activitiesInteractor->getDocumentFile(
            journalId,
            [self, cardId, journalId, changed](const ServerDocumentFileJournalData &file) {
                if (!self)
                    return;
                const int current = self->journalIndexById(cardId, journalId);
                if (current >= 0)
                    self->m_journals[current].signStatus = file.signRequest.status;
                changed();
            },
            [index, changed](const QString &message) {
                qInfo().noquote() << QStringLiteral("Ошибка получения статуса документа %1: %2").arg(index).arg(message);
                changed();
            });
        return;
    }
    signing->getSignRequestState(request, changed, [self, changed](const QString &message) {
        if (self)
            self->m_infoConnectionsModel->showErrorMessageUi(
                tr("Ошибка получения статуса подписи, повторите попытку:") + message);
        changed();
    });
}

QString ActivityModel::signState(int index) const
{
    const QString unknown = QStringLiteral("unknown");
    if (!m_activity || !inRange(m_journals, index) || !m_edsViewModel)
        return unknown;
    const ServerMediaFileData &journal = m_journals.at(index);
    const SignRequestItem request =
        m_edsViewModel->signatureInteractor()->getSignRequest(m_activity->id, journal.id);
    const QString stored =
        SignRequestItem::statusWord(request.id == -1 ? int(SignRequestItem::Other) : request.status);
    if (stored != unknown)
        return stored;
    if (journal.signStatus && !journal.signStatus->isEmpty())
        return *journal.signStatus;
    if (journal.isSigned || getMediaExtension(index) == zipSuffix)
        return QStringLiteral("completed");
    return unknown;
}

// Video conference.

QString ActivityModel::vksStartTimeStr() const
{
    const QDateTime start = vksStartTime();
    return start.isValid() ? start.toString(dateTimeFormat) : QString();
}

QDateTime ActivityModel::vksStartTime() const
{
    if (!m_activity || m_activity->mediaSchedule <= 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(m_activity->mediaSchedule);
}

int ActivityModel::minuteBeforeVksStart()
{
    if (!m_activity)
        return 0;
    m_scheduleCopy = m_activity->mediaSchedule;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    return int((qint64(m_scheduleCopy) - now) / 60);
}

int ActivityModel::mediaSchedule() const
{
    return m_activity ? m_activity->mediaSchedule : 0;
}

bool ActivityModel::isMeetingPlanAvailable() const
{
    return m_activity && m_activity->meetingPlanAvailable;
}

bool ActivityModel::isControlPersonAccount() const
{
    return m_vksInteractor && m_vksInteractor->isControlPersonAccount();
}

void ActivityModel::checkVksConnection()
{
    if (!m_activity)
        return;
    if (!m_networkStateInteractor->isNetworkAvailable() || !m_vksInteractor) {
        emit resultCheckingVksConnection(false, noSpeedCheck, false, serverUnavailable);
        return;
    }
    QPointer<ActivityModel> self(this);
    m_vksInteractor->checkVksConnection(
        m_activity->mediaServerUrl,
        [self](bool fast) {
            if (!self)
                return;
            qInfo() << "Соединение успешно";
            self->m_vksInteractor->stopCheckVksConnection();
            const QString text = fast
                ? tr("Скорость интернет соединения соответствует минимально допустимым параметрам проведения ВКС")
                : tr("Скорость интернет соединения не соотвествует минимально допустимым параметрам для проведения "
                     "ВКС. Необходимо использовать более скоростное интернет-соединение");
            emit self->resultCheckingVksConnection(fast, text, true, tr("Медиасервер доступен."));
        },
        [self](const QString &message) {
            if (!self)
                return;
            emit self->resultCheckingVksConnection(false, noSpeedCheck, false, serverUnavailable);
            self->m_vksInteractor->stopCheckVksConnection();
            qInfo().noquote() << message;
        });
}

void ActivityModel::stopCheckVksConnection()
{
    if (m_vksInteractor)
        m_vksInteractor->stopCheckVksConnection();
}

void ActivityModel::suggestVksMeetingPlan(QString date, QString time)
{
    if (!m_activity || !m_events)
        return;
    if (!QRegularExpression(QStringLiteral("^[0-9]{1,2}:[0-9]{2}$")).match(time).hasMatch())
        qWarning() << "Invalid time format";
    const QDate day = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    const QTime hour = QTime::fromString(time, QStringLiteral("h:mm"));
    const QDateTime meeting(day, hour);
    // An unreadable date or time would go out as whatever it converts to.
    if (!day.isValid() || !hour.isValid() || !meeting.isValid()) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Неверный формат даты или времени"));
        return;
    }
    QPointer<ActivityModel> self(this);
    m_activitiesInteractor->updateActivityPlanTime(
        m_activity->activityTypeId, m_events->events.appealId,
        meeting.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")),
        [self] {
            if (self)
                self->m_infoConnectionsModel->showInfoMessageUi(tr("Предложенное время отправлено на согласование"));
        },
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

void ActivityModel::saveVksTaskItem(const QString &createdText, const QString &startText)
{
    if (!m_activity || !m_taskProgressViewModel)
        return;
    TaskItem task;
    task.executionId = 0;
    task.sExecutionId = m_activity->id;
    task.roomName = m_roomName;
    if (!createdText.isEmpty())
        task.roomCreated = createdText;
    bool ok = false;
    const int pin = m_roomPin.toInt(&ok, 10);
    task.roomPin = ok ? pin : 0;
    task.startTime = isoSeconds(startText);
    task.mediaSchedule = m_scheduleCopy;
    task.mediaConnectionType = m_activity->mediaConnectionType;
    if (!m_activity->controlCheckLists.isEmpty() && m_activity->controlCheckLists.first().object.geometry)
        task.coord = m_activity->controlCheckLists.first().object.geometry->toCoordinateList();
    m_taskProgressViewModel->saveTask(task);
}

void ActivityModel::startVks(qlonglong connectionQuality)
{
    if (!m_activity || !m_vksInteractor)
        return;
    m_vksInteractor->setConnectionQuality(connectionQuality);
    QPointer<ActivityModel> self(this);
    if (m_vksInteractor->isInspectorAccount()) {
        m_infoConnectionsModel->showBusyIndicatorUi();
        m_vksInteractor->createRoomVaskVKS(
            m_activity->activityTypeId, m_activity->id,
            [self](const ServerCreateRoomVaskVKSData &room) {
                if (!self)
                    return;
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_roomId = room.roomId;
                self->m_roomName = room.name;
                self->m_roomPin = room.pin;
                self->saveVksTaskItem(room.createdAt, room.startTime);
                emit self->selectTask();
                emit self->createdRoomVaskVks();
            },
            [self](const QString &message) {
                if (!self)
                    return;
                qWarning().noquote() << QStringLiteral("Creating vask room error: %1").arg(message);
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось создать комнату"));
            });
    }
    if (m_vksInteractor->isControlPersonAccount()) {
        m_infoConnectionsModel->showBusyIndicatorUi();
        m_vksInteractor->getRoomVaskVKSInfo(
            m_activity->activityTypeId, m_activity->id,
            [self](const ServerGetRoomVaskVKSData &info) {
                if (!self)
                    return;
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_roomId = info.mediaInfo.roomId;
                self->m_roomName = info.mediaInfo.roomName;
                self->m_roomPin = info.mediaInfo.pin;
                self->saveVksTaskItem(QString(), info.mediaInfo.startTime);
                emit self->selectTask();
                emit self->createdRoomVaskVks();
            },
            [self](const QString &message) {
                if (!self)
                    return;
                qWarning().noquote() << QStringLiteral("Get vask room info error: %1").arg(message);
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось получить информацию о комнате"));
            });
    }
}

void ActivityModel::startProcessVaskVks()
{
    if (!m_activity)
        return;
    emit processStartVks(m_activity->activityTypeId, m_activity->mediaServerUrl, m_activity->id, m_roomId,
                         m_roomName, m_roomPin);
    for (int i = 0; i < m_activity->controlActions.size(); ++i) {
        if (m_activity->controlActions.at(i).isRemote) {
            m_selectedActionIndex = i;
            emit selectedActionIndexChanged();
            break;
        }
    }
    m_conferenceTimer.start();
}

void ActivityModel::sendControlAction(int index)
{
    if (m_vksInteractor && m_activity && inRange(m_activity->controlActions, index))
        m_vksInteractor->sendChangeControlAction(toMessage(m_activity->controlActions.at(index)));
}

void ActivityModel::sendSelectedControlAction()
{
    sendControlAction(m_selectedActionIndex);
}

void ActivityModel::onVksStop()
{
    sendSelectedControlAction();
    m_conferenceTimer.stop();
}

void ActivityModel::closeRoomVaskVKS()
{
    if (!m_activity || !m_vksInteractor)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    const QString cardId = m_activity->id;
    QPointer<ActivityModel> self(this);
    m_vksInteractor->closeRoomVaskVKS(
        m_activity->activityTypeId, cardId,
        [self, cardId] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            qInfo().noquote() << QStringLiteral("Комната закрыта %1").arg(cardId);
            self->m_settingsStore->clearLastStartedVksTask();
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            qInfo().noquote() << QStringLiteral("Ошибка при попытке закрыть комнату: ") + message;
        });
}

void ActivityModel::sendVksVideoRecordEmail(QString email)
{
    if (!m_activity || !m_taskProgressViewModel)
        return;
    QPointer<ActivityModel> self(this);
    m_taskProgressViewModel->sendVksVideoRecordEmail(
        m_activity->roomId, email,
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showInfoMessageUi(message);
        },
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}
