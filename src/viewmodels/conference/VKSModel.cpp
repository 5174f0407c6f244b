/*
 * Runs a video conference for its page: starts and ends the call, admits the control person,
 * relays the interactor's events and supplies remote frames as an image provider. startVKS()
 * resets the state and asks the interactor for the room; onConnected() then wires the signals by
 * account kind and opens the page. Granting entry registers the frame handler, which passes frames
 * from the library's thread through a queue to requestImage(). processStopVks() ends the call and
 * cuts the signals, while peerLeavedSlot() keeps them. An admission kept in the settings lets the
 * same conference be rejoined without asking.
 */
#include "viewmodels/conference/VKSModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QDebug>

namespace {
const QString VksPage = QStringLiteral("VKS");
}

VKSModel::VKSModel(TaskListInteractor *taskListInteractor, VKSInteractor *interactor, InfoConnectionsModel *messages,
                   TaskProgressViewModel *taskProgressViewModel, SettingsStore *settings, GlobalRouter *router,
                   int outdatedIntervalMs)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_taskListInteractor(taskListInteractor)
    , m_interactor(interactor)
    , m_messages(messages)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_router(router)
    , m_settings(settings)
    , m_outdatedTimer(this)
{
    // The page may take the status through a queued connection.
    qRegisterMetaType<VKSModel::GeoStatusType>("VKSModel::GeoStatusType");
    if (m_interactor)
        connect(m_interactor, &VKSInteractor::processStartVks, this, &VKSModel::startVKS);
    m_outdatedTimer.setInterval(outdatedIntervalMs);
    // updateGeoLocation() restarts this countdown for an inspector, so a timeout means that a
    // whole interval passed without a new position.
    connect(&m_outdatedTimer, &QTimer::timeout, this, [this] {
        m_isGeoOutdated = true;
        emit controlPersonGeoIsOutdated();
    });
}

VKSModel::~VKSModel()
{
    // The direct connections capture this but have the interactor as their context, so Qt does not
    // drop them when the model dies; they have to be cut here.
    disconnectInteractor();
    // The library outlives this model: no frame may reach it any more.
    if (m_interactor && m_frameHandlerRegistered)
        m_interactor->getImage({});
}

void VKSModel::setIsSpeakerActive(bool newIsSpeakerActive)
{
    if (m_isSpeakerActive == newIsSpeakerActive)
        return;
    m_isSpeakerActive = newIsSpeakerActive;
    emit isSpeakerActiveChanged(m_isSpeakerActive);
}

void VKSModel::setIsMicrophoneActive(bool newIsMicrophoneActive)
{
    if (m_isMicrophoneActive == newIsMicrophoneActive)
        return;
    m_isMicrophoneActive = newIsMicrophoneActive;
    // The signal carries "muted": it drives the library's microphone mute.
    emit isMicrophoneActiveChanged(!m_isMicrophoneActive);
}

void VKSModel::setIsCallActive(bool newIsCallActive)
{
    // Passed on before the guard, so the execution screen gets the value even when this model's
    // own flag is already the same.
    if (m_taskProgressViewModel)
        m_taskProgressViewModel->setIsCallActive(newIsCallActive);
    if (m_isCallActive == newIsCallActive)
        return;
    m_isCallActive = newIsCallActive;
    emit isCallActiveChanged(m_isCallActive);
}

void VKSModel::setIsLocationActive(bool newIsLocationActive)
{
    if (m_isLocationActive == newIsLocationActive)
        return;
    m_isLocationActive = newIsLocationActive;
    emit isLocationActiveChanged(m_isLocationActive);
}

void VKSModel::setChainSize(int newChainSize)
{
    if (m_chainSize == newChainSize)
        return;
    m_chainSize = newChainSize;
    emit chainSizeChanged();
}

void VKSModel::setCheckedChainSize(int newCheckedChainSize)
{
    if (m_checkedChainSize == newCheckedChainSize)
        return;
    m_checkedChainSize = newCheckedChainSize;
    emit checkedChainSizeChanged();
}

// The size is only remembered here; startVKS() reads it when it asks for a room, so a change
// during a call waits for the next start.
void VKSModel::setWidthHeight(int width, int height)
{
    qDebug().noquote() << " Вызван setWidthHeight width " << width << " height " << height;
    m_frameWidth = width;
    m_frameHeight = height;
}

