/*
 * Runs one video conference at a time: it starts, restarts and stops the library behind m_vksApi
 * and passes the data channel's bytes to the parser, which handles the messages. Library
 * callbacks, except video frames, are brought to this object's thread by onOwnThread before they
 * touch any state. A session goes from startVKS through start to completeConnectionCallBack and
 * ends in stopVKS; stopVKSForRestart and restartVKS renew only the connection in between.
 * m_stopped tells late callbacks and timers that the session is over. Screens and tasks are
 * reached through optional hooks, and room requests are tied to the signed-in account by a
 * counter.
 */
#include "interactors/conference/VKSInteractor.h"

#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "common/lifecycle/EndOfRun.h"
#include "common/utils/JsonUtils.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/conference/ChannelDetector.h"
#include "interactors/conference/DataChannelMessageParser.h"
#include "network/ApiRepository.h"
#include "network/NetworkText.h"
#include "platform/VksApi.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/settings/SettingsStore.h"
#include "vks/features/FeaturesIface.h"
#include "vks/messages/log/Disconnect.h"
#include "vks/messages/log/Join.h"
#include "vks/messages/log/Leave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QThread>

// The handler's type is wrapped in common_type so that the compiler does not deduce Args from it:
// the caller names them, as in onOwnThread<bool>(...), and a plain lambda then converts to the
// std::function.
template<typename... Args>
std::function<void(Args...)> VKSInteractor::onOwnThread(
    typename std::common_type<std::function<void(Args...)>>::type handler)
{
    // The library may call on a thread of its own while this thread uses the same timers and maps. It may
    // also answer after this interactor is gone (a call started just before the composition root closed).
    // The call is posted to the relay, which the callback itself keeps alive, and whether this interactor
    // still lives is asked only on its own thread, where it is destroyed: a check on the library's thread
    // could be overtaken by the destruction before the post.
    const QPointer<VKSInteractor> self(this);
    const std::shared_ptr<QObject> relay = m_callbackRelay;
    return [self, relay, handler](Args... args) {
        // The arguments are captured by value, also where Args is a reference, because a posted
        // call runs after the library's own data may be gone. With AutoConnection a call made on
        // the relay's thread runs at once; from another thread it waits for the relay's event
        // loop.
        QMetaObject::invokeMethod(
            relay.get(),
            [self, handler, args...] {
                if (self)
                    handler(args...);
            },
            Qt::AutoConnection);
    };
}

namespace {

/** Deletes the relay on its own thread: at once when the last owner lets it go there, else by its event loop. */
void deleteOnOwnThread(QObject *relay)
{
    if (relay->thread() == QThread::currentThread())
        delete relay;
    else
        relay->deleteLater();
}

} // namespace

VKSInteractor::VKSInteractor(Logger *, SettingsStore *settings, GeoManager *geoManager, LocalStorage *storage,
                             NetworkStateInteractor *networkState, const VksTaskProgressHooks &taskProgress,
                             ApiRepository *apiRepository, const VksSessionOptions &options)
    : m_settings(settings)
    , m_geoManager(geoManager)
    , m_networkState(networkState)
    , m_taskProgress(taskProgress)
    , m_apiRepository(apiRepository)
    , m_options(options)
    , m_callbackRelay(new QObject, deleteOnOwnThread)
{
    // The account is a copy taken here; updateAgentData and restartVKS take it anew, while start
    // works with the copy it finds.
    m_agent = m_settings->agent();
    m_features = std::make_shared<FeaturesIface>(nullptr, m_options.featuresBusAddress);
    m_vksApi = m_options.apiFactory ? m_options.apiFactory() : std::make_shared<VksApi>();
    m_detector = std::make_shared<ChannelDetector>(this, m_options.watchdogMs, m_options.watchdogStepMs);
    connect(m_detector.get(), &ChannelDetector::reconnectSessionMessage, this, &VKSInteractor::messageProviderSignal);

    // stopVKSForRestart starts this timer. One shot gives one restart per stop, and m_stopped is
    // asked again when it fires, so an ended conference is not revived.
    m_restartTimer.setInterval(m_options.restartDelayMs);
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] {
        if (!m_stopped)
            restartVKS();
    });
    m_networkCheckTimer.setInterval(m_options.networkCheckIntervalMs);
    connect(&m_networkCheckTimer, &QTimer::timeout, this, &VKSInteractor::checkNetworkAccessible);

    // At the end of the run stopVKS may come with no conference running; it then tidies up and
    // returns before it reports anything.
    EndOfRun::add(this, EndOfRun::Step::Stop, [this] { stopVKS(); });
    // A task's conference is asked for by its execution alone, an activity's with its own room.
    connect(this, &VKSInteractor::processStartVks, this,
            [this](int executionId, const QString &, const QString &sExecutionId, const QString &roomId) {
                // Execution 42 with both texts empty is a task's conference and stores 42. With
                // either text filled it is an activity's, and the stored id stays empty, so
                // executionCoordinate cannot measure to an earlier task.
                m_activityConference = !sExecutionId.isEmpty() || !roomId.isEmpty();
                m_conferenceExecutionId.reset();
                if (!m_activityConference)
                    m_conferenceExecutionId = executionId;
            });

    // The parser takes the detector's pointer, so the detector has to be created before it.
    m_parser = std::make_shared<DataChannelMessageParser>(this, m_geoManager, storage, m_detector.get(),
                                                          m_options.channel);
}

