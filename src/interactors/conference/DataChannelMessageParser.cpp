/*
 * Turns data channel traffic into actions of the conference, and local events into messages for
 * the peer. Incoming frames go to the transport, which hands message texts to dispatch; the
 * declared type picks a handler, which updates the held state, stores answers or emits signals.
 * Outgoing messages are built around the local participant and mostly pass through send, which
 * refuses them while no conference runs and returns a digest used to forget or hold them later.
 * The published execution, the last accepted state and the pending digests tie the two directions
 * together. startConference resets them between conferences, and onChannelOpened must build the
 * local participant before anything carrying it is sent.
 */
#include "interactors/conference/DataChannelMessageParser.h"

#include "api/activities/ServerCheckListObjectData.h"
#include "common/utils/NumberUtils.h"
#include "device/position/GeoManager.h"
#include "interactors/conference/ChannelDetector.h"
#include "interactors/conference/ComponentValues.h"
#include "interactors/conference/ConferenceParticipants.h"
#include "interactors/conference/VKSInteractor.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/SelectedComponentAnswerData.h"
#include "network/NetworkText.h"
#include "storage/facade/LocalStorage.h"
#include "vks/channel/ChannelTransport.h"
#include "vks/messages/envelopes/AllowEnterMessage.h"
#include "vks/messages/envelopes/ChangeControlAction.h"
#include "vks/messages/envelopes/ChangeExecution.h"
#include "vks/messages/envelopes/CompleteMessage.h"
#include "vks/messages/envelopes/CompletedMessage.h"
#include "vks/messages/envelopes/DenyEnterMessage.h"
#include "vks/messages/envelopes/ExecutionSetAnswer.h"
#include "vks/messages/envelopes/ParticipiantInfoMessage.h"
#include "vks/messages/envelopes/RequestEnterMessage.h"
#include "vks/messages/envelopes/RequestParticipantLocation.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <set>


using namespace DataChannelMessage;

namespace {

// Values of the "type" field, compared whole by dispatch. The handler map, typeWords and the set
// of kinds that do not count as peer activity use the same constants, so a spelling is changed
// here alone.
const std::string RequestEnter = "request-enter";
const std::string ServicePing = "service-ping";
const std::string AllowEnter = "allow-enter";
const std::string ChangeExecutionState = "change-execution-state";
const std::string CompleteExecution = "complete-execution";
const std::string CompletedExecution = "completed-execution";
const std::string DenyEnter = "deny-enter";
const std::string ParticipantInfo = "participant-info";
const std::string LeaveWord = "leave";
const std::string ServiceReconnectionRequired = "service-reconnection-required";
const std::string ExecutionSetAnswerWord = "execution-set-answer";
const std::string ChangeControlActionWord = "change-control-action";
const std::string ChangeExecutionWord = "change-execution";
const std::string RequestParticipantLocationWord = "request-participant-location";


std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Qt's reader with the parser's logs; never fails.
QJsonObject readObject(const std::string &text, const char *notJsonLog, const char *notObjectLog)
{
    // Broken JSON and valid JSON that is not an object, such as [1], both end as an empty object.
    // Callers carry on with it and read defaults, so they must cope with zero ids and empty
    // strings.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << notJsonLog << messageTextForLog(QByteArray::fromStdString(text));
        return {};
    }
    if (!document.isObject()) {
        qDebug().noquote() << notObjectLog;
        return {};
    }
    return document.object();
}

} // namespace

