/*
 * Turns messages from the conference data channel into signals and calls, and local events into
 * messages. Received bytes pass through the transport, which hands message texts to dispatch; the
 * type word found there picks a handler from m_handlers. On the way out a message is built around
 * m_localParticipant and goes through send, which drops it while no session runs, and the
 * transport's frames leave through sendFrame. The local participant must be initialized before the
 * first message, and a peer's message must be read before an allow or deny answer can be
 * addressed.
 */
#include "vks/parser/DataChannelMessageParser.h"

#include "api/activities/ServerCheckListObjectData.h"
#include "device/position/GeoManager.h"
#include "model/content/answers/AnsweredComponentData.h"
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
#include "vks/session/ChannelDetector.h"
#include "vks/session/VKSInteractor.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace DataChannelMessage;

namespace {

// Each word is a value of "type" and a key of m_handlers. A new one needs an entry in both
// typeWords() and m_handlers: without the first it is not recognized, without the second dispatch
// only logs an exception.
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

// A position that is really the map's placeholder, or has a zero coordinate, is no position.
constexpr double PlaceholderLongitude = 37.6155;
constexpr double PlaceholderLatitude = 55.7542;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Qt's reader with the parser's logs; never fails.
QJsonObject readObject(const std::string &text, const char *notJsonLog, const char *notObjectLog)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // Both failures return an empty object, so callers need no check of their own and read default
    // values from it.
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << notJsonLog << QString::fromStdString(text);
        return {};
    }
    if (!document.isObject()) {
        qDebug().noquote() << notObjectLog;
        return {};
    }
    return document.object();
}

} // namespace