VKSInteractor::~VKSInteractor()
{
    // The library goes first: nothing may call back into a half-destroyed session.
    m_vksApi.reset();
}

// Gives -1 while no account is loaded; the same number goes to the library, the parser and the
// server log as this side's id.
int VKSInteractor::actorId() const
{
    return m_agent ? m_agent->id : -1;
}

QString VKSInteractor::fullName() const
{
    if (!m_agent)
        return QString();
    // The three names are put in by one call of arg, so a percent sign inside a name is not taken
    // for a place to fill. An empty middle name leaves a space at the end.
    return QStringLiteral("%1 %2 %3").arg(m_agent->lastName, m_agent->firstName, m_agent->middleName);
}

QString VKSInteractor::accountType() const
{
    return m_agent ? m_agent->accountType : QString();
}

bool VKSInteractor::isControlPersonAccount() const
{
    return accountType() == QLatin1String("control_person");
}

bool VKSInteractor::isInspectorAccount() const
{
    // A part of the text is enough here, unlike the exact match for a control person, so each
    // account type that contains "inspector" counts.
    return accountType().contains(QLatin1String("inspector"));
}

// A changed account type does not alter m_controlPersonSession, which start fixed for the running
// session; isInspectorAccount follows the new type at once.
void VKSInteractor::updateAgentData()
{
    m_agent = m_settings->agent();
}

void VKSInteractor::startVKS(const QString &mediaServerUrl, const QString &roomId, const QString &roomName,
                             const QString &roomPin, std::function<void(bool)> onConnected, TextCallback onError,
                             unsigned width, unsigned height)
{
    qDebug() << "accountId" << actorId();
    qDebug() << "account type" << accountType();
    m_mediaServerUrl = mediaServerUrl;
    m_roomId = roomId;
    m_roomName = roomName;
    bool isNumber = false;
    // "1234" is kept as 1234, while an empty text or "12a" is kept as 0. The library gets the text
    // as it was given.
    m_pin = roomPin.toInt(&isNumber, 10);
    if (!isNumber)
        m_pin = 0;
    m_onConnected = std::move(onConnected);
    m_onError = std::move(onError);
    m_width = width;
    m_height = height;
    start(roomPin, false);
}

void VKSInteractor::startVKS(const QString &mediaServerUrl, int roomId, const QString &roomName, int pin,
                             std::function<void(bool)> onConnected, TextCallback onError, unsigned width,
                             unsigned height)
{
    m_mediaServerUrl = mediaServerUrl;
    m_roomId = QString::number(roomId);
    m_roomName = roomName;
    m_pin = pin;
    m_onConnected = std::move(onConnected);
    m_onError = std::move(onError);
    m_width = width;
    m_height = height;
    start(QString::number(pin), false);
}