// Both answer helpers get the address of the same m_values and so share one cache of offered
// values. The callbacks capture this and look up the execution, hooks and transport when they run,
// not when they are made here.
DataChannelMessageParser::DataChannelMessageParser(VKSInteractor *interactor, GeoManager *geoManager,
                                                   LocalStorage *storage, ChannelDetector *detector,
                                                   const ChannelSettingsData &channel)
    : m_interactor(interactor)
    , m_geoManager(geoManager)
    , m_detector(detector)
    , m_storage(storage)
    , m_geoStatus(interactor)
    , m_values(interactor, storage)
    , m_stateAnswers(
          interactor, storage, &m_values, [this] { reportNotStored(); },
          [this](const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before) {
              return applyStoredAnswers(written, before);
          })
    , m_receivedAnswers(interactor, storage, &m_values,
                        {[this] { return conferenceExecutionId(); },
                         [this](const AnsweredComponentData &answer) { sendExecutionSetAnswer(answer); },
                         [this] { reportNotStored(); },
                         [this](const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before) {
                             return applyStoredAnswers(written, before);
                         },
                         [this] { updateAndCalculateChainSize(); }})
{
    // Kinds that need no action still get a handler, which keeps dispatch from logging them as
    // unknown.
    const auto none = [](const std::string &) {};
    m_handlers = {
        {RequestEnter, [this](const std::string &text) { onRequestEnter(text); }},
        {ServicePing, [this](const std::string &) { m_detector->onServicePing(); }},
        {AllowEnter,
         [this](const std::string &) {
             // Directly connected slots of allowEnter finish before the transmission is started.
             emit allowEnter();
             m_interactor->startTransmission(true);
         }},
        {ChangeExecutionState, [this](const std::string &text) { onChangeExecutionState(text); }},
        {CompleteExecution, [this](const std::string &) { onCompleteExecution(); }},
        {CompletedExecution, none},
        {DenyEnter, [this](const std::string &) { emit denyEnter(); }},
        {ParticipantInfo, [this](const std::string &text) { onParticipantInfo(text); }},
        {LeaveWord, [this](const std::string &text) { onLeave(text); }},
        {ServiceReconnectionRequired, none},
        {ExecutionSetAnswerWord, [this](const std::string &text) { onExecutionSetAnswer(text); }},
        {ChangeControlActionWord, [this](const std::string &text) { onChangeControlAction(text); }},
        {ChangeExecutionWord, [this](const std::string &text) { onChangeExecution(text); }},
        {RequestParticipantLocationWord, [this](const std::string &text) { onRequestParticipantLocation(text); }},
    };
    // The first callback carries frames out to the interactor, the second brings message texts in
    // to dispatch.
    m_transport = std::make_unique<ChannelTransport>(
        [this](const QByteArray &frame) { sendFrame(frame); }, [this](const std::string &text) { dispatch(text); },
        channel);
    // The digest is the one send returned when the answer went out; it lets m_sentAnswers find the
    // answer the peer has confirmed.
    m_transport->setAcknowledged([this](const QByteArray &digest) { m_sentAnswers.acknowledged(digest); });
}

// Defined here, where ChannelTransport is a complete type, as destroying m_transport requires.
DataChannelMessageParser::~DataChannelMessageParser() = default;

// Written by hand, this list names the same kinds as the handler map filled in the constructor. A
// new kind has to be added in both places; handledKinds gives the map's side for comparison.
const std::vector<std::string> &DataChannelMessageParser::typeWords()
{
    static const std::vector<std::string> words = {
        RequestEnter,     ServicePing,   AllowEnter,      ChangeExecutionState,        CompleteExecution,
        CompletedExecution, DenyEnter,   ParticipantInfo, LeaveWord,                   ServiceReconnectionRequired,
        ExecutionSetAnswerWord, ChangeControlActionWord, ChangeExecutionWord, RequestParticipantLocationWord,
    };
    return words;
}

void DataChannelMessageParser::setComponentsHooks(const VksComponentsHooks &components)
{
    m_components = components;
}

// Publishing the same execution again keeps what the peer has already said of it; going from
// execution 5 to 7 drops the flag, so a complete-execution is ignored until the peer sends a state
// of 7.
void DataChannelMessageParser::setExecutionState(const ExecutionStateMessage &state)
{
    m_executionState = state;
    // Another execution became the conference's: what the peer said of the last one counts no more.
    if (state.state.id != m_publishedExecutionId)
        m_conferenceStateReceived = false;
    m_publishedExecutionId = state.state.id;
    // A state with id 0 leaves no uuid behind, so a later received state cannot match by uuid
    // alone.
    m_publishedExecutionUuid = state.state.id != 0 ? state.state.uuid : QString();
}