void VKSModel::setIsEnableCheckListToEdit(bool newIsEnableCheckListToEdit)
{
    if (m_isEnableCheckListToEdit == newIsEnableCheckListToEdit)
        return;
    m_isEnableCheckListToEdit = newIsEnableCheckListToEdit;
    emit isEnableCheckListToEditChanged(m_isEnableCheckListToEdit);
}

// Without an interactor both account checks are false, so code that has seen one of them return
// true may use m_interactor without a null check.
bool VKSModel::isControlPersonAccount() const
{
    return m_interactor && m_interactor->isControlPersonAccount();
}

bool VKSModel::isInspectorAccount() const
{
    return m_interactor && m_interactor->isInspectorAccount();
}

void VKSModel::updateAgentData()
{
    if (m_interactor)
        m_interactor->updateAgentData();
}

bool VKSModel::isGeoLocationEmpty() const
{
    return m_participantLocation.latitude <= 0 || m_participantLocation.longitude <= 0;
}

bool VKSModel::isLastChecked() const
{
    return m_interactor && m_interactor->isLastChecked();
}

bool VKSModel::inspectorAllowedToEnter() const
{
    return m_interactor && m_interactor->inspectorAllowedToEnter();
}

bool VKSModel::isShowingFirstVksTip() const
{
    // The settings store is used without a null check here and in the other methods that read or
    // write it, so the model needs a valid one for its whole life.
    return m_settings->isShowingFirstTip();
}

bool VKSModel::isShowingSecondVksTip() const
{
    return m_settings->isShowingSecondTip();
}

void VKSModel::setIsShowingFirstVksTip()
{
    keptForRetry(m_settings->setShowingFirstTip(true), "setShowingFirstTip");
}

void VKSModel::setIsShowingSecondVksTip()
{
    keptForRetry(m_settings->setShowingSecondTip(true), "setShowingSecondTip");
}

void VKSModel::setVideoTrackEnabled(bool enable)
{
    // The track is switched only for a control person who has been admitted; for an inspector, or
    // before admission, the call does nothing.
    if (isControlPersonAccount() && inspectorAllowedToEnter())
        m_interactor->setVideoTrackEnabled(enable);
}

// An activity's string id wins over the number. Without one, execution 42 gives "42" and -7 gives
// "-7", while 0 and -1 give an empty key, which callers must treat as no conference.
QString VKSModel::conferenceKey() const
{
    if (!m_activityExecutionId.isEmpty())
        return m_activityExecutionId;
    // Every task not yet assigned has the execution id 0, and -1 stands for none: neither names a
    // conference of its own. Local numbers of platform tasks are negative and do.
    return m_executionId != 0 && m_executionId != -1 ? QString::number(m_executionId) : QString();
}

// Keeps the admission as a pair, the conference key and the accepted flag, which startVKS()
// compares on the next start. Without a key nothing is written, as the flag alone could not tell
// which conference it belongs to.
void VKSModel::storeControlPersonAccepted()
{
    const QString key = conferenceKey();
    if (key.isEmpty())
        return;
    keptForRetry(m_settings->setLastStartedVksTaskId(key), "setLastStartedVksTaskId");
    keptForRetry(m_settings->setControlPersonAccepted(true), "setControlPersonAccepted");
}

