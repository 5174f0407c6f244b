#pragma once

#include "interactors/conference/VksActivityHooks.h"
#include "interactors/conference/VksComponentsHooks.h"
#include "interactors/conference/VksSessionOptions.h"
#include "interactors/conference/VksTaskProgressHooks.h"
#include "model/account/AgentData.h"
#include "model/common/LocationData.h"
#include "vks/messages/parts/ControlAction.h"
#include "vks/messages/state/ExecutionStateMessage.h"

#include <boost/optional.hpp>

#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class ApiRepository;
class ChannelDetector;
class DataChannelMessageParser;
class FeaturesIface;
class GeoManager;
class LocalStorage;
class Logger;
class NetworkStateInteractor;
class SettingsStore;
class VksApi;
struct AnsweredComponentData;
struct ServerCheckListObjectData;
struct ServerCreateRoomVaskVKSData;
struct ServerGetRoomVaskVKSData;

// The offline watch listens to the network access manager's accessibility, deprecated or not.
#ifndef Q_MOC_RUN
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#endif

/**
 * The one video-conference session: starts, restarts and stops it in the conference library, carries
 * the data channel's frames, watches the phone's network and reports join, leave and network-loss
 * events to the room's server log. The signed-in user decides the side: a control person or an
 * inspector.
 */
class VKSInteractor : public QObject
{
    Q_OBJECT

public:
    using TextCallback = std::function<void(const QString &)>;

    VKSInteractor(Logger *logger, SettingsStore *settings, GeoManager *geoManager, LocalStorage *storage,
                  NetworkStateInteractor *networkState, const VksTaskProgressHooks &taskProgress,
                  ApiRepository *apiRepository, const VksSessionOptions &options = VksSessionOptions());
    ~VKSInteractor() override;

    int actorId() const;
    QString fullName() const;
    QString accountType() const;
    bool isControlPersonAccount() const;
    bool isInspectorAccount() const;

    void startVKS(const QString &mediaServerUrl, const QString &roomId, const QString &roomName,
                  const QString &roomPin, std::function<void(bool)> onConnected, TextCallback onError,
                  unsigned width, unsigned height);
    void startVKS(const QString &mediaServerUrl, int roomId, const QString &roomName, int pin,
                  std::function<void(bool)> onConnected, TextCallback onError, unsigned width, unsigned height);
    void restartVKS();
    void stopVKSForRestart();
    /** What a call that ended with answers the peer has not acknowledged tells its user. */
    static QString heldAnswersText(int count);
    void updateAgentData();
    void setConnectionQuality(qint64 quality) { m_connectionQuality = quality; }
    bool inspectorAllowedToEnter() const { return m_inspectorAllowedToEnter; }
    void setInspectorAllowedToEnter(bool allowed) { m_inspectorAllowedToEnter = allowed; }
    /**
     * The library reported the admitted control person gone, and no message of theirs came since: the
     * library may be wrong, their session may go on.
     */
    bool isAdmittedPeerAwaited() const { return m_awaitedPeer.has_value(); }
    /**
     * A message of the peer came (participantId 0 when it names none). The admitted control person the
     * library reported gone is admitted again when it is theirs: their edits and the inspector's reach each
     * other again.
     */
    void onPeerMessage(std::int64_t participantId);

    void checkVksConnection(const QString &url, std::function<void(bool)> onResult, TextCallback onError);
    void stopCheckVksConnection();

    void getImage(std::function<void(const QImage &)> onFrame);
    void setVideoTrackEnabled(bool enabled);
    void startTransmission(bool start);
    void setAllowVideoStreamCallBack(std::function<void(bool)> onAllowVideo);
    void setTrackAddedCallback(std::function<void()> onTrackAdded);

    void sendToDataChannel(const QByteArray &frame);
    void sendAllowEnter();
    void sendDenyEnter();
    void sendCompletingExecution();
    ExecutionStateMessage *executionState();
    void setExecutionState(const ExecutionStateMessage &state);
    void sendChangeExecutionState(const ExecutionStateMessage &state);
    void sendExecutionSetAnswer(const AnsweredComponentData &answer);
    void sendChangeControlAction(const DataChannelMessage::ControlAction &action);
    void sendChangeExecution(const QString &checkListGuid, const ServerCheckListObjectData &object,
                             const QString &checkListName);
    bool isLastChecked() const;
    void onExecutionCompleted(int executionId);
    bool executionCoordinate(double &latitude, double &longitude);
    bool organizationName(QString &name);
    /** The open execution's answer colours: makes the chain position current, then collects. */
    void updateAnswerState(int chainId, int answeredPosition, int executionId);
    bool collectAnswers(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &values,
                        QMap<int, QString> &colors);
    /** Answers stored for the other side with no components list to show them: the open execution follows them. */
    void followStoredAnswers(const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before);
    /**
     * The conference asked for last: a task's is its execution's, an activity's the check list picked on
     * the card. Neither until a conference is asked for.
     */
    bool isActivityConference() const { return m_activityConference; }
    boost::optional<int> conferenceExecutionId() const { return m_conferenceExecutionId; }
    /** The activity screen's selected control object; none until that screen hands its hooks over. */
    bool selectedObjectCoordinate(QGeoCoordinate &coordinate);
    void setActivityHooks(const VksActivityHooks &activity);
    /** The components list where received answers are shown; empty hooks for none. */
    void setComponentsHooks(const VksComponentsHooks &components);
    void sendVcsLogRequest(const QString &jsonText);

