#include "interactors/conference/DataChannelMessageParser.h"

#include "api/activities/ServerCheckListObjectData.h"
#include "common/utils/NumberUtils.h"
#include "engine/answers/choice/SingleChoiceValue.h"
#include "device/position/GeoManager.h"
#include "interactors/conference/AnswerPrecedence.h"
#include "interactors/conference/ChannelDetector.h"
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
#include <QGeoCoordinate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QHash>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace DataChannelMessage;

namespace {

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

// Farther than this from the inspected object a position is shown yellow.
constexpr double NearObjectMetres = 500.0;

const QString ControlPersonRole = QStringLiteral("control_person");
const QString ConstantFill = QStringLiteral("constant");
const QString NoColor = QStringLiteral("#FFFFFF");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Qt's reader with the parser's logs; never fails.
QJsonObject readObject(const std::string &text, const char *notJsonLog, const char *notObjectLog)
{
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

ComponentIdItem answerKey(const AnsweredComponentData &row)
{
    return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId,
                           row.sExecutionId);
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
    const auto none = [](const std::string &) {};
    m_handlers = {
        {RequestEnter, [this](const std::string &text) { onRequestEnter(text); }},
        {ServicePing, [this](const std::string &) { m_detector->onServicePing(); }},
        {AllowEnter,
         [this](const std::string &) {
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
    m_transport = std::make_unique<ChannelTransport>(
        [this](const QByteArray &frame) { sendFrame(frame); }, [this](const std::string &text) { dispatch(text); },
        channel);
}

DataChannelMessageParser::~DataChannelMessageParser() = default;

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

void DataChannelMessageParser::setExecutionState(const ExecutionStateMessage &state)
{
    m_executionState = state;
    // Another execution became the conference's: what the peer said of the last one counts no more.
    if (state.state.id != m_publishedExecutionId)
        m_conferenceStateReceived = false;
    m_publishedExecutionId = state.state.id;
    m_publishedExecutionUuid = state.state.id != 0 ? state.state.uuid : QString();
}

int DataChannelMessageParser::conferenceExecutionId() const
{
    if (m_publishedExecutionId != 0)
        return m_publishedExecutionId;
    return m_interactor->conferenceExecutionId().value_or(0);
}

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

void DataChannelMessageParser::clearTransport()
{
    m_transport->clear();
    m_pendingStateDigest.clear();
    m_pendingEntryDigest.clear();
}

void DataChannelMessageParser::startConference()
{
    clearTransport();
    m_sentAnswers.clear();
    // Stamps come from the other side's clock, which may be another phone's next time; the entity values
    // may have changed since.
    m_appliedAnswerStamps.clear();
    m_entityValues.clear();
    // The last conference's execution may be another task's, or another user's: it is never this one's peer's.
    m_executionState = ExecutionStateMessage();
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
    return document.object().value(QLatin1String("type")).toString().toStdString();
}

void DataChannelMessageParser::dispatch(const std::string &text)
{
    const std::string word = typeWordOf(text);
    const auto handler = m_handlers.find(word);
    if (handler == m_handlers.end()) {
        qInfo().noquote() << "DataChannelMessageParser: a message of an unknown kind is ignored:"
                          << (word.empty() ? QStringLiteral("(none)") : QString::fromStdString(word));
        return;
    }
    try {
        handler->second(text);
    } catch (const std::exception &error) {
        qWarning() << "DataChannelMessageParser::dispatch:" << error.what();
    }
}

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
    return m_geoManager ? m_geoManager->geoStamp() : GeoStamp();
}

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
    fix.timestamp = static_cast<std::int64_t>(properties.value(QLatin1String("timestamp")).toDouble());
    place.properties = fix;
    remote.location = place;

    DeviceInfo device;
    device.isJailBroken = deviceInfo.value(QLatin1String("isJailBroken")).toBool();
    device.batteryState = utf8(deviceInfo.value(QLatin1String("batteryState")).toString());
    device.isLocationEnabled = deviceInfo.value(QLatin1String("isLocationEnabled")).toBool();
    remote.deviceInfo = device;

    m_remoteParticipant = remote;
    m_peerId = utf8(json.value(QLatin1String("from")).toString());
}

void DataChannelMessageParser::initializeLocalParticipant(GeoStamp geoStamp)
{
    Participant local;
    const auto fuzzyEqual = [](double a, double b) {
        return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
    };
    const bool usable = std::abs(geoStamp.longitude) > 1e-12 && std::abs(geoStamp.latitude) > 1e-12
        && !fuzzyEqual(geoStamp.longitude, PlaceholderLongitude) && !fuzzyEqual(geoStamp.latitude, PlaceholderLatitude);
    // A position that is not actual (an earlier day's) would place the user where they are not.
    const bool actual = m_geoManager && m_geoManager->isActual();
    if (usable && actual) {
        Location place;
        Geometry point;
        point.coordinates = std::vector<double>{geoStamp.longitude, geoStamp.latitude};
        place.geometry = point;
        PropertiesFloat fix;
        fix.accuracy = std::isnan(geoStamp.horizontalAccuracy) ? 0.0 : geoStamp.horizontalAccuracy;
        fix.mocked = false;
        fix.speed = std::isnan(geoStamp.groundSpeed) ? 0.0 : std::trunc(geoStamp.groundSpeed);
        fix.timestamp = geoStamp.gpsTimestamp.toMSecsSinceEpoch();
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
    if (m_interactor->organizationName(organization))
        local.organization = utf8(organization);
    m_localParticipant = local;
}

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
    for (const AnsweredComponentData &answer : m_sentAnswers.takeHeld())
        sendExecutionSetAnswer(answer);
    // The restart dropped the state sent to a control person who is still admitted: the first opening of a
    // conference has none admitted yet.
    if (m_interactor->isInspectorAccount() && m_interactor->inspectorAllowedToEnter()
        && m_executionState.state.id != 0)
        sendChangeExecutionState(m_executionState);
}

void DataChannelMessageParser::onSessionStopping()
{
    if (m_isControlPerson && m_detector->isConnected())
        sendParticipantInfo(currentPosition());
    m_sentAnswers.hold([this](const QByteArray &digest) { return m_transport->isPending(digest); });
    clearTransport();
}

void DataChannelMessageParser::disconnectPositionUpdates()
{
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

void DataChannelMessageParser::sendEntryAnswer(const std::string &text, const char *what)
{
    // Only the last answer to a request to enter holds: an earlier one still pending is not resent after it.
    if (!m_pendingEntryDigest.isEmpty())
        m_transport->forget(m_pendingEntryDigest);
    m_pendingEntryDigest = send(text, what);
}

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
    // No chosen value is a cleared answer, which the peer clears too.
    const std::string text = SentAnswers::messageText(answer, m_localParticipant);
    if (text.empty()) {
        qWarning() << "DataChannelMessageParser::sendExecutionSetAnswer: the chosen value is no number" << answer.uuid;
        return;
    }
    m_sentAnswers.sent(send(text, "execution-set-answer"), answer);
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
        const bool point = coordinates.size() >= 2 && object.geometry->type == QLatin1String("Point");
        if (point) {
            Geometry geometry;
            geometry.coordinates = std::vector<double>{coordinates.at(0).toDouble(), coordinates.at(1).toDouble()};
            target.geometry = geometry;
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

void DataChannelMessageParser::onRequestEnter(const std::string &text)
{
    readParticipantMessage(text);
    checkGeoStatus(Participant(m_remoteParticipant));
    emit m_interactor->changeExecutionState();
    QString organization = QString::fromStdString(m_remoteParticipant.organization.value_or(std::string()));
    emit accessSession(QString::fromStdString(m_remoteParticipant.fio.value_or(std::string())), organization);
}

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
    StateAnswers answers = stateAnswersOf(received);
    // Each entry names one answer row: a state holding more than the execution has rows is no state of it,
    // and must not stand for the one a later complete-execution acts on either.
    if (answers.entryCount > answers.rows.size()) {
        qWarning().noquote() << QStringLiteral("DataChannelMessageParser: a state of %1 entries for an execution of "
                                               "%2 rows is dropped")
                                    .arg(answers.entryCount)
                                    .arg(answers.rows.size());
        return;
    }
    m_executionState = received;
    m_conferenceStateReceived = true;
    emit m_interactor->changeExecutionState();
    storeStateAnswers(std::move(answers));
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
    m_interactor->sendVcsLogRequest(QString::fromStdString(CompletedMessage().toJson()));
}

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
    m_transport->sendMessage(LeaveWord);
}

void DataChannelMessageParser::onExecutionSetAnswer(const std::string &text)
{
    qInfo() << "onExecutionSetAnswer";
    std::string error;
    const auto message = ExecutionSetAnswer::fromJson(text, error);
    if (!error.empty()) {
        qInfo().noquote() << QStringLiteral("error: ") + QString::fromStdString(error);
        return;
    }
    const QJsonObject raw = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    // "answer": null is an answer cleared on the far side; one without "answer" has nothing to set.
    const bool cleared = message->action && !message->action->answer
        && raw.value(QLatin1String("action")).toObject().value(QLatin1String("answer")).isNull();
    if (!message->action || (!message->action->answer && !cleared))
        return;
    const Action &action = *message->action;
    if (!action.uuid || !action.endTime) {
        qDebug() << "DataChannelMessageParser: an answer without uuid or end_time is ignored";
        return;
    }
    const QByteArray uuid = QByteArray::fromStdString(*action.uuid);
    const boost::optional<AnsweredComponentData> own = m_storage->getAnsweredComponentByUuid(QString::fromUtf8(uuid));
    if (!own) {
        qDebug().noquote() << "DataChannelMessageParser: an answer of no stored component is ignored"
                           << QString::fromUtf8(uuid);
        return;
    }
    if (own->executionId != conferenceExecutionId()) {
        qInfo().noquote() << "DataChannelMessageParser: an answer of another execution than the conference's is dropped:"
                          << QString::fromUtf8(uuid) << own->executionId;
        return;
    }
    // A chosen value is an answer only of a component whose answer is chosen values.
    static const QSet<int> choiceKinds{ComponentType::ListSingleChoice, ComponentType::ListMultipleChoice,
                                       ComponentType::SingleChoicePhoto, ComponentType::MultiChoicePhoto};
    if (!choiceKinds.contains(own->componentType.value())) {
        qWarning().noquote() << "DataChannelMessageParser: an answer for a component that is no choice is dropped:"
                             << QString::fromUtf8(uuid);
        return;
    }
    // The checks of a choice made here: a value the component does not offer is another component's.
    const QVector<qint64> offered = offeredIds(own->executionId, own->id);
    const SingleChoiceValue value =
        cleared ? SingleChoiceValue::read(QJsonValue(QJsonValue::Null), offered) : SingleChoiceValue::of(*action.answer, offered);
    if (value.isRefused()) {
        qWarning().noquote() << "DataChannelMessageParser: the answer is dropped," << value.reason() << ":"
                             << QString::fromUtf8(uuid) << action.answer.value_or(0);
        return;
    }
    const QVector<QVariant> received = cleared ? QVector<QVariant>() : QVector<QVariant>{value.value()};
    // An edit made here after the one received wins, whatever the order the frames came in; in the same second
    // the inspector's.
    const bool inspector = m_interactor->isInspectorAccount();
    if (AnswerPrecedence::ownStands(own->endTime, *action.endTime, inspector)) {
        qDebug().noquote() << "DataChannelMessageParser: an answer not newer than the stored one is dropped:"
                           << QString::fromUtf8(uuid) << *action.endTime << own->endTime;
        // The control person's phone shows its own value until it hears which one stands.
        const bool fromControlPerson = message->participant && message->participant->type
            && QString::fromStdString(*message->participant->type) == ControlPersonRole;
        if (fromControlPerson && AnswerPrecedence::isTieKeptByInspector(own->endTime, *action.endTime, inspector)
            && !AnswerPrecedence::sameChoice(own->listAnswer, received))
            sendExecutionSetAnswer(*own);
        return;
    }
    const qint64 stamp = static_cast<qint64>(raw.value(QLatin1String("t")).toDouble());
    if (!isNewestAnswer(*action.uuid, stamp)) {
        qDebug().noquote() << "DataChannelMessageParser: an answer older than the one applied is dropped:"
                           << QString::fromStdString(*action.uuid) << stamp;
        return;
    }
    AnsweredComponentData emptied = *own;
    emptied.listAnswer.clear();
    emptied.endTime = *action.endTime;
    const bool written = cleared ? m_storage->saveAnsweredComponents({emptied})
                                 : m_storage->updateListAnswerByUuid(value.value(), *action.endTime, uuid);
    if (!written) {
        // Not applied: the same answer sent again is taken then.
        qWarning().noquote() << "DataChannelMessageParser: the answer" << QString::fromUtf8(uuid) << "was not stored";
        reportNotStored();
        return;
    }
    if (stamp > 0)
        m_appliedAnswerStamps[*action.uuid] = stamp;
    const boost::optional<AnsweredComponentData> stored = m_storage->getAnsweredComponentByUuid(QString::fromUtf8(uuid));
    if (!stored)
        return;
    if (!cleared)
        notifyAnswer(*stored, *action.answer);
    if (!applyStoredAnswers({answerKey(*stored)}, {*own}))
        updateAndCalculateChainSize();
}

bool DataChannelMessageParser::applyStoredAnswers(const QList<ComponentIdItem> &written,
                                                  const QList<AnsweredComponentData> &before)
{
    if (m_components.showStoredAnswers)
        return m_components.showStoredAnswers(written, before);
    // No list shows the execution: what the answers filter, show or require still follows them before
    // anything is counted or sent.
    m_interactor->followStoredAnswers(written, before);
    return false;
}

bool DataChannelMessageParser::isNewestAnswer(const std::string &uuid, qint64 stamp) const
{
    // An unstamped answer cannot be ordered: it is applied as it comes.
    if (stamp <= 0)
        return true;
    const auto applied = m_appliedAnswerStamps.find(uuid);
    return applied == m_appliedAnswerStamps.end() || stamp > applied->second;
}

QVector<qint64> DataChannelMessageParser::offeredIds(int executionId, int componentId)
{
    QVector<qint64> ids;
    for (const VaskEntityValueData &value : entityValuesOf(executionId, componentId)) {
        bool isNumber = false;
        const qint64 id = value.id.toLongLong(&isNumber);
        if (isNumber)
            ids.append(id);
    }
    return ids;
}

void DataChannelMessageParser::reportNotStored()
{
    const QString text = tr("Ответ из конференции не сохранён: не удалось записать данные на устройство. "
                            "Проверьте свободное место.");
    if (m_components.showError)
        m_components.showError(text);
    else
        emit m_interactor->messageProviderSignal(text);
}

void DataChannelMessageParser::notifyAnswer(const AnsweredComponentData &stored, std::int64_t answer)
{
    int position = 0;
    if (!m_storage->getNotificationLabelPosition(position, stored.executionId, stored.chainId, stored.id))
        return;
    const QString title = notificationTitle(stored, position);
    for (const VaskEntityValueData &value : entityValuesOf(stored.executionId, stored.id)) {
        if (value.id.toLongLong() != answer)
            continue;
        emit m_interactor->notificationSetAnswer(title, value.name, answerColor(stored, answer), position);
    }
}

QString DataChannelMessageParser::notificationTitle(const AnsweredComponentData &stored, int labelPosition) const
{
    const QList<NotificationLabelData> labels =
        m_storage->getNotificationLabels(stored.executionId, stored.chainId, labelPosition);
    if (labels.isEmpty())
        return stored.stringAnswer;
    NotificationLabelData label = labels.first();
    const auto labelText = [](const NotificationLabelData &filled) {
        return filled.prefix.isEmpty() ? QStringLiteral("%1%2").arg(filled.fillValue, filled.postfix)
                                       : QStringLiteral("%1%2%3").arg(filled.prefix, filled.fillValue, filled.postfix);
    };
    if (label.questionComponentId < 1) {
        if (label.fillType == ConstantFill && !label.fillValue.isEmpty())
            return labelText(label);
        return stored.stringAnswer;
    }
    QString answer;
    if (!m_storage->getStringAnswer(answer, stored.executionId, stored.chainId, stored.answeredPosition,
                                    stored.questionId, label.questionComponentId))
        return QString();
    label.fillValue = answer;
    return labelText(label);
}

const QList<VaskEntityValueData> &DataChannelMessageParser::entityValuesOf(int executionId, int componentId)
{
    const std::pair<int, int> key(executionId, componentId);
    auto cached = m_entityValues.find(key);
    if (cached == m_entityValues.end()) {
        const QMultiMap<int, VaskEntityValueData> stored =
            m_storage->getEntityValuesForComponents(executionId, {componentId});
        QList<VaskEntityValueData> values;
        // The map gives a key's values newest first; the notifications follow the stored order.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            values.prepend(it.value());
        // None stored yet: asked again next time rather than remembered as none.
        if (values.isEmpty()) {
            static const QList<VaskEntityValueData> none;
            return none;
        }
        cached = m_entityValues.emplace(key, values).first;
    }
    return cached->second;
}

void DataChannelMessageParser::cacheEntityValues(int executionId, const QList<int> &componentIds)
{
    QSet<int> missing;
    for (int componentId : componentIds) {
        if (m_entityValues.find({executionId, componentId}) == m_entityValues.end())
            missing.insert(componentId);
    }
    if (missing.isEmpty())
        return;
    const QMultiMap<int, VaskEntityValueData> stored =
        m_storage->getEntityValuesForComponents(executionId, missing.values());
    // The map gives a key's values newest first; the notifications follow the stored order.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_entityValues[{executionId, it.key()}].prepend(it.value());
}

QString DataChannelMessageParser::answerColor(const AnsweredComponentData &stored, std::int64_t answer) const
{
    const QList<ComponentParamsData> params = m_storage->getComponentParams(stored.executionId, stored.id);
    if (params.isEmpty() || !params.first().colorSettings || params.first().colorSettings->isEmpty())
        return NoColor;
    m_interactor->updateAnswerState(stored.chainId, stored.answeredPosition, stored.executionId);
    QMap<int, QString> colors;
    if (!m_interactor->collectAnswers(*params.first().colorSettings, {QVariant::fromValue<qint64>(answer)}, colors))
        return NoColor;
    const QString color = colors.value(static_cast<int>(answer));
    return color.isEmpty() ? NoColor : color;
}

DataChannelMessageParser::StateAnswers DataChannelMessageParser::stateAnswersOf(const ExecutionStateMessage &state) const
{
    StateAnswers answers;
    const QVector<ServerSelectedChainData> &selected = state.state.selectedChains;
    if (selected.isEmpty() || selected.first().questions.isEmpty()
        || selected.first().questions.first().components.isEmpty())
        return answers;
    const QJsonValue holder = selected.first().questions.first().components.last().rawAnswer;
    const int own = conferenceExecutionId();
    if (!holder.isObject() || own == 0)
        return answers;
    answers.chains = questionChainsFromJson(holder.toObject());
    // The execution's rows are read once and looked up in memory: a state costs in its size, not its size
    // times the execution's.
    answers.rows = m_storage->getExecutionAnswers(own).components;
    for (const ServerSelectedChainData &chain : qAsConst(answers.chains)) {
        for (const ServerSelectedQuestionData &question : chain.questions)
            answers.entryCount += question.components.size();
    }
    return answers;
}

void DataChannelMessageParser::storeStateAnswers(StateAnswers answers)
{
    const int own = conferenceExecutionId();
    if (own == 0 || answers.chains.isEmpty())
        return;
    const QVector<ServerSelectedChainData> &chains = answers.chains;
    QList<AnsweredComponentData> &rows = answers.rows;
    QHash<QString, int> byUuid;
    QHash<ComponentIdItem, int> byPlace;
    for (int index = 0; index < rows.size(); ++index) {
        const AnsweredComponentData &row = rows.at(index);
        if (!row.uuid.isEmpty())
            byUuid.insert(row.uuid, index);
        byPlace.insert(ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, own), index);
    }
    const QList<AnsweredComponentData> stored = rows;
    QSet<int> changed;
    QList<int> offeredFor;
    struct Entry
    {
        int row;
        const ServerSelectedComponentData *component;
    };
    std::vector<Entry> entries;
    for (const ServerSelectedChainData &chain : chains) {
        // An entry of another execution is not the conference's to change.
        if (chain.executionId.value_or(0) != 0 && *chain.executionId != own
            && *chain.executionId != m_executionState.state.id) {
            qInfo() << "DataChannelMessageParser: state entries of execution" << *chain.executionId << "are dropped";
            continue;
        }
        for (const ServerSelectedQuestionData &question : chain.questions) {
            for (const ServerSelectedComponentData &component : question.components) {
                if (component.type.toComponentType().value() != ComponentType::ListSingleChoice)
                    continue;
                // The row an entry names: its uuid names it once a state wrote it; the engine's own form of the
                // entries carries none, and the first state finds it by its place.
                int found = component.uuid.isEmpty() ? -1 : byUuid.value(component.uuid, -1);
                if (found < 0)
                    found = byPlace.value(ComponentIdItem(component.id, chain.id, chain.position, question.id, own), -1);
                if (found < 0)
                    continue;
                entries.push_back({found, &component});
                offeredFor.append(rows.at(found).id);
            }
        }
    }
    cacheEntityValues(own, offeredFor);
    for (const Entry &entry : entries) {
        AnsweredComponentData &row = rows[entry.row];
        const ServerSelectedComponentData &component = *entry.component;
        if (row.componentType.value() != ComponentType::ListSingleChoice) {
            qWarning() << "DataChannelMessageParser: a single choice entry for component" << row.id
                       << "of another type is dropped";
            continue;
        }
        // An edit made here after the peer made its state wins, as it does over a received answer.
        if (AnswerPrecedence::ownStands(row.endTime, component.endTime, m_interactor->isInspectorAccount())) {
            qInfo() << "DataChannelMessageParser: a state entry older than the stored answer is dropped:" << row.id
                    << component.endTime << row.endTime;
            continue;
        }
        const SingleChoiceValue value = SingleChoiceValue::read(component.rawAnswer, offeredIds(own, row.id));
        if (value.isRefused()) {
            qWarning().noquote() << "DataChannelMessageParser: a state entry is dropped," << value.reason() << ":"
                                 << row.id << QJsonDocument(QJsonArray{component.rawAnswer}).toJson(QJsonDocument::Compact);
            continue;
        }
        row.listAnswer = value.kind() == SingleChoiceValue::Chosen ? QVector<QVariant>{value.value()} : QVector<QVariant>();
        // An entry without a uuid keeps the row's: the next answer of the peer names the row by it.
        if (!component.uuid.isEmpty())
            row.uuid = component.uuid;
        row.endTime = std::max(row.endTime, component.endTime);
        changed.insert(entry.row);
    }
    QList<AnsweredComponentData> written;
    QList<ComponentIdItem> keys;
    QList<AnsweredComponentData> before;
    for (int index = 0; index < rows.size(); ++index) {
        if (!changed.contains(index))
            continue;
        const AnsweredComponentData &was = stored.at(index);
        const AnsweredComponentData &now = rows.at(index);
        if (now.listAnswer == was.listAnswer && now.uuid == was.uuid && now.endTime == was.endTime)
            continue;
        written.append(now);
        if (now.listAnswer != was.listAnswer) {
            keys.append(answerKey(now));
            before.append(was);
        }
    }
    if (written.isEmpty())
        return;
    if (!m_storage->saveAnsweredComponents(written)) {
        // Nothing of the message was kept: the answers shown stay those storage holds.
        qWarning() << "The answers of the execution-state message were not stored";
        reportNotStored();
        return;
    }
    if (!keys.isEmpty())
        applyStoredAnswers(keys, before);
}

void DataChannelMessageParser::checkGeoStatus(const Participant &participant)
{
    if (!participant.type || QString::fromStdString(*participant.type) != ControlPersonRole)
        return;
    const qint64 id = participant.id.value_or(0);
    if (participant.deviceInfo) {
        const DeviceInfo &device = *participant.deviceInfo;
        const bool jailBroken = device.isJailBroken.value_or(false);
        const bool charging = device.batteryState.value_or(std::string("unknown")) == "charging";
        const bool locationEnabled = device.isLocationEnabled.value_or(true);
        if (jailBroken || charging || !locationEnabled) {
            emit m_interactor->displayRedGeoStatus(true, jailBroken, charging, locationEnabled);
            return;
        }
    }
    if (!participant.location) {
        emit m_interactor->displayYellowGeoStatus(false);
        qInfo().noquote() << QStringLiteral("ВКС | Получена пустая локация (id: %1)").arg(id);
        return;
    }
    const Location &location = *participant.location;
    if (!location.type || *location.type != "Feature") {
        emit m_interactor->displayYellowGeoStatus(false);
        const QString type = location.type && !location.type->empty() ? QString::fromStdString(*location.type)
                                                                      : QStringLiteral("отсутствует");
        qInfo().noquote()
            << QStringLiteral("ВКС | Тип локации отсутствует или не 'Feature'. Тип: %1 (id: %2)").arg(type).arg(id);
        return;
    }
    if (!location.properties || !location.geometry)
        return;
    const PropertiesFloat &properties = *location.properties;
    const bool mocked = properties.mocked.value_or(true);
    const std::vector<double> coordinates = location.geometry->coordinates.value_or(std::vector<double>());
    if (coordinates.size() < 2) {
        checkDistance(mocked, false, 0, 0, 0);
        qInfo().noquote() << QStringLiteral("ВКС | Размер массива координат: %1. Требуется не менее 2. (id: %2)")
                                 .arg(coordinates.size())
                                 .arg(id);
        return;
    }
    const double longitude = coordinates.at(0);
    const double latitude = coordinates.at(1);
    if (latitude == 0 || longitude == 0) {
        checkDistance(mocked, false, 0, 0, 0);
        // One coordinate may be 0 and the other the participant's true one: neither is logged.
        qInfo().noquote() << QStringLiteral("ВКС | Получена нулевая локация (id: %1)").arg(id);
        return;
    }
    const double accuracy = properties.accuracy.value_or(0);
    emit m_interactor->updateGeoLocation(LocationData(-1, static_cast<int>(id), latitude, longitude,
                                                      properties.timestamp.value_or(0),
                                                      static_cast<float>(properties.speed.value_or(0)),
                                                      static_cast<float>(accuracy)));
    checkDistance(mocked, true, latitude, longitude, accuracy);
}

void DataChannelMessageParser::checkDistance(bool mocked, bool hasPosition, double latitude, double longitude,
                                             double accuracy)
{
    if (mocked) {
        emit m_interactor->displayRedGeoStatus(false, false, false, true);
        return;
    }
    if (!hasPosition) {
        emit m_interactor->displayYellowGeoStatus(false);
        return;
    }
    QGeoCoordinate target;
    double targetLatitude = 0;
    double targetLongitude = 0;
    if (m_interactor->executionCoordinate(targetLatitude, targetLongitude))
        target = QGeoCoordinate(targetLatitude, targetLongitude);
    if (!target.isValid()) {
        QGeoCoordinate selected;
        if (m_interactor->selectedObjectCoordinate(selected))
            target = selected;
    }
    if (!target.isValid())
        return;
    const float distance = static_cast<float>(QGeoCoordinate(latitude, longitude).distanceTo(target));
    emit m_interactor->displayDistanceToObject(static_cast<int>(distance));
    emit m_interactor->displayAccuracyRadius(static_cast<float>(accuracy));
    if (distance > NearObjectMetres)
        emit m_interactor->displayYellowGeoStatus(true);
    else
        emit m_interactor->displayGreenGeoStatus();
}

void DataChannelMessageParser::resetGeoDisplay()
{
    emit m_interactor->displayDistanceToObject(-1);
    emit m_interactor->hideGeoStatus();
    emit m_interactor->displayAccuracyRadius(0);
}

void DataChannelMessageParser::onChangeControlAction(const std::string &text)
{
    std::string error;
    const auto message = DataChannelMessage::ChangeControlAction::fromJson(text, error);
    if (!error.empty()) {
        qDebug().noquote() << QString::fromStdString(error);
        return;
    }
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
    if (!object.isEmpty()) {
        emit m_interactor->changeControlObject(object.value(QLatin1String("guid")).toString());
        if (coordinates.size() < 2)
            resetGeoDisplay();
        else
            emit m_interactor->updateItemLocation({coordinates.at(0).toDouble(), coordinates.at(1).toDouble()});
    }
    emit m_interactor->changeControlCheckList(action.value(QLatin1String("execution_uuid")).toString());
}

void DataChannelMessageParser::onRequestParticipantLocation(const std::string &text)
{
    qInfo().noquote() << "onRequestParticipantLocation" << messageTextForLog(QByteArray::fromStdString(text));
    sendParticipantInfo(currentPosition());
}