// Resets what the last conference left, decides whether this is a rejoin and asks the interactor
// for the room. The outcome arrives through onConnected() or onConnectionError(). With an activity
// id the room comes from the arguments; without one they are ignored and the cached task supplies
// it.
void VKSModel::startVKS(int executionId, QString mediaServerUrl, QString sExecutionId, QString roomId,
                        QString roomName, QString roomPin)
{
    if (!m_interactor)
        return;
    m_interactor->setInspectorAllowedToEnter(false);
    setIsEnableCheckListToEdit(false);
    setIsSpeakerActive(false);
    setIsMicrophoneActive(true);
    setIsCallActive(true);
    setIsLocationActive(false);
    m_isGeoOutdated = false;
    // The last conference's countdown must not mark this one's first position out of date.
    m_outdatedTimer.stop();

    // Both ids must be set before the comparison below, because conferenceKey() is built from
    // them. With "42" stored and accepted, starting execution 42 without an activity id is a
    // rejoin, and starting 43 is not.
    m_executionId = executionId;
    m_activityExecutionId = sExecutionId;
    // Only an admission stored for this very conference lets its control person in again unasked.
    const QString storedKey = m_settings->lastStartedVksTaskId();
    m_reconnecting = m_settings->isControlPersonAccepted() && !storedKey.isEmpty() && storedKey == conferenceKey();
    // A leftover flag must go before the new key is stored further down; otherwise the next start
    // of this conference would look like a rejoin although no one was admitted to it.
    if (!m_reconnecting)
        keptForRetry(m_settings->setControlPersonAccepted(false), "setControlPersonAccepted");

    // The interactor may call back after this model is destroyed, so the callbacks hold a guarded
    // pointer and do nothing once it is null.
    QPointer<VKSModel> self(this);
    auto onConnected = [self](bool restarted) {
        if (self)
            self->onConnected(restarted);
    };
    auto onError = [self](const QString &message) {
        if (self)
            self->onConnectionError(message);
    };
    // Clamped before the cast, since a negative size would turn into a huge unsigned number: -1
    // would become 4294967295.
    const unsigned width = unsigned(qMax(0, m_frameWidth));
    const unsigned height = unsigned(qMax(0, m_frameHeight));

    if (!sExecutionId.isEmpty()) {
        // Stored only after the rejoin check above has read the old key; written earlier, it would
        // make the keys match for any activity.
        keptForRetry(m_settings->setLastStartedVksTaskId(sExecutionId), "setLastStartedVksTaskId");
        m_interactor->startVKS(mediaServerUrl, roomId, roomName, roomPin, onConnected, onError, width, height);
        return;
    }
    const QList<TaskItem> tasks = m_taskListInteractor ? m_taskListInteractor->getTasksByExecutionId(executionId)
                                                       : QList<TaskItem>();
    if (tasks.isEmpty()) {
        // Goes through the ordinary failure path, which also takes back the active call flag set
        // above.
        onConnectionError(QStringLiteral("no cached task of execution %1").arg(executionId));
        return;
    }
    const TaskItem &task = tasks.first();
    // When several cached tasks share the execution, the first one supplies the room.
    m_interactor->startVKS(task.mediaServerUrl, task.roomId, task.roomName, task.roomPin, onConnected, onError,
                           width, height);
}

void VKSModel::onConnected(bool restarted)
{
    // A reconnect within the same conference finds the list filled. Connecting again would deliver
    // each signal twice.
    if (m_interactorConnections.isEmpty())
        connectInteractor();
    qInfo() << "Соединение успешно";
    // The page is pushed and background sending stopped just for a fresh start; after a restart
    // the page is taken to be open already. processStopVks() asks for the sending to resume.
    if (!restarted) {
        emit m_router->push(VksPage);
        if (m_taskProgressViewModel)
            emit m_taskProgressViewModel->stopBackgroundSending();
    }
    setChainSize(0);
    setCheckedChainSize(0);
    // Reaches this model's own changeExecutionState through the connection made in
    // connectInteractor(), so the wiring has to come first.
    emit m_interactor->changeExecutionState();
    if (m_reconnecting && isInspectorAccount())
        qInfo() << "Переподключение в существующую комнату c ожидающим КЛ";
}

void VKSModel::onConnectionError(const QString &message)
{
    // The technical reason goes to the log, while the user sees a general message. The call is
    // taken down first, which also closes the page.
    qInfo() << "error connect VKS";
    qInfo().noquote() << message;
    processStopVks();
    m_messages->showErrorMessageUi(tr("Ошибка подключения к комнате ВКС"));
}