// The published execution wins over the one the interactor knows; 0 means that neither is known,
// and callers treat it as no execution.
int DataChannelMessageParser::conferenceExecutionId() const
{
    if (m_publishedExecutionId != 0)
        return m_publishedExecutionId;
    return m_interactor->conferenceExecutionId().value_or(0);
}

// With own id 12 and uuid "a" published, a state with id 40 and uuid "a" is accepted, while id 40
// with another uuid is not. An id of 0 on either side is refused before the uuid is looked at.
bool DataChannelMessageParser::isConferenceState(const ExecutionStateMessage &state) const
{
    const int own = conferenceExecutionId();
    if (own == 0 || state.state.id == 0)
        return false;
    // The other side may number an execution the server has not numbered otherwise; its uuid is the same.
    return state.state.id == own
        || (!m_publishedExecutionUuid.isEmpty() && state.state.uuid == m_publishedExecutionUuid);
}

std::vector<std::string> DataChannelMessageParser::handledKinds() const
{
    std::vector<std::string> kinds;
    for (const auto &handler : m_handlers)
        kinds.push_back(handler.first);
    return kinds;
}

void DataChannelMessageParser::setActorId(int actorId)
{
    m_transport->setActorId(actorId);
}

// The two digests name messages held by the transport, so they are dropped together with them; a
// digest kept longer would make the next send forget a message that is no longer there.
void DataChannelMessageParser::clearTransport()
{
    m_transport->clear();
    m_pendingStateDigest.clear();
    m_pendingEntryDigest.clear();
}

void DataChannelMessageParser::startConference()
{
    // The answers still out belong to their execution, not to the call: they stay held for its next conference.
    m_sentAnswers.hold([this](const QByteArray &digest) { return m_transport->isUnacknowledged(digest); });
    // Must come after hold, whose predicate asks the transport which digests are still
    // unacknowledged; clearing first would leave it nothing to ask about.
    clearTransport();
    // Stamps come from the other side's clock, which may be another phone's next time; the entity values
    // may have changed since.
    m_receivedAnswers.clear();
    m_values.clear();
    // The last conference's execution may be another task's, or another user's: it is never this one's peer's.
    m_executionState = ExecutionStateMessage();
    // With the published id at 0, conferenceExecutionId falls back to the interactor's until
    // setExecutionState publishes a new one.
    m_publishedExecutionId = 0;
    m_publishedExecutionUuid.clear();
    m_conferenceStateReceived = false;
    m_isLastChecked = false;
}

int DataChannelMessageParser::pendingCount() const
{
    return m_transport->pendingCount();
}

void DataChannelMessageParser::onDataChannelBytes(const QByteArray &block)
{
    m_transport->onFrame(block);
}

void DataChannelMessageParser::sendFrame(const QByteArray &frame)
{
    m_interactor->sendToDataChannel(frame);
}

std::string DataChannelMessageParser::typeWordOf(const std::string &text) const
{
    // The declared type alone decides: a name, an answer or a newer peer's message holding a type word
    // must not act as that type.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    // Text that is no JSON object, or has no string "type", gives an empty word, for which no
    // handler is registered. The plain "leave" that onLeave sends is such a text.
    return document.object().value(QLatin1String("type")).toString().toStdString();
}

// Entry point for each message the transport delivers. An unknown kind is logged and dropped
// before it can count as a sign of life from the peer.
void DataChannelMessageParser::dispatch(const std::string &text)
{
    const std::string word = typeWordOf(text);
    const auto handler = m_handlers.find(word);
    if (handler == m_handlers.end()) {
        qInfo().noquote() << "DataChannelMessageParser: a message of an unknown kind is ignored:"
                          << (word.empty() ? QStringLiteral("(none)") : QString::fromStdString(word));
        return;
    }
    // What the admitted peer says, not the library or the server, shows that their session goes on.
    static const std::set<std::string> notFromPeer = {RequestEnter, ServicePing, ServiceReconnectionRequired, LeaveWord,
                                                      AllowEnter, DenyEnter, CompletedExecution};
    // While an admitted peer is awaited, a participant-info or an answer reports them as present,
    // but a service-ping or a leave does not. This is done before the handler runs, so the handler
    // already works with the peer reported back.
    if (m_interactor->isAdmittedPeerAwaited() && notFromPeer.count(word) == 0) {
        const QJsonObject participant = QJsonDocument::fromJson(QByteArray::fromStdString(text))
                                            .object()
                                            .value(QLatin1String("participant"))
                                            .toObject();
        // A message without a participant is reported with id 0.
        m_interactor->onPeerMessage(static_cast<std::int64_t>(participant.value(QLatin1String("id")).toDouble()));
    }
    // An exception from a handler ends here with a log line instead of passing through the
    // transport that called dispatch. What the handler changed before throwing stays changed.
    try {
        handler->second(text);
    } catch (const std::exception &error) {
        qWarning() << "DataChannelMessageParser::dispatch:" << error.what();
    }
}

