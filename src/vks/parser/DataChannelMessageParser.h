#pragma once

#include "model/common/GeoStamp.h"
#include "vks/channel/ChannelSettingsData.h"
#include "vks/messages/parts/ControlAction.h"
#include "vks/messages/parts/Participant.h"
#include "vks/messages/state/ExecutionStateMessage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ChannelDetector;
class ChannelTransport;
class GeoManager;
class LocalStorage;
class VKSInteractor;
struct AnsweredComponentData;
struct ServerCheckListObjectData;

/**
 * The message layer of the conference data channel: recognises and handles each received text,
 * builds and sends every outgoing message, and keeps the local and the far participant and the
 * execution state of the conference.
 */
class DataChannelMessageParser : public QObject
{
    Q_OBJECT

public:
    DataChannelMessageParser(VKSInteractor *interactor, GeoManager *geoManager, LocalStorage *storage,
                             ChannelDetector *detector, const ChannelSettingsData &channel = ChannelSettingsData());
    ~DataChannelMessageParser() override;

    /** The type words in the order in which a text is searched for them. */
    static const std::vector<std::string> &typeWords();

    void setExecutionState(const ExecutionStateMessage &state);
    ExecutionStateMessage *executionState() { return &m_executionState; }
    bool hasNoSelectedChains() const { return m_executionState.state.selectedChains.isEmpty(); }
    bool isLastChecked() const { return m_isLastChecked; }
    void setActorId(int actorId);

    /**
     * Whether a conference runs. Outside one nothing is sent, so that nothing stays pending for the
     * next conference's peer.
     */
    void setSessionRunning(bool running) { m_sessionRunning = running; }
    bool isSessionRunning() const { return m_sessionRunning; }
    /** Forgets every message still waiting for its acknowledgement. */
    void clearTransport();
    int pendingCount() const;

    void onDataChannelBytes(const QByteArray &block);
    void sendFrame(const QByteArray &frame);
    void dispatch(const std::string &text);

    void onChannelOpened();
    void onSessionStopping();
    void disconnectPositionUpdates();

    void sendAllowEnter();
    void sendDenyEnter();
    void sendCompleteExecution();
    void sendExecutionSetAnswer(const AnsweredComponentData &answer);
    void sendChangeControlAction(const DataChannelMessage::ControlAction &action);
    void sendChangeExecution(const QString &executionUuid, const ServerCheckListObjectData &object,
                             const QString &checkListName);
    void sendChangeExecutionState(const ExecutionStateMessage &state);

    const DataChannelMessage::Participant &localParticipant() const { return m_localParticipant; }
    const DataChannelMessage::Participant &remoteParticipant() const { return m_remoteParticipant; }
    const std::string &peerId() const { return m_peerId; }

signals:
    void accessSession(QString fio, QString &organizationName);
    void allowEnter();
    void denyEnter();

public slots:
    void onAccessEnter(bool _isStart);
    void onSendRequestEnter();
    void calculateChainSize();
    void updateAndCalculateChainSize();
    void sendRequestParticipantLocation();

private slots:
    void initializeLocalParticipant(GeoStamp geoStamp);
    void sendParticipantInfo(GeoStamp geoStamp);

private:
    using Handler = std::function<void(const std::string &text)>;

    /** Sends a written message and hands a copy to the room's server log. */
    QByteArray send(const std::string &text, const char *what);
    /** The word of a JSON object's "type" when it is a known one; else the first word found anywhere. */
    std::string typeWordOf(const std::string &text) const;
    void readParticipantMessage(const std::string &text);
    GeoStamp currentPosition() const;

    void onRequestEnter(const std::string &text);
    void onChangeExecutionState(const std::string &text);
    void onCompleteExecution();
    void onParticipantInfo(const std::string &text);
    void onLeave(const std::string &text);
    void onExecutionSetAnswer(const std::string &text);
    void onChangeControlAction(const std::string &text);
    void onChangeExecution(const std::string &text);
    void onRequestParticipantLocation(const std::string &text);

    std::map<std::string, Handler> m_handlers;
    VKSInteractor *m_interactor;
    GeoManager *m_geoManager;
    ChannelDetector *m_detector;
    LocalStorage *m_storage;
    std::unique_ptr<ChannelTransport> m_transport;
    DataChannelMessage::Participant m_localParticipant;
    DataChannelMessage::Participant m_remoteParticipant;
    std::string m_peerId;
    bool m_isControlPerson = false;
    ExecutionStateMessage m_executionState;
    bool m_isLastChecked = false;
    bool m_sessionRunning = false;
    /** The pending "change-execution-state": a newer one replaces it, the peer needs only the last. */
    QByteArray m_pendingStateDigest;
};