// Wires the interactor to this model for one conference. Each connection is kept in the list so
// that disconnectInteractor() can cut it; one made without being added would survive the call and
// be doubled by the next.
void VKSModel::connectInteractor()
{
    VKSInteractor *interactor = m_interactor;
    QList<QMetaObject::Connection> &made = m_interactorConnections;
    if (interactor->isControlPersonAccount()) {
        // Direct, so the handler runs at once on the emitting thread and entry is already granted
        // when allowEnter is passed on.
        made << connect(interactor, &VKSInteractor::allowEnter, interactor, [this] {
            onEntryGranted();
            emit allowEnter();
        }, Qt::DirectConnection);
        made << connect(interactor, &VKSInteractor::denyEnter, this, &VKSModel::denyEnter);
        made << connect(interactor, &VKSInteractor::completingExecution, this, &VKSModel::completingExecution);
    } else if (interactor->isInspectorAccount()) {
        made << connect(interactor, &VKSInteractor::accessSession, interactor,
                        [this](const QString &fio, const QString &organizationName) {
                            // Repeated requests are ignored while one is waiting or after
                            // admission, so the form is not shown again over an open one.
                            // clearWaitingState() opens the way for the next request.
                            if (m_isControlPersonWaiting || m_interactor->inspectorAllowedToEnter())
                                return;
                            m_isControlPersonWaiting = true;
                            m_waitingFio = fio;
                            m_waitingOrganization = organizationName;
                            emit displayAccessSessionForm(fio, organizationName);
                        }, Qt::DirectConnection);
        made << connect(interactor, &VKSInteractor::peerCameBack, this, &VKSModel::onPeerCameBack);
        QPointer<VKSModel> self(this);
        // These two callbacks are not signal connections, so disconnectInteractor() does not
        // remove them; the guarded pointer covers a call that arrives after the model is gone.
        interactor->setAllowVideoStreamCallBack([self](bool allowed) {
            if (self)
                self->onAllowVideoStreamingCallBack(allowed);
        });
        interactor->setTrackAddedCallback([self] {
            if (self)
                self->onPeerTrackAdded();
        });
    }
    made << connect(interactor, &VKSInteractor::updateGeoLocation, this, &VKSModel::updateGeoLocation);
    made << connect(interactor, &VKSInteractor::abonentLeavedSession, m_messages,
                    &InfoConnectionsModel::showInfoVksMessageUi);
    made << connect(interactor, &VKSInteractor::messageProviderSignal, m_messages,
                    &InfoConnectionsModel::showInfoVksMessageUi);
    made << connect(interactor, &VKSInteractor::processStopVks, this, &VKSModel::processStopVks);
    made << connect(interactor, &VKSInteractor::peerLeavedRoom, this, &VKSModel::peerLeavedSlot);
    // Runs from the model to the interactor, unlike most of its neighbours, and hands over the
    // inverted value: an active microphone sends false for mute.
    made << connect(this, &VKSModel::isMicrophoneActiveChanged, interactor, &VKSInteractor::setMicrophoneMute);
    made << connect(interactor, &VKSInteractor::setChainSize, this, &VKSModel::setChainSize);
    made << connect(interactor, &VKSInteractor::setCheckedChainSize, this, &VKSModel::setCheckedChainSize);
    made << connect(this, &VKSModel::calculateChainSize, interactor, &VKSInteractor::calculateChainSize);
    made << connect(interactor, &VKSInteractor::notificationSetAnswer, this, &VKSModel::notificationSetAnswer);
    made << connect(interactor, &VKSInteractor::changeControlAction, this, &VKSModel::changeControlAction);
    made << connect(interactor, &VKSInteractor::changeControlObject, this, &VKSModel::changeControlObject);
    made << connect(interactor, &VKSInteractor::changeControlCheckList, this, &VKSModel::changeControlCheckList);
    made << connect(interactor, &VKSInteractor::changeExecutionState, this, &VKSModel::changeExecutionState);
    made << connect(interactor, &VKSInteractor::updateItemLocation, this, &VKSModel::updateItemLocation);
    // Four interactor signals become one displayGeoStatus with a colour. Details that a signal
    // does not carry get fixed values: yellow passes on its validity flag and reports no
    // jailbreak, no charging and location enabled.
    made << connect(interactor, &VKSInteractor::displayRedGeoStatus, this,
                    [this](bool isValidGeo, bool isJailBroken, bool isCharging, bool isLocationEnabled) {
                        emit displayGeoStatus(RED, isInspectorAccount(), isValidGeo, isJailBroken, isCharging,
                                              isLocationEnabled);
                    });
    made << connect(interactor, &VKSInteractor::displayYellowGeoStatus, this, [this](bool isValidGeo) {
        emit displayGeoStatus(YELLOW, isInspectorAccount(), isValidGeo, false, false, true);
    });
    made << connect(interactor, &VKSInteractor::displayGreenGeoStatus, this,
                    [this] { emit displayGeoStatus(GREEN, isInspectorAccount(), true, false, false, true); });
    made << connect(interactor, &VKSInteractor::hideGeoStatus, this,
                    [this] { emit displayGeoStatus(NONE, isInspectorAccount(), true, false, false, true); });
    made << connect(interactor, &VKSInteractor::displayDistanceToObject, this, &VKSModel::displayDistanceToObject);
    made << connect(interactor, &VKSInteractor::displayAccuracyRadius, this, &VKSModel::displayAccuracyRadius);
}