// Both startVKS overloads store their parameters first and then come here. m_stopped is cleared
// before the library starts, or the completed connection would be ignored as late. The session's
// role is fixed before connectSessionSignals, which chooses the connections by it, and restartVKS
// uses the same role again.
void VKSInteractor::start(const QString &roomPinText, bool restarted)
{
    m_stopped = false;
    m_awaitedPeer.reset();
    m_parser->setActorId(actorId());
    m_controlPersonSession = isControlPersonAccount();
    registerDataChannelCallbacks();
    connectSessionSignals();
    // Nothing of an earlier conference may reach this one's peer, nor decide over this one's answers.
    m_parser->startConference();
    // Set before the library has connected, so that a stop during connecting still counts as the
    // end of a conference and reports it.
    m_parser->setSessionRunning(true);
    m_vksApi->start(m_mediaServerUrl, m_roomId, m_roomName, roomPinText, QString::number(actorId()),
                    !m_controlPersonSession,
                    onOwnThread<>([this, restarted] { completeConnectionCallBack(restarted); }),
                    onOwnThread<const QString &>([this](const QString &message) { onVksError(message); }), m_width,
                    m_height);
}

// Continues the same conference with the stored room and callbacks. Unlike start it leaves the
// parser's conference state and the session's signal connections as they are, since
// stopVKSForRestart did not take them down. The page's callback is told true, for restarted.
void VKSInteractor::restartVKS()
{
    registerDataChannelCallbacks();
    m_agent = m_settings->agent();
    m_vksApi->start(m_mediaServerUrl, m_roomId, m_roomName, QString::number(m_pin), QString::number(actorId()),
                    !m_controlPersonSession, onOwnThread<>([this] { completeConnectionCallBack(true); }),
                    onOwnThread<const QString &>([this](const QString &message) { onVksError(message); }), m_width,
                    m_height);
}

void VKSInteractor::registerDataChannelCallbacks()
{
    m_vksApi->getFromDataChannel(
        onOwnThread<const QByteArray &>([this](const QByteArray &block) { onDataChannelData(block); }));
    m_vksApi->setStartDataChannelCallBack(onOwnThread<bool>([this](bool opened) { onDataChannelStarted(opened); }));
    m_vksApi->setPeerLeavedCallBack(
        onOwnThread<const QString &>([this](const QString &text) { onPeerLeavedRoom(text); }));
}

void VKSInteractor::connectSessionSignals()
{
    // A second start without a stop between must not connect everything twice.
    disconnectSessionSignals();
    DataChannelMessageParser *parser = m_parser.get();
    if (m_controlPersonSession) {
        m_sessionConnections << connect(parser, &DataChannelMessageParser::allowEnter, this, &VKSInteractor::allowEnter);
        m_sessionConnections << connect(parser, &DataChannelMessageParser::denyEnter, this, &VKSInteractor::denyEnter);
        m_sessionConnections << connect(this, &VKSInteractor::sendRequestEnter, parser,
                                        &DataChannelMessageParser::onSendRequestEnter);
    } else if (isInspectorAccount()) {
        // The signal passes organizationName by reference and accessSessionSlot fills it in. The
        // slot has to run before the emit returns, which a queued call would not do.
        m_sessionConnections << connect(parser, &DataChannelMessageParser::accessSession, this,
                                        &VKSInteractor::accessSessionSlot, Qt::DirectConnection);
        m_sessionConnections << connect(this, &VKSInteractor::sendRequestParticipantLocation, parser,
                                        &DataChannelMessageParser::sendRequestParticipantLocation);
    }
    m_sessionConnections << connect(m_features.get(), &FeaturesIface::setAudioVolume, this,
                                    &VKSInteractor::setAudioVolume);
    m_sessionConnections << connect(this, &VKSInteractor::calculateChainSize, parser,
                                    &DataChannelMessageParser::calculateChainSize);
}

void VKSInteractor::disconnectSessionSignals()
{
    // Only the connections made for a session are in this list; those from the constructor last as
    // long as the object.
    for (const QMetaObject::Connection &connection : qAsConst(m_sessionConnections))
        disconnect(connection);
    m_sessionConnections.clear();
}

void VKSInteractor::completeConnectionCallBack(bool restarted)
{
    qDebug() << "completeConnectionCallBack";
    if (m_stopped) {
        // The conference ended while the library was still connecting.
        qDebug() << "VKSInteractor: connection completed after the stop, ignored";
        return;
    }
    // The network is watched only from a completed connection on. After a restart this begins the
    // interval anew.
    m_networkCheckTimer.start();
    m_detector->onConnectionRestored();
    // A copy runs: the page may start the conference again from inside, which replaces the stored callback.
    const std::function<void(bool)> onConnected = m_onConnected;
    if (onConnected)
        onConnected(restarted);
    const auto join = DataChannelMessage::Join::make(fullName().toStdString(), m_pin, m_roomId.toStdString(),
                                                     accountType().toStdString(), actorId(), m_connectionQuality);
    sendVcsLogRequest(QString::fromStdString(join.toJson()));
}