    void getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                            std::function<void(const ServerGetRoomVaskVKSData &)> onOk, TextCallback onError);
    void createRoomVaskVKS(int activityTypeId, const QString &appealId,
                           std::function<void(const ServerCreateRoomVaskVKSData &)> onOk, TextCallback onError);
    void closeRoomVaskVKS(int activityTypeId, const QString &appealId, std::function<void()> onOk,
                          TextCallback onError);
    /** Whether a room was asked for (made or joined) and its reply has not come back yet. */
    bool isRoomRequested() const { return m_roomRequests > 0; }
    /**
     * The signed-in user signs out: the replies of the rooms asked for so far are dropped when they come, so
     * that none starts a conference for the next user. The number of requests still waiting.
     */
    int forgetRoomRequests();

    /** What the session owns beside the library, for the view model and tests. */
    DataChannelMessageParser *parser() const { return m_parser.get(); }
    ChannelDetector *detector() const { return m_detector.get(); }
    FeaturesIface *features() const { return m_features.get(); }
    bool isRestartPending() const { return m_restartTimer.isActive(); }
    bool isNetworkCheckRunning() const { return m_networkCheckTimer.isActive(); }

signals:
    void updateGeoLocation(LocationData location);
    void accessSession(QString fio, QString organizationName);
    void sendRequestParticipantLocation();
    void allowEnter();
    void denyEnter();
    void sendRequestEnter();
    void completingExecution();
    void messageProviderSignal(QString _message);
    void cantOpenChannel();
    void abonentLeavedSession(QString _message);
    void processStartVks(int executionId, QString mediaServerUrl = QString(), QString sExecutionId = QString(),
                         QString roomId = QString(), QString roomName = QString(), QString roomPin = QString());
    void processStopVks();
    void peerLeavedRoom();
    /** The admitted control person reported gone sent again: admitted again (see `onPeerMessage`). */
    void peerCameBack();
    void setChainSize(int newChainSize);
    void setCheckedChainSize(int newCheckedChainSize);
    void calculateChainSize();
    void notificationSetAnswer(QString title, QString answer, QString color, int position);
    void displayRedGeoStatus(bool isValidGeo, bool isJailBroken, bool isCharging, bool isLocationEnabled);
    void displayYellowGeoStatus(bool isValidGeo);
    void displayGreenGeoStatus();
    void displayDistanceToObject(int distance);
    void hideGeoStatus();
    void displayAccuracyRadius(float distance);
    void changeControlAction(QString vaskId, QString code);
    void changeControlObject(QString guid);
    void changeControlCheckList(QString uuid);
    void changeExecutionState();
    void updateItemLocation(QList<double> coord);

public slots:
    void setAudioVolume(float volume);
    void setMicrophoneVolume(int volume);
    void setMicrophoneMute(bool mute);
    void accessSessionSlot(QString fio, QString &organizationName);
    void networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility accessible);
    void checkNetworkAccessible();
    void stopVKS();

private:
    /** Counts a room asked for; the check its reply passes: true while the sign-in that asked lasts. */
    std::function<bool()> roomReplyCounts();
    void start(const QString &roomPinText, bool restarted);
    void registerDataChannelCallbacks();
    void connectSessionSignals();
    void disconnectSessionSignals();
    void completeConnectionCallBack(bool restarted);
    void onDataChannelData(const QByteArray &block);
    void onDataChannelStarted(bool opened);
    void onPeerLeavedRoom(const QString &text);
    void onVksError(const QString &message);
    /** Wraps a library callback so that it runs on this session's thread, whichever thread calls it. */
    template<typename... Args>
    std::function<void(Args...)> onOwnThread(typename std::common_type<std::function<void(Args...)>>::type handler);

    SettingsStore *m_settings;
    GeoManager *m_geoManager;
    NetworkStateInteractor *m_networkState;
    VksTaskProgressHooks m_taskProgress;
    ApiRepository *m_apiRepository;
    VksActivityHooks m_activity;
    boost::optional<AgentData> m_agent;
    VksSessionOptions m_options;
    std::shared_ptr<FeaturesIface> m_features;
    std::shared_ptr<VksApi> m_vksApi;
    bool m_controlPersonSession = false;
    std::shared_ptr<ChannelDetector> m_detector;
    std::shared_ptr<DataChannelMessageParser> m_parser;
    QString m_mediaServerUrl;
    QString m_roomId;
    QString m_roomName;
    int m_pin = 0;
    std::function<void(bool)> m_onConnected;
    TextCallback m_onError;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    std::function<void(bool)> m_onCheckResult;
    bool m_inspectorAllowedToEnter = false;
    /** The participant id of the admitted control person the library reported gone (0 when unknown). */
    std::optional<std::int64_t> m_awaitedPeer;
    /** The conference asked for is an activity's: its object is the card's, not the loaded execution's task. */
    bool m_activityConference = false;
    /** The execution of the task whose conference was asked for; none for an activity's. */
    boost::optional<int> m_conferenceExecutionId;
    bool m_stopped = false;
    QTimer m_restartTimer;
    QMetaObject::Connection m_networkConnection;
    QTimer m_networkCheckTimer;
    qint64 m_networkLostAt = 0;
    qint64 m_connectionQuality = 0;
    QList<QMetaObject::Connection> m_sessionConnections;
    /**
     * What the library's callbacks are posted to: it lives on this session's thread and is deleted only
     * there, once this session and every callback the library still holds have let it go.
     */
    std::shared_ptr<QObject> m_callbackRelay;
    /** Room replies still to come for the signed-in user, and which sign-in asked for them. */
    int m_roomRequests = 0;
    quint64 m_roomAccount = 0;
};

#ifndef Q_MOC_RUN
QT_WARNING_POP
#endif