void VKSModel::disconnectInteractor()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_interactorConnections))
        disconnect(connection);
    // An empty list is what makes the next onConnected() wire the signals again.
    m_interactorConnections.clear();
}

// The common step of all ways in: the inspector's consent, the permission received by the control
// person, a rejoin and a peer who came back. It opens the check list for editing and starts the
// remote frames.
void VKSModel::onEntryGranted()
{
    m_interactor->setInspectorAllowedToEnter(true);
    setIsEnableCheckListToEdit(true);
    // Tells the destructor that a handler capturing this was handed over and has to be replaced by
    // an empty one.
    m_frameHandlerRegistered = true;
    // Called on the library's thread: the handler only touches the lock-free queue and emits.
    m_interactor->getImage([this](const QImage &frame) { onFrame(frame); });
}

void VKSModel::onAllowVideoStreamingCallBack(bool allowed)
{
    qDebug() << "VKSModel::onAllowVideoStreamingCallBack";
    if (allowed)
        emit allowVideoStreaming();
}

void VKSModel::clearWaitingState()
{
    m_isControlPersonWaiting = false;
    m_waitingFio.clear();
    m_waitingOrganization.clear();
}

// Answers a waiting request; without one a second tap does nothing. The admission is stored and
// applied on this side first, then the peer is told and sent the current execution state, which
// must exist because it is dereferenced.
void VKSModel::sendAllowEnter()
{
    if (!m_isControlPersonWaiting || !m_interactor)
        return;
    storeControlPersonAccepted();
    clearWaitingState();
    onEntryGranted();
    m_interactor->sendAllowEnter();
    m_interactor->sendChangeExecutionState(*m_interactor->executionState());
}

void VKSModel::sendDenyEnter()
{
    // Cleared even without an interactor, so that a later request from the same person can show
    // the form again.
    clearWaitingState();
    if (m_interactor)
        m_interactor->sendDenyEnter();
}

// Admits the control person without a form when startVKS() recognised a rejoin. In a new
// conference the added track changes nothing here, and entry waits for sendAllowEnter().
void VKSModel::onPeerTrackAdded()
{
    if (!m_reconnecting || !isInspectorAccount())
        return;
    onEntryGranted();
    storeControlPersonAccepted();
    clearWaitingState();
    m_interactor->sendChangeExecutionState(*m_interactor->executionState());
    emit allowVideoStreaming();
}

// Uses m_interactor unchecked, because the call comes from a connection made to that very
// interactor for an inspector account.
void VKSModel::onPeerCameBack()
{
    // The library reported the admitted control person gone, yet their session went on: they are in again, and
    // get the inspector's state with what was edited while they were not admitted.
    onEntryGranted();
    storeControlPersonAccepted();
    clearWaitingState();
    // An activity's state is published with its picked check list, by the activity's page.
    if (m_taskProgressViewModel && !m_interactor->isActivityConference())
        m_taskProgressViewModel->changedExecutionState();
    m_interactor->sendChangeExecutionState(*m_interactor->executionState());
    emit allowVideoStreaming();
    m_messages->showInfoVksMessageUi(peerCameBackText());
}

QString VKSModel::peerCameBackText()
{
    return tr("Связь с собеседником восстановлена: изменения снова передаются друг другу");
}

void VKSModel::sendRequestEnter()
{
    if (m_interactor)
        emit m_interactor->sendRequestEnter();
}