DataChannelMessageParser::DataChannelMessageParser(VKSInteractor *interactor, GeoManager *geoManager,
                                                   LocalStorage *storage, ChannelDetector *detector,
                                                   const ChannelSettingsData &channel)
    : m_interactor(interactor)
    , m_geoManager(geoManager)
    , m_detector(detector)
    , m_storage(storage)
{
    // Known words that need no action still get an entry, because at() in dispatch throws for a
    // missing key.
    const auto none = [](const std::string &) {};
    m_handlers = {
        {RequestEnter, [this](const std::string &text) { onRequestEnter(text); }},
        {ServicePing, [this](const std::string &) { m_detector->onServicePing(); }},
        {AllowEnter,
         [this](const std::string &) {
             // Slots connected directly to allowEnter run before the transmission is started.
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
    // Both callbacks hold `this`, so the transport must not outlive the parser; owning it here
    // keeps that rule.
    m_transport = std::make_unique<ChannelTransport>(
        [this](const QByteArray &frame) { sendFrame(frame); }, [this](const std::string &text) { dispatch(text); },
        channel);
}

// Defaulted here, where ChannelTransport is a complete type, which the owning pointer needs in
// order to delete it.
DataChannelMessageParser::~DataChannelMessageParser() = default;

const std::vector<std::string> &DataChannelMessageParser::typeWords()
{
    // "change-execution-state" before "change-execution": the longer word must win the search.
    static const std::vector<std::string> words = {
        RequestEnter,     ServicePing,   AllowEnter,      ChangeExecutionState,        CompleteExecution,
        CompletedExecution, DenyEnter,   ParticipantInfo, LeaveWord,                   ServiceReconnectionRequired,
        ExecutionSetAnswerWord, ChangeControlActionWord, ChangeExecutionWord, RequestParticipantLocationWord,
    };
    return words;
}

// Replaces the state whose id onCompleteExecution reports; nothing is sent. A received
// change-execution-state message overwrites it in the same way.
void DataChannelMessageParser::setExecutionState(const ExecutionStateMessage &state)
{
    m_executionState = state;
}

void DataChannelMessageParser::setActorId(int actorId)
{
    m_transport->setActorId(actorId);
}

void DataChannelMessageParser::clearTransport()
{
    m_transport->clear();
    // The digest names a message handed to the transport before the clearing. If it were kept, the
    // next state message would ask the transport to forget something from the earlier session.
    m_pendingStateDigest.clear();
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

// Finds the type in two steps: the "type" member of a JSON object, then a search for a type word
// anywhere in the text. {"type":"deny-enter"} gives "deny-enter" by the first step. The result is
// empty if neither step finds a word, and dispatch then ignores the text.
std::string DataChannelMessageParser::typeWordOf(const std::string &text) const
{
    const auto &words = typeWords();
    // The declared type decides, so that a name or an answer holding a type word cannot act as that type.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const std::string declared = utf8(document.object().value(QLatin1String("type")).toString());
        if (std::find(words.begin(), words.end(), declared) != words.end())
            return declared;
    }
    // Plain words that are not JSON are recognized here, such as the bare "leave" that onLeave
    // sends back.
    for (const std::string &word : words) {
        if (text.find(word) != std::string::npos)
            return word;
    }
    return {};
}

void DataChannelMessageParser::dispatch(const std::string &text)
{
    const std::string word = typeWordOf(text);
    if (word.empty())
        return;
    // A standard exception from a handler ends here as a warning, so one bad message does not
    // unwind into the transport that called dispatch.
    try {
        m_handlers.at(word)(text);
    } catch (const std::exception &error) {
        qWarning() << "DataChannelMessageParser::dispatch:" << error.what();
    }
}

// Gives the text to the transport and then passes the same text to the interactor's log request.
// Returns the transport's digest, by which sendChangeExecutionState can later withdraw a message,
// or an empty array when no session runs and nothing was sent. `what` serves only the debug line.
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

GeoStamp DataChannelMessageParser::currentPosition() const
{
    // Without a GeoManager the result is a default GeoStamp. initializeLocalParticipant then
    // leaves the location out whatever the stamp holds, since it needs the manager for isActual()
    // too.
    return m_geoManager ? m_geoManager->geoStamp() : GeoStamp();
}

// Replaces the remote participant and the peer id with those of a received message. Nothing here
// stops on a missing key: Qt's conversions give an empty object, an empty text, 0 or false
// instead. The optional fields are therefore filled in every case, so a filled field does not
// prove that the peer sent it.
void DataChannelMessageParser::readParticipantMessage(const std::string &text)
{
    const QJsonObject json = readObject(text, "Не удалось разобрать приходящее сообщение",
                                        "Не удалось разобрать приходящее сообщение");
    const QJsonObject participant = json.value(QLatin1String("participant")).toObject();
    const QJsonObject location = participant.value(QLatin1String("location")).toObject();
    const QJsonObject geometry = location.value(QLatin1String("geometry")).toObject();
    const QJsonArray coordinates = geometry.value(QLatin1String("coordinates")).toArray();
    const QJsonObject properties = location.value(QLatin1String("properties")).toObject();
    const QJsonObject deviceInfo = participant.value(QLatin1String("deviceInfo")).toObject();

    Participant remote;
    remote.id = static_cast<std::int64_t>(participant.value(QLatin1String("id")).toDouble());
    remote.fio = utf8(participant.value(QLatin1String("fio")).toString());
    remote.type = utf8(participant.value(QLatin1String("type")).toString());
    remote.organization = utf8(participant.value(QLatin1String("organization")).toString());

    Location place;
    place.type = utf8(location.value(QLatin1String("type")).toString());
    Geometry shape;
    shape.type = utf8(geometry.value(QLatin1String("type")).toString());
    shape.coordinates = std::vector<double>{coordinates.at(0).toDouble(), coordinates.at(1).toDouble()};
    place.geometry = shape;
    PropertiesFloat fix;
    fix.accuracy = properties.value(QLatin1String("accuracy")).toDouble();
    fix.altitude = properties.value(QLatin1String("altitude")).toDouble();
    fix.heading = properties.value(QLatin1String("heading")).toDouble();
    fix.speed = properties.value(QLatin1String("speed")).toDouble();
    fix.mocked = properties.value(QLatin1String("mocked")).toBool();
    // sendParticipantInfo writes milliseconds here, which are far beyond int, so toInt() would
    // give 0. A double holds whole numbers exactly up to 2^53.
    fix.timestamp = static_cast<std::int64_t>(properties.value(QLatin1String("timestamp")).toDouble());
    place.properties = fix;
    remote.location = place;

    DeviceInfo device;
    device.isJailBroken = deviceInfo.value(QLatin1String("isJailBroken")).toBool();
    device.batteryState = utf8(deviceInfo.value(QLatin1String("batteryState")).toString());
    device.isLocationEnabled = deviceInfo.value(QLatin1String("isLocationEnabled")).toBool();
    remote.deviceInfo = device;

    m_remoteParticipant = remote;
    // Becomes the `to` of the allow and deny answers; each message read here replaces it.
    m_peerId = utf8(json.value(QLatin1String("from")).toString());
}

// Builds the participant anew from the interactor and the given position, then replaces
// m_localParticipant whole. A location from an earlier call therefore does not linger: if this
// position cannot be used, later messages have no "location" key at all.
void DataChannelMessageParser::initializeLocalParticipant(GeoStamp geoStamp)
{
    Participant local;
    // The tolerance is relative: close to 37.6155 two values count as equal when they differ by at
    // most about 3.8e-11. Against 0 only an exact 0 would match, which is why zero coordinates are
    // tested separately with a fixed limit.
    const auto fuzzyEqual = [](double a, double b) {
        return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
    };
    // One bad coordinate is enough to reject the position: longitude 37.6155 with latitude 60 is
    // not usable either. A NaN coordinate is rejected as well, since NaN > 1e-12 is false.
    const bool usable = std::abs(geoStamp.longitude) > 1e-12 && std::abs(geoStamp.latitude) > 1e-12
        && !fuzzyEqual(geoStamp.longitude, PlaceholderLongitude) && !fuzzyEqual(geoStamp.latitude, PlaceholderLatitude);
    // A position that is not actual (an earlier day's) would place the user where they are not.
    const bool actual = m_geoManager && m_geoManager->isActual();
    if (usable && actual) {
        Location place;
        Geometry point;
        // Longitude comes first. The geometry keeps its default type "Point" and the location its
        // default "Feature".
        point.coordinates = std::vector<double>{geoStamp.longitude, geoStamp.latitude};
        place.geometry = point;
        PropertiesFloat fix;
        // writeMember leaves NaN out, so the 0 is what keeps the "accuracy" key in the text; the
        // same holds for the speed.
        fix.accuracy = std::isnan(geoStamp.horizontalAccuracy) ? 0.0 : geoStamp.horizontalAccuracy;
        fix.mocked = false;
        // The fraction is cut, not rounded: a speed of 2.9 goes out as 2.0.
        fix.speed = std::isnan(geoStamp.groundSpeed) ? 0.0 : std::trunc(geoStamp.groundSpeed);
        fix.timestamp = geoStamp.gpsTimestamp.toMSecsSinceEpoch();
        // Heading and altitude go out as fixed zeros, not as readings. altitudeAccuracy stays
        // empty, so its key is absent.
        fix.heading = 0.0;
        fix.altitude = 0.0;
        place.properties = fix;
        local.location = place;
    }
    local.id = static_cast<std::int64_t>(m_interactor->actorId());
    local.fio = utf8(m_interactor->fullName());
    local.type = utf8(m_interactor->accountType());
    local.deviceInfo = DeviceInfo();
    QString organization;
    // When organizationName() returns false the field stays empty, and "organization" is not
    // written.
    if (m_interactor->organizationName(organization))
        local.organization = utf8(organization);
    m_localParticipant = local;
}

void DataChannelMessageParser::onChannelOpened()
{
    // This must come before onSendRequestEnter, which copies m_localParticipant into its message.
    initializeLocalParticipant(currentPosition());
    // Kept in a member because onSessionStopping and disconnectPositionUpdates act only for a
    // control person. For other account types the work here ends with the prepared participant.
    m_isControlPerson = m_interactor->accountType() == QLatin1String("control_person");
    if (!m_isControlPerson)
        return;
    // Unique: a reopened channel must not send each position once more.
    if (m_geoManager)
        connect(m_geoManager, &GeoManager::positionChanged, this, &DataChannelMessageParser::sendParticipantInfo,
                Qt::UniqueConnection);
    onSendRequestEnter();
}

void DataChannelMessageParser::onSessionStopping()
{
    // The last position has to go out while m_sessionRunning is still set, or send() drops it, and
    // before the transport is cleared below.
    if (m_isControlPerson && m_detector->isConnected())
        sendParticipantInfo(currentPosition());
    clearTransport();
}

void DataChannelMessageParser::disconnectPositionUpdates()
{
    // A null signal and slot cut every connection from the GeoManager to this object, not just the
    // one for positionChanged.
    if (m_isControlPerson && m_geoManager)
        disconnect(m_geoManager, nullptr, this, nullptr);
}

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
    // The receiving side stores "from" as its peer id and puts it into `to` of its answer, so this
    // text must identify the sender.
    message.from = utf8(QString::asprintf("%d", m_interactor->actorId()));
    message.fio = utf8(m_interactor->fullName());
    message.participant = m_localParticipant;
    send(message.toJson(), "request-enter");
}

void DataChannelMessageParser::sendAllowEnter()
{
    AllowEnterMessage message;
    // The id comes from the last message that readParticipantMessage took in, so the answer has an
    // address only after a peer's message was read.
    message.to = m_peerId;
    message.participant = m_localParticipant;
    send(message.toJson(), "allow-enter");
}

void DataChannelMessageParser::sendDenyEnter()
{
    DenyEnterMessage message;
    message.to = m_peerId;
    message.participant = m_localParticipant;
    send(message.toJson(), "deny-enter");
}

// Runs as the slot of GeoManager::positionChanged, as the answer to a location request and once
// more when the session stops. The refreshed participant is kept, so later messages of other types
// carry this position too.
void DataChannelMessageParser::sendParticipantInfo(GeoStamp geoStamp)
{
    initializeLocalParticipant(geoStamp);
    ParticipiantInfoMessage message;
    message.participant = m_localParticipant;
    const std::string text = message.toJson();
    qInfo().noquote() << "sendParticipantInfo" << QString::fromStdString(text);
    send(text, "participant-info");
}

void DataChannelMessageParser::sendRequestParticipantLocation()
{
    RequestParticipantLocation message;
    // Local time to the second, with no zone offset in the text.
    message.t = utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    message.participant = m_localParticipant;
    send(message.toJson(), "request-participant-location");
}

void DataChannelMessageParser::sendCompleteExecution()
{
    CompleteMessage message;
    message.participant = m_localParticipant;
    send(message.toJson(), "complete-execution");
}

void DataChannelMessageParser::sendExecutionSetAnswer(const AnsweredComponentData &answer)
{
    bool isNumber = false;
    // Only the first entry of the list is sent. The flag decides, not the value: "0" is a valid
    // answer and goes out as 0, while an empty list leaves the flag false and a text such as "abc"
    // sets it false, and both end in the warning.
    const qint64 value = answer.listAnswer.isEmpty() ? 0 : answer.listAnswer.first().toLongLong(&isNumber);
    if (!isNumber) {
        // An answer without a chosen value has nothing the peer could set.
        qWarning() << "DataChannelMessageParser::sendExecutionSetAnswer: no chosen value in the answer"
                   << answer.uuid;
        return;
    }
    Action action;
    action.title = utf8(answer.stringAnswer);
    action.answer = value;
    action.uuid = utf8(answer.uuid);
    action.endTime = answer.endTime;
    ExecutionSetAnswer message;
    message.action = action;
    message.participant = m_localParticipant;
    send(message.toJson(), "execution-set-answer");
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
    Object target;
    if (object.title)
        target.title = utf8(*object.title);
    if (object.guid)
        target.guid = utf8(*object.guid);
    if (object.geometry) {
        const QVariantList &coordinates = object.geometry->coordinates;
        // The size test protects at(1), which must not be called beyond the end of a QVariantList.
        // Any other shape than a point is sent without geometry, because the two numbers read
        // below would not describe it.
        const bool point = coordinates.size() >= 2 && object.geometry->type == QLatin1String("Point");
        if (point) {
            Geometry geometry;
            geometry.coordinates = std::vector<double>{coordinates.at(0).toDouble(), coordinates.at(1).toDouble()};
            target.geometry = geometry;
        }
    }
    ExecutionAction action;
    action.executionUuid = utf8(executionUuid);
    // Set even if none of its fields was filled, in which case the peer gets "object": {}.
    // onChangeExecution skips such an empty object but still takes over the execution's uuid.
    action.object = target;
    // An empty name would be written as "name": ""; an empty optional leaves the key out.
    if (!checkListName.isEmpty())
        action.name = utf8(checkListName);
    DataChannelMessage::ChangeExecution message;
    message.action = action;
    message.participant = m_localParticipant;
    send(message.toJson(), "change-execution");
}

// Sends the state and withdraws the previous one if that is still pending. A state whose
// participant has an id also replaces m_localParticipant, even while no session runs, so the
// messages that follow carry that participant.
void DataChannelMessageParser::sendChangeExecutionState(const ExecutionStateMessage &state)
{
    ExecutionStateMessage message = state;
    // A state without a participant of its own is sent as the local participant's.
    if (message.participant.id)
        m_localParticipant = message.participant;
    else
        message.participant = m_localParticipant;
    const QByteArray text = QJsonDocument::fromVariant(message.toVariantMap()).toJson(QJsonDocument::Compact);
    // send() makes the same test, but too late for this method: the pending state would already be
    // forgotten and its digest replaced by an empty one, with no new message in its place.
    if (!m_sessionRunning) {
        qDebug() << "DataChannelMessageParser: no conference runs, not sent: change-execution-state";
        return;
    }
    // Only the newest state matters to the peer; an older one still pending is not resent.
    if (!m_pendingStateDigest.isEmpty())
        m_transport->forget(m_pendingStateDigest);
    // Remembered so that the next call can withdraw this message.
    m_pendingStateDigest = send(text.toStdString(), "change-execution-state");
}

void DataChannelMessageParser::calculateChainSize()
{
    m_isLastChecked = false;
}

void DataChannelMessageParser::updateAndCalculateChainSize()
{
    m_isLastChecked = false;
}

void DataChannelMessageParser::onRequestEnter(const std::string &text)
{
    // The participant is read first because accessSession below passes on the name and
    // organization stored by it.
    readParticipantMessage(text);
    emit m_interactor->changeExecutionState();
    QString organization = QString::fromStdString(m_remoteParticipant.organization.value_or(std::string()));
    emit accessSession(QString::fromStdString(m_remoteParticipant.fio.value_or(std::string())), organization);
}

void DataChannelMessageParser::onChangeExecutionState(const std::string &text)
{
    const QJsonObject json = readObject(text, "Некорректный JSON...\n", "Документ не обьект");
    // Stored before the signal, so that a directly connected slot that leads back to this parser
    // already works with the new state.
    m_executionState = ExecutionStateMessage::fromJson(json);
    emit m_interactor->changeExecutionState();
    calculateChainSize();
}

void DataChannelMessageParser::onCompleteExecution()
{
    // The message's own content is not used. The id comes from the last state received or set, and
    // is 0 if there has been none.
    m_interactor->onExecutionCompleted(m_executionState.state.id);
    // The completed message goes to the interactor's log request only; it does not pass through
    // send(), so the peer does not get it.
    m_interactor->sendVcsLogRequest(QString::fromStdString(CompletedMessage().toJson()));
}

void DataChannelMessageParser::onParticipantInfo(const std::string &text)
{
    readParticipantMessage(text);
}

void DataChannelMessageParser::onLeave(const std::string &text)
{
    // Only a real "leave" is answered: the plain answer itself would otherwise be answered back for ever.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isObject() || document.object().value(QLatin1String("type")).toString() != QLatin1String("leave"))
        return;
    // The answer is the bare word, not JSON. A peer running this same code recognizes it by the
    // text search in typeWordOf, then returns above because it is no object, and the exchange ends
    // there. The direct call goes past send(), so the answer is neither logged nor held back when
    // no session runs.
    m_transport->sendMessage(LeaveWord);
}

void DataChannelMessageParser::onExecutionSetAnswer(const std::string &)
{
    qInfo() << "onExecutionSetAnswer";
}

void DataChannelMessageParser::onChangeControlAction(const std::string &text)
{
    std::string error;
    const auto message = DataChannelMessage::ChangeControlAction::fromJson(text, error);
    // The result must not be dereferenced before this test, since a failed reading is reported
    // through `error`.
    if (!error.empty()) {
        qDebug().noquote() << QString::fromStdString(error);
        return;
    }
    // Each field is optional, and dereferencing an empty one is undefined. The tests run from the
    // outside in, so the inner ones are reached only when the action exists.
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
    // The object is announced before its location, and the check list comes last. Without an
    // object the first two are skipped, but the check list signal is still emitted, with an empty
    // text if "execution_uuid" is missing.
    if (!object.isEmpty()) {
        emit m_interactor->changeControlObject(object.value(QLatin1String("guid")).toString());
        // With fewer than two numbers the missing ones would be read as 0 and move the item to a
        // false place. The pair is passed on in the order received, longitude first when it comes
        // from sendChangeExecution.
        if (coordinates.size() >= 2)
            emit m_interactor->updateItemLocation({coordinates.at(0).toDouble(), coordinates.at(1).toDouble()});
    }
    emit m_interactor->changeControlCheckList(action.value(QLatin1String("execution_uuid")).toString());
}

void DataChannelMessageParser::onRequestParticipantLocation(const std::string &text)
{
    qInfo().noquote() << "onRequestParticipantLocation" << QString::fromStdString(text);
    // The request's content is only logged; the answer is the same participant-info message that a
    // position change sends, with the position taken now.
    sendParticipantInfo(currentPosition());
}