// Returns the digest under which the transport tracks the message, or an empty one when no
// conference runs and nothing was sent. Callers that keep the digest rely on empty meaning that
// there is nothing to forget.
QByteArray DataChannelMessageParser::send(const std::string &text, const char *what)
{
    if (!m_sessionRunning) {
        qDebug() << "DataChannelMessageParser: no conference runs, not sent:" << what;
        return {};
    }
    const QByteArray digest = m_transport->sendMessage(text);
    m_interactor->sendVcsLogRequest(QString::fromStdString(text));
    return digest;
}

// Without a geo manager the default stamp is returned; localOf then adds no location, because it
// needs the manager to confirm that the position is actual.
GeoStamp DataChannelMessageParser::currentPosition() const
{
    return m_geoManager ? m_geoManager->geoStamp() : GeoStamp();
}

// Replaces both the remote participant and the peer's address. The "from" value kept here becomes
// the "to" of a later allow-enter or deny-enter, so a request must be read before it is answered.
void DataChannelMessageParser::readParticipantMessage(const std::string &text)
{
    const QJsonObject json = readObject(text, "Не удалось разобрать приходящее сообщение",
                                        "Не удалось разобрать приходящее сообщение");
    m_remoteParticipant = ConferenceParticipants::remoteOf(json);
    m_peerId = utf8(json.value(QLatin1String("from")).toString());
}

void DataChannelMessageParser::initializeLocalParticipant(GeoStamp geoStamp)
{
    m_localParticipant = ConferenceParticipants::localOf(geoStamp, m_geoManager, m_interactor);
}

// Runs for each opening of the channel, the reopened ones included. The local participant is built
// first because the request to enter copies it, and the control person asks to enter before any
// held answer is sent again.
void DataChannelMessageParser::onChannelOpened()
{
    initializeLocalParticipant(currentPosition());
    m_isControlPerson = m_interactor->accountType() == QLatin1String("control_person");
    if (m_isControlPerson) {
        // Unique: a reopened channel must not send each position once more.
        if (m_geoManager)
            connect(m_geoManager, &GeoManager::positionChanged, this, &DataChannelMessageParser::sendParticipantInfo,
                    Qt::UniqueConnection);
        onSendRequestEnter();
    }
    resumeAfterRestart();
}

void DataChannelMessageParser::resumeAfterRestart()
{
    // Takes only the answers held for this conference's execution. Sending them records them in
    // m_sentAnswers again under new digests, so another interruption can hold them once more.
    for (const AnsweredComponentData &answer : m_sentAnswers.takeHeld(conferenceExecutionId()))
        sendExecutionSetAnswer(answer);
    // A control person the library reported gone may still be there: asked where they are, they answer.
    if (m_interactor->isInspectorAccount() && m_interactor->isAdmittedPeerAwaited())
        sendRequestParticipantLocation();
    // The restart dropped the state sent to a control person who is still admitted: the first opening of a
    // conference has none admitted yet.
    if (m_interactor->isInspectorAccount() && m_interactor->inspectorAllowedToEnter()
        && m_executionState.state.id != 0)
        sendChangeExecutionState(m_executionState);
}