// m_stopped, the running flag and the session's connections stay untouched, so the parser goes on
// with the same conference. The parser hears of the stop before the library closes the channel,
// and restartVKS follows after the configured delay.
void VKSInteractor::stopVKSForRestart()
{
    qDebug() << "VKSInteractor::stopVKSForRestart()";
    m_parser->onSessionStopping();
    m_vksApi->stop();
    m_restartTimer.start();
}

void VKSInteractor::stopVKS()
{
    qDebug() << "VKSInteractor::stopVKS()";
    m_networkCheckTimer.stop();
    // Without this a network that comes back after the stop would write a disconnect to the server
    // log and start the check timer again.
    if (m_networkConnection)
        disconnect(m_networkConnection);
    // Set before the library is stopped: a connection that completes late sees it in
    // completeConnectionCallBack and does nothing.
    m_stopped = true;
    m_restartTimer.stop();
    m_detector->stop();
    // Read before the flag is cleared below. A second stop finds false here and so does not repeat
    // the held-answers message, the leave record or the closing of the room.
    const bool wasRunning = m_parser->isSessionRunning();
    m_parser->onSessionStopping();
    m_parser->setSessionRunning(false);
    m_vksApi->stop();
    m_parser->disconnectPositionUpdates();
    disconnectSessionSignals();
    m_inspectorAllowedToEnter = false;
    m_awaitedPeer.reset();
    m_parser->setExecutionState(ExecutionStateMessage());
    // Quitting without a conference leaves no room.
    if (!wasRunning)
        return;
    // Whoever ended the call, the answers the peer did not acknowledge wait for the next one: the user must know.
    const int held = m_parser->heldAnswerCount();
    if (held > 0)
        emit messageProviderSignal(heldAnswersText(held));
    const auto leave = DataChannelMessage::Leave::make(fullName().toStdString(), accountType().toStdString(), actorId());
    sendVcsLogRequest(QString::fromStdString(leave.toJson()));
    // The inspector's room ends with the conference; without the activity screen's hooks there is none to close.
    if (isInspectorAccount() && m_activity.closeRoom)
        m_activity.closeRoom();
}

// Decides whether a message shows that the peer reported gone is still there. If 17 is awaited, a
// message from 17 counts and one from 18 or 0 does not; if 0 is awaited, because the peer had no
// known id, a message from anybody counts. While entry is still allowed nothing is done.
void VKSInteractor::onPeerMessage(std::int64_t participantId)
{
    if (!m_awaitedPeer || m_stopped || m_inspectorAllowedToEnter)
        return;
    // Another person in the room, or a message that names nobody, is not the one admitted before: they ask to
    // enter as anyone does.
    if (*m_awaitedPeer != 0 && participantId != *m_awaitedPeer)
        return;
    // Cleared before the signal goes out, so one reported departure leads to one return, however
    // many messages follow.
    m_awaitedPeer.reset();
    qInfo() << "VKSInteractor: the control person reported gone is heard again and admitted again";
    emit peerCameBack();
}

QString VKSInteractor::heldAnswersText(int count)
{
    return QStringLiteral("Собеседник не подтвердил получение ответов: %1. Они сохранены на устройстве и будут "
                          "переданы при следующем звонке по той же проверке.")
        .arg(count);
}

void VKSInteractor::onDataChannelData(const QByteArray &block)
{
    m_parser->onDataChannelBytes(block);
}

// Only the opening is passed on; a call with false changes nothing here.
void VKSInteractor::onDataChannelStarted(bool opened)
{
    if (opened)
        m_parser->onChannelOpened();
}

// For an inspector the admitted peer's id is noted for onPeerMessage, with 0 when it is unknown.
// This comes before peerLeavedRoom, whose listeners then find it already set. The conference
// itself is not stopped here: only the detector is, and other accounts get just the message.
void VKSInteractor::onPeerLeavedRoom(const QString &text)
{
    qDebug().noquote() << "VKSInteractor::onPeerLeavedRoom вызван" << text;
    emit abonentLeavedSession(QStringLiteral("Собеседник покинул сессию"));
    if (isInspectorAccount()) {
        // The library may report a peer gone whose session goes on: once a message of theirs comes again,
        // they are admitted again rather than left unheard.
        if (m_inspectorAllowedToEnter)
            m_awaitedPeer = m_parser->remoteParticipant().id.value_or(0);
        m_detector->stop();
        emit peerLeavedRoom();
    }
}