void VKSModel::sendCompletingExecution()
{
    if (m_interactor)
        m_interactor->sendCompletingExecution();
}

void VKSModel::sendRequestParticipantLocation()
{
    if (m_interactor)
        emit m_interactor->sendRequestParticipantLocation();
}

void VKSModel::updateGeoLocation(LocationData location)
{
    setIsLocationActive(true);
    m_participantLocation = location;
    m_isGeoOutdated = false;
    // Only the inspector watches the age of the position. Each update restarts the countdown: with
    // an interval of 10000 ms, positions at 0 s and 7 s move the timeout from 10 s to 17 s.
    if (isInspectorAccount()) {
        m_outdatedTimer.stop();
        m_outdatedTimer.start();
    }
    emit geoLocationChanged();
}

// Ends the conference from any state, also after a failed connection when no signals were wired
// yet. The connections are cut after stopVKS(), so what the interactor emits while stopping still
// goes out through them.
void VKSModel::processStopVks()
{
    emit hideSmallWindow();
    emit closeVksPage();
    if (m_interactor)
        m_interactor->stopVKS();
    clearWaitingState();
    disconnectInteractor();
    m_participantLocation = LocationData();
    // No call goes on: the execution screen must not hold the queue back for one.
    setIsCallActive(false);
    if (m_taskProgressViewModel)
        emit m_taskProgressViewModel->restartBackgroundSending();
}

void VKSModel::endForSignOut()
{
    const int waiting = m_interactor ? m_interactor->forgetRoomRequests() : 0;
    // Whoever asked for a room shows the busy indicator until its reply, which now reaches no one.
    for (int request = 0; request < waiting; ++request)
        m_messages->hideBusyIndicatorUi();
    // A request without a call also needs the full stop, while with neither the page and the
    // background sending are left alone.
    if (m_isCallActive || waiting > 0)
        processStopVks();
}

// Removes what the signed-out user could leave on screen. The conference ends first; the waiting
// state and the position are then cleared again because endForSignOut() skips the stop when
// nothing was running.
void VKSModel::forgetSignedInData()
{
    endForSignOut();
    clearWaitingState();
    m_participantLocation = LocationData();
    QImage dropped;
    // Old frames have to leave both the queue and m_currentFrame, since requestImage() would show
    // either of them to the next user.
    while (m_frames.pop(dropped)) {
    }
    m_currentFrame = QImage();
    m_executionId = 0;
    m_activityExecutionId.clear();
    emit geoLocationChanged();
}

// The peer is gone but the conference is not over: the signal connections and the active call flag
// stay, so a later onConnected() does not wire anything twice. Admission is withdrawn, and the
// check list stays closed until entry is granted again.
void VKSModel::peerLeavedSlot()
{
    emit hideSmallWindow();
    emit peerLeaved();
    if (m_interactor) {
        m_interactor->stopVKSForRestart();
        m_interactor->setInspectorAllowedToEnter(false);
    }
    clearWaitingState();
    setIsEnableCheckListToEdit(false);
    m_participantLocation = LocationData();
}

void VKSModel::onFrame(const QImage &frame)
{
    // The result is ignored on purpose of the queue's rule: a full ring drops the frame, and the
    // signal still makes the page ask for one of those waiting.
    m_frames.push(frame);
    emit newFrameReceived(frame.width(), frame.height());
}

// Takes at most one queued frame per call and ignores the image id. With an empty queue the last
// frame is returned again, so a repaint does not go blank; before the first frame the result is a
// null image.
QImage VKSModel::requestImage(const QString &, QSize *size, const QSize &requestedSize)
{
    QImage next;
    if (m_frames.pop(next))
        m_currentFrame = next;
    if (m_currentFrame.isNull())
        return QImage();
    if (size)
        *size = m_currentFrame.size();
    if (requestedSize.width() > 0 && requestedSize.height() > 0 && m_currentFrame.width() != requestedSize.width()) {
        qDebug() << "VKSModel::requestImage scale";
        // The scaled picture replaces the kept one, so repeats need no second scaling: a 1280x720
        // frame asked for at 640x360 is stored at that size and its width matches next time. The
        // aspect ratio is not preserved.
        m_currentFrame = m_currentFrame.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return m_currentFrame;
}