// Order matters: the last position goes out while the detector still reports a connection, then
// unacknowledged answers are held, and only then is the transport that knows about them cleared.
void DataChannelMessageParser::onSessionStopping()
{
    if (m_isControlPerson && m_detector->isConnected())
        sendParticipantInfo(currentPosition());
    // An answer whose resends ran out on a weak network was never acknowledged either: it is held as well.
    m_sentAnswers.hold([this](const QByteArray &digest) { return m_transport->isUnacknowledged(digest); });
    clearTransport();
}

void DataChannelMessageParser::disconnectPositionUpdates()
{
    // A null signal and slot remove every connection from the geo manager to this object, not just
    // the one made in onChannelOpened.
    if (m_isControlPerson && m_geoManager)
        disconnect(m_geoManager, nullptr, this, nullptr);
}

// Answers the request that accessSession announced. Either reply is addressed to the peer id
// stored when that request was read.
void DataChannelMessageParser::onAccessEnter(bool _isStart)
{
    if (_isStart)
        sendAllowEnter();
    else
        sendDenyEnter();
}

void DataChannelMessageParser::onSendRequestEnter()
{
    RequestEnterMessage message;
    // The actor id travels as decimal text, 42 as "42"; the receiving side keeps "from" as a
    // string and answers to it unchanged.
    message.from = utf8(QString::asprintf("%d", m_interactor->actorId()));
    message.fio = utf8(m_interactor->fullName());
    message.participant = m_localParticipant;
    send(message.toJson(), "request-enter");
}

void DataChannelMessageParser::sendAllowEnter()
{
    AllowEnterMessage message;
    message.to = m_peerId;
    message.participant = m_localParticipant;
    sendEntryAnswer(message.toJson(), "allow-enter");
}

void DataChannelMessageParser::sendDenyEnter()
{
    DenyEnterMessage message;
    message.to = m_peerId;
    message.participant = m_localParticipant;
    sendEntryAnswer(message.toJson(), "deny-enter");
}

// If allow-enter is still pending when deny-enter is sent, the allow is forgotten first, so a late
// resend cannot reverse the decision. When send refuses the message, the stored digest becomes
// empty and the next call has nothing to forget.
void DataChannelMessageParser::sendEntryAnswer(const std::string &text, const char *what)
{
    // Only the last answer to a request to enter holds: an earlier one still pending is not resent after it.
    if (!m_pendingEntryDigest.isEmpty())
        m_transport->forget(m_pendingEntryDigest);
    m_pendingEntryDigest = send(text, what);
}

// Slot for position changes, also called directly for a location request and at the end of a
// session. It rebuilds the local participant, so the messages sent afterwards carry this position
// as well.
void DataChannelMessageParser::sendParticipantInfo(GeoStamp geoStamp)
{
    initializeLocalParticipant(geoStamp);
    ParticipiantInfoMessage message;
    message.participant = m_localParticipant;
    const std::string text = message.toJson();
    qInfo().noquote() << "sendParticipantInfo" << messageTextForLog(QByteArray::fromStdString(text));
    send(text, "participant-info");
    // The control person sees the same verdict about themself.
    checkGeoStatus(Participant(m_localParticipant));
}

void DataChannelMessageParser::sendRequestParticipantLocation()
{
    RequestParticipantLocation message;
    // Local clock time to the second, with no zone or offset.
    message.t = utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    message.participant = m_localParticipant;
    send(message.toJson(), "request-participant-location");
}

// The receiver acts on this only after it has accepted a state of the same execution, so a
// change-execution-state has to reach it first.
void DataChannelMessageParser::sendCompleteExecution()
{
    CompleteMessage message;
    message.participant = m_localParticipant;
    send(message.toJson(), "complete-execution");
}

void DataChannelMessageParser::sendExecutionSetAnswer(const AnsweredComponentData &answer)
{
    // No chosen value is a cleared answer, which the peer clears too.
    const std::string text = SentAnswers::messageText(answer, m_localParticipant);
    // An empty text means that the message could not be built. The answer is then neither sent nor
    // recorded, so it will not be held for a later conference either.
    if (text.empty()) {
        qWarning() << "DataChannelMessageParser::sendExecutionSetAnswer: the chosen value is no number" << answer.uuid;
        return;
    }
    // The answer's own execution keeps it; one built without it belongs to the conference's.
    const int executionId = answer.executionId != 0 ? answer.executionId : conferenceExecutionId();
    m_sentAnswers.sent(send(text, "execution-set-answer"), answer, executionId);
}