void VKSInteractor::onVksError(const QString &message)
{
    // A copy runs: the page may start the conference or a check again from inside, which replaces it.
    const TextCallback onError = m_onError;
    if (onError)
        onError(message);
}

void VKSInteractor::checkVksConnection(const QString &url, std::function<void(bool)> onResult, TextCallback onError)
{
    // The address and the error callback are the same fields that startVKS fills, so whichever of
    // the two was called last receives the library's errors.
    m_mediaServerUrl = url;
    m_onCheckResult = onResult;
    m_onError = std::move(onError);
    m_vksApi->checkVksConnection(url, onOwnThread<bool>(std::move(onResult)),
                                 onOwnThread<const QString &>([this](const QString &message) { onVksError(message); }));
}

void VKSInteractor::stopCheckVksConnection()
{
    m_vksApi->stopCheckVksConnection();
}

// The callback given here must not touch this object's timers, maps or other state, because it
// does not pass through onOwnThread.
void VKSInteractor::getImage(std::function<void(const QImage &)> onFrame)
{
    // Frames stay on the library's thread: the view model takes them over through its own queue.
    m_vksApi->getImage(std::move(onFrame));
}

void VKSInteractor::setVideoTrackEnabled(bool enabled)
{
    m_vksApi->setVideoTrackEnabled(enabled);
}

void VKSInteractor::startTransmission(bool start)
{
    m_vksApi->startTransmisson(start);
}

void VKSInteractor::setAllowVideoStreamCallBack(std::function<void(bool)> onAllowVideo)
{
    qDebug() << "VKSInteractor::setAllowVideoStreamCallBack";
    m_vksApi->setAllowVideoCallBack(onOwnThread<bool>(std::move(onAllowVideo)));
}

void VKSInteractor::setTrackAddedCallback(std::function<void()> onTrackAdded)
{
    qDebug() << "VKSInteractor::setTrackAddedCallback";
    m_vksApi->setPeerTrackAddedCallBack(onOwnThread<>(std::move(onTrackAdded)));
}

void VKSInteractor::setAudioVolume(float volume)
{
    m_vksApi->setVolume(volume);
}

void VKSInteractor::setMicrophoneVolume(int volume)
{
    m_vksApi->setMicrophoneVolume(volume);
}

void VKSInteractor::setMicrophoneMute(bool mute)
{
    m_vksApi->setMicrophoneMute(mute);
}

void VKSInteractor::accessSessionSlot(QString fio, QString &organizationName)
{
    // The tasks' hook is asked only when the parser gave no name. If the hook is not set or finds
    // none, the signal goes out with whatever the text then holds. The parameter hides the method
    // of the same name, hence this->.
    if (organizationName.isEmpty())
        this->organizationName(organizationName);
    emit accessSession(fio, organizationName);
}

void VKSInteractor::sendToDataChannel(const QByteArray &frame)
{
    // A frame that comes while the detector reports no connection is dropped here and not queued;
    // sending it again is left to the caller.
    if (m_detector->isConnected())
        m_vksApi->setToDataChannel(frame);
}

void VKSInteractor::sendAllowEnter()
{
    // Without a connection neither the message nor the transmission goes out, so this side does
    // not begin to transmit to a peer that was never told it may enter.
    if (!m_detector->isConnected())
        return;
    m_parser->sendAllowEnter();
    m_vksApi->startTransmisson(true);
}

void VKSInteractor::sendDenyEnter()
{
    m_parser->sendDenyEnter();
}

void VKSInteractor::sendCompletingExecution()
{
    m_parser->sendCompleteExecution();
}

ExecutionStateMessage *VKSInteractor::executionState()
{
    return m_parser->executionState();
}

void VKSInteractor::setExecutionState(const ExecutionStateMessage &state)
{
    m_parser->setExecutionState(state);
}

void VKSInteractor::sendChangeExecutionState(const ExecutionStateMessage &state)
{
    m_parser->sendChangeExecutionState(state);
}

void VKSInteractor::sendExecutionSetAnswer(const AnsweredComponentData &answer)
{
    m_parser->sendExecutionSetAnswer(answer);
    m_parser->calculateChainSize();
}

