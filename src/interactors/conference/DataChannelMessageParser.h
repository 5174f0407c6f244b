#pragma once

#include "interactors/conference/ComponentValues.h"
#include "interactors/conference/ExecutionStateAnswers.h"
#include "interactors/conference/ParticipantGeoStatus.h"
#include "interactors/conference/ReceivedAnswers.h"
#include "interactors/conference/SentAnswers.h"
#include "interactors/conference/VksComponentsHooks.h"
#include "model/common/GeoStamp.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/entities/VaskEntityValueData.h"
#include "vks/channel/ChannelSettingsData.h"
#include "vks/messages/parts/ControlAction.h"
#include "vks/messages/parts/Participant.h"
#include "vks/messages/state/ExecutionStateMessage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>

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

    /** The message kinds this side knows, each by the word its "type" declares. */
    static const std::vector<std::string> &typeWords();
    /** The kinds a handler acts on: a kind outside them is ignored. */
    std::vector<std::string> handledKinds() const;

    /** The components list of the open execution, where received answers are shown; empty hooks for none. */
    void setComponentsHooks(const VksComponentsHooks &components);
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
    /**
     * A new conference: besides the waiting messages, forgets the answer stamps and entity values of the last
     * one. The answers the peer has not acknowledged stay held for the next conference of their execution.
     */
    void startConference();
    int pendingCount() const;

    void onDataChannelBytes(const QByteArray &block);
    void sendFrame(const QByteArray &frame);
    void dispatch(const std::string &text);

    /** Also sends again the answers held for the conference's execution (see `SentAnswers`). */
    void onChannelOpened();
    /** The answers among the messages it drops are held for the channel's return. */
    void onSessionStopping();
    int heldAnswerCount() const { return m_sentAnswers.heldCount(); }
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

    /** The verdict on a control person's position and device, as the conference page shows it. */
    void checkGeoStatus(const DataChannelMessage::Participant &participant);
    void checkDistance(bool mocked, bool hasPosition, double latitude, double longitude, double accuracy);
    void resetGeoDisplay();
    /**
     * The execution whose answers a peer's message may change: the one this device last published for the
     * conference, else the task's whose conference was asked for; 0 for none.
     */
    int conferenceExecutionId() const;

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
    void sendEntryAnswer(const std::string &text, const char *what);
    /** The word a JSON object's "type" declares; empty for any other text. */
    std::string typeWordOf(const std::string &text) const;
    /** Whether a received state names the conference's execution (by its id, or its uuid once published). */
    bool isConferenceState(const ExecutionStateMessage &state) const;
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
    /**
     * Answers just stored here for the other side, with the rows they had before: the loaded execution
     * follows them as after a save made here (the answers a changed one filtered are emptied), and the list
     * shows them again when one of them, or one emptied, is on screen (true then).
     */
    bool applyStoredAnswers(const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before);
    /** A received answer storage refused: told where the inspector's own refused saves are told. */
    void reportNotStored();
    /** After a restart: the held answers go again, then an admitted peer gets the inspector's state again. */
    void resumeAfterRestart();
    void countChains(bool onlyWithExecution);

    std::map<std::string, Handler> m_handlers;
    VKSInteractor *m_interactor;
    GeoManager *m_geoManager;
    ChannelDetector *m_detector;
    LocalStorage *m_storage;
    VksComponentsHooks m_components;
    std::unique_ptr<ChannelTransport> m_transport;
    DataChannelMessage::Participant m_localParticipant;
    DataChannelMessage::Participant m_remoteParticipant;
    std::string m_peerId;
    bool m_isControlPerson = false;
    ExecutionStateMessage m_executionState;
    /** The execution this device published for the conference, with its uuid; 0 while none. */
    int m_publishedExecutionId = 0;
    QString m_publishedExecutionUuid;
    /** Whether a state of the conference's execution came from the peer since it became the conference's. */
    bool m_conferenceStateReceived = false;
    bool m_isLastChecked = false;
    bool m_sessionRunning = false;
    /** The pending "change-execution-state": a newer one replaces it, the peer needs only the last. */
    QByteArray m_pendingStateDigest;
    /** The pending "allow-enter" or "deny-enter": the newer answer replaces it. */
    QByteArray m_pendingEntryDigest;
    SentAnswers m_sentAnswers;
    ParticipantGeoStatus m_geoStatus;
    ComponentValues m_values;
    ExecutionStateAnswers m_stateAnswers;
    ReceivedAnswers m_receivedAnswers;
};