void DataChannelMessageParser::sendChangeControlAction(const ControlAction &action)
{
    DataChannelMessage::ChangeControlAction message;
    message.action = action;
    message.participant = m_localParticipant;
    send(message.toJson(), "change-control-action");
}

void DataChannelMessageParser::sendChangeExecution(const QString &executionUuid,
                                                   const ServerCheckListObjectData &object,
                                                   const QString &checkListName)
{
    // Title, guid and geometry are set only when the object has them; the others stay as
    // default-constructed in the message.
    Object target;
    if (object.title)
        target.title = utf8(*object.title);
    if (object.guid)
        target.guid = utf8(*object.guid);
    // An object without geometry leaves the geo display as it is. One whose geometry is not a
    // Point, or has fewer than two coordinates, resets it.
    if (object.geometry) {
        const QVariantList &coordinates = object.geometry->coordinates;
        const bool point = coordinates.size() >= 2 && object.geometry->type == QLatin1String("Point");
        if (point) {
            Geometry geometry;
            geometry.coordinates = std::vector<double>{coordinates.at(0).toDouble(), coordinates.at(1).toDouble()};
            target.geometry = geometry;
            // The peer's last known position is checked again, without waiting for their next
            // participant-info.
            checkGeoStatus(Participant(m_remoteParticipant));
        } else {
            resetGeoDisplay();
        }
    }
    ExecutionAction action;
    action.executionUuid = utf8(executionUuid);
    action.object = target;
    if (!checkListName.isEmpty())
        action.name = utf8(checkListName);
    DataChannelMessage::ChangeExecution message;
    message.action = action;
    message.participant = m_localParticipant;
    send(message.toJson(), "change-execution");
}

void DataChannelMessageParser::sendChangeExecutionState(const ExecutionStateMessage &state)
{
    // Works on a copy, so the caller's state keeps its own participant. A state that does bring
    // one replaces m_localParticipant, and later messages carry it until the local participant is
    // next rebuilt.
    ExecutionStateMessage message = state;
    // A state without a participant of its own is sent as the local participant's.
    if (message.participant.id)
        m_localParticipant = message.participant;
    else
        message.participant = m_localParticipant;
    // A state of no execution has nothing to show: the conference's own is not at hand.
    if (message.state.id == 0) {
        qDebug() << "DataChannelMessageParser: a state of no execution is not sent";
        return;
    }
    const QByteArray text = QJsonDocument::fromVariant(message.toVariantMap()).toJson(QJsonDocument::Compact);
    // Repeats the check made in send, because the older state is forgotten below before the new
    // one is sent; without it, a call outside a conference would drop the pending state and put
    // nothing in its place.
    if (!m_sessionRunning) {
        qDebug() << "DataChannelMessageParser: no conference runs, not sent: change-execution-state";
        return;
    }
    // Only the newest state matters to the peer; an older one still pending is not resent.
    if (!m_pendingStateDigest.isEmpty())
        m_transport->forget(m_pendingStateDigest);
    m_pendingStateDigest = send(text.toStdString(), "change-execution-state");
}

void DataChannelMessageParser::calculateChainSize()
{
    countChains(true);
}

void DataChannelMessageParser::updateAndCalculateChainSize()
{
    countChains(false);
}

// Passing true skips the count when no execution state is held; passing false counts even with id
// 0. The last-checked flag is cleared first, so it stays false on each early return unless the
// hook itself sets it.
void DataChannelMessageParser::countChains(bool onlyWithExecution)
{
    m_isLastChecked = false;
    if (onlyWithExecution && m_executionState.state.id == 0)
        return;
    if (!m_components.countChains)
        return;
    int size = 0;
    int checked = 0;
    // The chain manager reloads its chains' answers before it counts, for both slots.
    if (!m_components.countChains(m_executionState.state.id, &size, &checked, &m_isLastChecked,
                                  m_executionState.state.uuid))
        return;
    emit m_interactor->setChainSize(size);
    emit m_interactor->setCheckedChainSize(checked);
}