void VKSInteractor::sendChangeControlAction(const DataChannelMessage::ControlAction &action)
{
    m_parser->sendChangeControlAction(action);
}

void VKSInteractor::sendChangeExecution(const QString &checkListGuid, const ServerCheckListObjectData &object,
                                        const QString &checkListName)
{
    m_parser->sendChangeExecution(checkListGuid, object, checkListName);
}

bool VKSInteractor::isLastChecked() const
{
    return m_parser->isLastChecked();
}

void VKSInteractor::onExecutionCompleted(int executionId)
{
    // The hook's false leads to the message that execution, say №15, was closed with something
    // unsent. Without a hook there is no message. The completion is announced in each of these
    // cases.
    if (m_taskProgress.markTasksExecuted && !m_taskProgress.markTasksExecuted(executionId))
        emit messageProviderSignal(UnsentExecutions::closedWithUnsentText({QStringLiteral("№%1").arg(executionId)}));
    emit completingExecution();
}

bool VKSInteractor::executionCoordinate(double &latitude, double &longitude)
{
    // The execution loaded may be an earlier task's: an activity's conference is measured to the card's object,
    // a task's to its own execution's task.
    if (m_activityConference)
        return false;
    // With execution 42 stored only that task is asked for, and a failure is returned as false
    // without falling back to the current task. The current task serves only while no conference
    // start has been announced. A caller may use the coordinates only after true.
    if (m_conferenceExecutionId)
        return m_taskProgress.getTaskCoordinates
            && m_taskProgress.getTaskCoordinates(*m_conferenceExecutionId, latitude, longitude);
    return m_taskProgress.getCurrentTaskCoordinates && m_taskProgress.getCurrentTaskCoordinates(latitude, longitude);
}

// A hook that was not set counts as a failed request: the answer is false and name is left as it
// was. The hook methods below follow the same rule, and those without a result do nothing.
bool VKSInteractor::organizationName(QString &name)
{
    return m_taskProgress.getOrganizationName && m_taskProgress.getOrganizationName(name);
}

void VKSInteractor::updateAnswerState(int chainId, int answeredPosition, int executionId)
{
    if (m_taskProgress.updateAnswerState)
        m_taskProgress.updateAnswerState(chainId, answeredPosition, executionId);
}

bool VKSInteractor::collectAnswers(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &values,
                                   QMap<int, QString> &colors)
{
    return m_taskProgress.collectAnswers && m_taskProgress.collectAnswers(settings, values, colors);
}

void VKSInteractor::followStoredAnswers(const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before)
{
    if (m_taskProgress.followStoredAnswers)
        m_taskProgress.followStoredAnswers(written, before);
}

bool VKSInteractor::selectedObjectCoordinate(QGeoCoordinate &coordinate)
{
    // Until the activity screen hands its hooks over there is no selected object.
    return m_activity.selectedObjectCoordinate && m_activity.selectedObjectCoordinate(coordinate);
}

void VKSInteractor::setActivityHooks(const VksActivityHooks &activity)
{
    // The whole set is replaced, so a hook left empty in the new set is off from now on.
    m_activity = activity;
}

void VKSInteractor::setComponentsHooks(const VksComponentsHooks &components)
{
    m_parser->setComponentsHooks(components);
}

void VKSInteractor::sendVcsLogRequest(const QString &jsonText)
{
    if (!m_taskProgress.sendVksLogRequest) {
        qInfo().noquote() << "VKSInteractor: no server log for" << messageTextForLog(jsonText.toUtf8());
        return;
    }
    // The two reply callbacks capture nothing of this object, so a reply may come even after it is
    // destroyed. Both only write the text to the local log.
    m_taskProgress.sendVksLogRequest(
        m_roomId, jsonObjectFromString(jsonText), [](const QString &reply) { qInfo().noquote() << reply; },
        [](const QString &error) { qInfo().noquote() << error; });
}