// The participant is read first, since the geo check, the announced name and the address of the
// later answer all come from it. A missing name or organization is announced as empty text.
void DataChannelMessageParser::onRequestEnter(const std::string &text)
{
    readParticipantMessage(text);
    checkGeoStatus(Participant(m_remoteParticipant));
    emit m_interactor->changeExecutionState();
    QString organization = QString::fromStdString(m_remoteParticipant.organization.value_or(std::string()));
    emit accessSession(QString::fromStdString(m_remoteParticipant.fio.value_or(std::string())), organization);
}

// Accepts a peer's state in two steps, first by execution and then by size. A state refused by
// either leaves m_executionState and m_conferenceStateReceived as they were, so the last accepted
// state still stands.
void DataChannelMessageParser::onChangeExecutionState(const std::string &text)
{
    const QJsonObject json = readObject(text, "Некорректный JSON...\n", "Документ не обьект");
    const ExecutionStateMessage received = ExecutionStateMessage::fromJson(json);
    // Another task's state, or one of no execution, must neither change its answers nor stand for the
    // conference's state a later complete-execution acts on.
    if (!isConferenceState(received)) {
        qInfo().noquote() << QStringLiteral("DataChannelMessageParser: a state of execution %1 is not the "
                                            "conference's (%2): dropped")
                                 .arg(received.state.id)
                                 .arg(conferenceExecutionId());
        return;
    }
    // Only reads and matches the entries; they are stored further down, once the count has been
    // checked. With 4 rows, a state of 3 entries passes and one of 5 is dropped whole.
    ExecutionStateAnswers::StateAnswers answers = m_stateAnswers.read(received, conferenceExecutionId());
    // Each entry names one answer row: a state holding more than the execution has rows is no state of it,
    // and must not stand for the one a later complete-execution acts on either.
    if (answers.entryCount > answers.rows.size()) {
        qWarning().noquote() << QStringLiteral("DataChannelMessageParser: a state of %1 entries for an execution of "
                                               "%2 rows is dropped")
                                    .arg(answers.entryCount)
                                    .arg(answers.rows.size());
        return;
    }
    // Set before storing and counting, because both use the id held in m_executionState. It may
    // differ from the conference's own when the state was matched by uuid, which is why store is
    // given both ids.
    m_executionState = received;
    m_conferenceStateReceived = true;
    emit m_interactor->changeExecutionState();
    m_stateAnswers.store(std::move(answers), conferenceExecutionId(), m_executionState.state.id);
    calculateChainSize();
}

void DataChannelMessageParser::onCompleteExecution()
{
    // Only the conference's own execution, once the peer has shown a state of it: never a task this
    // inspector was not given, nor one the peer has said nothing about.
    const int own = conferenceExecutionId();
    if (own == 0 || !m_conferenceStateReceived || m_executionState.state.id != own) {
        qInfo().noquote() << QStringLiteral("DataChannelMessageParser: complete-execution without a state of the "
                                            "conference's execution (%1) is ignored")
                                 .arg(own);
        return;
    }
    m_interactor->onExecutionCompleted(own);
    // The completed message goes only to the log request; it is not sent to the peer over the
    // channel.
    m_interactor->sendVcsLogRequest(QString::fromStdString(CompletedMessage().toJson()));
}

// Both sides keep the far participant, but only the inspector's side judges that position; the
// control person's verdict comes from their own position in sendParticipantInfo.
void DataChannelMessageParser::onParticipantInfo(const std::string &text)
{
    readParticipantMessage(text);
    if (!m_isControlPerson)
        checkGeoStatus(Participant(m_remoteParticipant));
}

void DataChannelMessageParser::onLeave(const std::string &text)
{
    // Only a real "leave" is answered: the plain answer itself would otherwise be answered back for ever.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isObject() || document.object().value(QLatin1String("type")).toString() != QLatin1String("leave"))
        return;
    // Goes straight to the transport, so it is sent even when send would refuse it for want of a
    // running conference, and no log request is made. Being no JSON, it has no type and dispatch
    // on the other side ignores it.
    m_transport->sendMessage(LeaveWord);
}