// Runs on the timer until the network is found lost, then hands over to a watch that waits for its
// return. Stopping the timer keeps it to one watch per loss. The time noted is that of the check,
// so with an interval of 5000 ms it may be up to about 5 seconds after the real loss.
void VKSInteractor::checkNetworkAccessible()
{
    if (m_networkState->isNetworkAvailable())
        return;
    m_networkCheckTimer.stop();
    m_networkLostAt = QDateTime::currentMSecsSinceEpoch();
    QObject *watch = m_options.networkWatchFactory ? m_options.networkWatchFactory(this)
                                                   : new QNetworkAccessManager(this);
    // Connected by signature text because the factory may return any QObject that has this signal.
    // A misspelled signature fails only at run time.
    m_networkConnection =
        connect(watch, SIGNAL(networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility)), this,
                SLOT(networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility)));
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
void VKSInteractor::networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility accessible)
{
    // Both sources have to agree that the network is back. Otherwise the watch stays connected and
    // the next change is judged afresh.
    if (accessible != QNetworkAccessManager::Accessible || !m_networkState->isNetworkAvailable())
        return;
    const auto lost = DataChannelMessage::Disconnect::make(fullName().toStdString(), accountType().toStdString(),
                                                           actorId(), m_networkLostAt);
    sendVcsLogRequest(QString::fromStdString(lost.toJson()));
    // The sender has to be read before the disconnect, since Qt no longer guarantees the pointer
    // after it. The watch is deleted later and not at once, because its own signal is still being
    // delivered.
    QObject *watch = sender();
    disconnect(m_networkConnection);
    // The watch has done its work; a further loss makes a new one.
    if (watch)
        watch->deleteLater();
    // The regular check takes over again, ready to find the next loss.
    m_networkCheckTimer.start();
}
QT_WARNING_POP

namespace {

/** A room reply's callback that runs only while the sign-in that asked for the room lasts. */
template<typename Reply>
std::function<void(Reply)> forAskingAccount(const QPointer<VKSInteractor> &self, const std::function<bool()> &counts,
                                            std::function<void(Reply)> handler)
{
    // The order of the two tests matters: counts holds a plain pointer to the interactor and may
    // be called only once self has shown that it still lives.
    return [self, counts, handler](Reply reply) {
        if (self && counts())
            handler(reply);
    };
}

} // namespace

void VKSInteractor::getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                                       std::function<void(const ServerGetRoomVaskVKSData &)> onOk,
                                       TextCallback onError)
{
    // One counts serves both callbacks, so the request is counted once and its reply takes it off
    // again, whether it is a success or an error.
    const std::function<bool()> counts = roomReplyCounts();
    m_apiRepository->getRoomVaskVKSInfo(activityTypeId, appealId,
                                        forAskingAccount<const ServerGetRoomVaskVKSData &>(this, counts, onOk),
                                        forAskingAccount<const QString &>(this, counts, onError));
}

void VKSInteractor::createRoomVaskVKS(int activityTypeId, const QString &appealId,
                                      std::function<void(const ServerCreateRoomVaskVKSData &)> onOk,
                                      TextCallback onError)
{
    const std::function<bool()> counts = roomReplyCounts();
    m_apiRepository->createRoomVaskVKS(activityTypeId, appealId,
                                       forAskingAccount<const ServerCreateRoomVaskVKSData &>(this, counts, onOk),
                                       forAskingAccount<const QString &>(this, counts, onError));
}

// Counts a request as waiting and returns the test for its reply. Each reply has to ask the test
// just once, because a true answer also lowers the counter. The test remembers the account number
// of the moment of asking.
std::function<bool()> VKSInteractor::roomReplyCounts()
{
    ++m_roomRequests;
    const quint64 account = m_roomAccount;
    // Asked on this thread only, while this interactor lives: the reply callbacks check it first.
    return [this, account] {
        if (account != m_roomAccount) {
            qInfo() << "VKSInteractor: a room reply that came after the sign-out is dropped";
            return false;
        }
        --m_roomRequests;
        return true;
    };
}

// With two requests waiting under account number 3 this returns 2, sets the counter to 0 and the
// number to 4. The two late replies still carry 3, so they are dropped and do not pull the counter
// below zero.
int VKSInteractor::forgetRoomRequests()
{
    const int waiting = m_roomRequests;
    m_roomRequests = 0;
    ++m_roomAccount;
    return waiting;
}

void VKSInteractor::closeRoomVaskVKS(int activityTypeId, const QString &appealId, std::function<void()> onOk,
                                     TextCallback onError)
{
    // Closing is neither counted nor tied to the account: the callbacks go on as given, so they
    // also run after forgetRoomRequests and must not rely on the account or on this object.
    m_apiRepository->closeRoomVaskVKS(activityTypeId, appealId, onOk, onError);
}