// The results come back through the callbacks given in the constructor: an answer to send, a
// failed write to report, stored answers to show and chains to count again.
void DataChannelMessageParser::onExecutionSetAnswer(const std::string &text)
{
    m_receivedAnswers.apply(text);
}

bool DataChannelMessageParser::applyStoredAnswers(const QList<ComponentIdItem> &written,
                                                  const QList<AnsweredComponentData> &before)
{
    // The hook's own result is passed back to the helper that stored the answers; without a hook
    // the result is false.
    if (m_components.showStoredAnswers)
        return m_components.showStoredAnswers(written, before);
    // No list shows the execution: what the answers filter, show or require still follows them before
    // anything is counted or sent.
    m_interactor->followStoredAnswers(written, before);
    return false;
}

void DataChannelMessageParser::reportNotStored()
{
    // The text goes to the hook when one is set and otherwise to the interactor's signal, so the
    // user is told once, not twice.
    const QString text = tr("Ответ из конференции не сохранён: не удалось записать данные на устройство. "
                            "Проверьте свободное место.");
    if (m_components.showError)
        m_components.showError(text);
    else
        emit m_interactor->messageProviderSignal(text);
}

void DataChannelMessageParser::checkGeoStatus(const Participant &participant)
{
    m_geoStatus.check(participant);
}

void DataChannelMessageParser::checkDistance(bool mocked, bool hasPosition, double latitude, double longitude,
                                             double accuracy)
{
    m_geoStatus.checkDistance(mocked, hasPosition, latitude, longitude, accuracy);
}

void DataChannelMessageParser::resetGeoDisplay()
{
    m_geoStatus.reset();
}

void DataChannelMessageParser::onChangeControlAction(const std::string &text)
{
    std::string error;
    // A failure is reported through the error text, which has to be checked before message is
    // dereferenced.
    const auto message = DataChannelMessage::ChangeControlAction::fromJson(text, error);
    if (!error.empty()) {
        qDebug().noquote() << QString::fromStdString(error);
        return;
    }
    // Both parts are optional in the message and are dereferenced below, so an action lacking
    // either one stops here.
    if (!message->action || !message->action->vaskId || !message->action->code) {
        qDebug() << "DataChannelMessageParser: a control action without vask_id or code is ignored";
        return;
    }
    emit m_interactor->changeControlAction(QString::fromStdString(*message->action->vaskId),
                                           QString::fromStdString(*message->action->code));
}

void DataChannelMessageParser::onChangeExecution(const std::string &text)
{
    const QJsonObject json = readObject(text, "Не удалось разобрать приходящее сообщение",
                                        "Не удалось разобрать приходящее сообщение");
    const QJsonObject action = json.value(QLatin1String("action")).toObject();
    const QJsonObject object = action.value(QLatin1String("object")).toObject();
    const QJsonArray coordinates =
        object.value(QLatin1String("geometry")).toObject().value(QLatin1String("coordinates")).toArray();
    // Without an object neither the guid nor the location is announced, but the check list signal
    // after this block is still emitted.
    if (!object.isEmpty()) {
        emit m_interactor->changeControlObject(object.value(QLatin1String("guid")).toString());
        // One coordinate or none gives no point to show, so the display is reset; a pair is passed
        // on in the order received.
        if (coordinates.size() < 2)
            resetGeoDisplay();
        else
            emit m_interactor->updateItemLocation({coordinates.at(0).toDouble(), coordinates.at(1).toDouble()});
    }
    emit m_interactor->changeControlCheckList(action.value(QLatin1String("execution_uuid")).toString());
}

// The reply is a participant-info, which counts as a sign of life in the asking side's dispatch.
// This is how resumeAfterRestart learns that an awaited control person is still there.
void DataChannelMessageParser::onRequestParticipantLocation(const std::string &text)
{
    qInfo().noquote() << "onRequestParticipantLocation" << messageTextForLog(QByteArray::fromStdString(text));
    sendParticipantInfo(currentPosition());
}
