#pragma once

#include "model/common/LocationData.h"
#include "viewmodels/conference/FrameQueue.h"

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>
#include <QString>
#include <QTimer>

class GlobalRouter;
class InfoConnectionsModel;
class SettingsStore;
class TaskListInteractor;
class TaskProgressViewModel;
class VKSInteractor;

/**
 * What the conference page binds to: the page's switches, the admission of a control person, the
 * other side's position and geo status, the chain counts, and the remote video as an image provider.
 */
class VKSModel : public QObject, public QQuickImageProvider
{
    Q_OBJECT
    Q_PROPERTY(bool isSpeakerActive READ isSpeakerActive WRITE setIsSpeakerActive NOTIFY isSpeakerActiveChanged)
    Q_PROPERTY(bool isMicrophoneActive READ isMicrophoneActive WRITE setIsMicrophoneActive NOTIFY
                   isMicrophoneActiveChanged)
    Q_PROPERTY(bool isCallActive READ isCallActive WRITE setIsCallActive NOTIFY isCallActiveChanged)
    Q_PROPERTY(bool isLocationActive READ isLocationActive WRITE setIsLocationActive NOTIFY isLocationActiveChanged)
    Q_PROPERTY(int chainSize READ chainSize WRITE setChainSize NOTIFY chainSizeChanged)
    Q_PROPERTY(int checkedChainSize READ checkedChainSize WRITE setCheckedChainSize NOTIFY checkedChainSizeChanged)

public:
    enum GeoStatusType { GREEN = 0, YELLOW = 1, RED = 2, NONE = 3 };
    Q_ENUM(GeoStatusType)

    /** Between the other side's last position and the page's notice that it is outdated. */
    static constexpr int DefaultOutdatedIntervalMs = 300000;

    VKSModel(TaskListInteractor *taskListInteractor, VKSInteractor *interactor, InfoConnectionsModel *messages,
             TaskProgressViewModel *taskProgressViewModel, SettingsStore *settings, GlobalRouter *router,
             int outdatedIntervalMs = DefaultOutdatedIntervalMs);
    ~VKSModel() override;

    /**
     * The user signs out: the conference ends, whether it runs or is still asked for (its room's reply
     * not come back); a room reply that comes later starts nothing.
     */
    void endForSignOut();
    /**
     * The sign-in session changed: a call of the previous inspector ends, and its waiting person, the peer's
     * place and the last picture of the call go with it.
     */
    void forgetSignedInData();

    Q_INVOKABLE bool isSpeakerActive() const { return m_isSpeakerActive; }
    Q_INVOKABLE void setIsSpeakerActive(bool newIsSpeakerActive);
    Q_INVOKABLE bool isMicrophoneActive() const { return m_isMicrophoneActive; }
    Q_INVOKABLE void setIsMicrophoneActive(bool newIsMicrophoneActive);
    Q_INVOKABLE bool isCallActive() const { return m_isCallActive; }
    Q_INVOKABLE void setIsCallActive(bool newIsCallActive);
    Q_INVOKABLE bool isLocationActive() const { return m_isLocationActive; }
    Q_INVOKABLE void setIsLocationActive(bool newIsLocationActive);
    Q_INVOKABLE int chainSize() const { return m_chainSize; }
    Q_INVOKABLE void setChainSize(int newChainSize);
    int checkedChainSize() const { return m_checkedChainSize; }
    Q_INVOKABLE void setCheckedChainSize(int newCheckedChainSize);

    Q_INVOKABLE void setWidthHeight(int width, int height);
    Q_INVOKABLE bool isEnableCheckListToEdit() const { return m_isEnableCheckListToEdit; }
    Q_INVOKABLE void setIsEnableCheckListToEdit(bool newIsEnableCheckListToEdit);
    Q_INVOKABLE bool isControlPersonAccount() const;
    Q_INVOKABLE bool isInspectorAccount() const;
    Q_INVOKABLE void updateAgentData();
    Q_INVOKABLE bool isGeoLocationEmpty() const;
    Q_INVOKABLE double latitude() const { return m_participantLocation.latitude; }
    Q_INVOKABLE double longitude() const { return m_participantLocation.longitude; }
    Q_INVOKABLE void sendAllowEnter();
    Q_INVOKABLE void sendDenyEnter();
    Q_INVOKABLE void sendRequestEnter();
    Q_INVOKABLE void sendCompletingExecution();
    Q_INVOKABLE void sendRequestParticipantLocation();
    Q_INVOKABLE bool isLastChecked() const;
    Q_INVOKABLE bool inspectorAllowedToEnter() const;
    Q_INVOKABLE bool isShowingFirstVksTip() const;
    Q_INVOKABLE bool isShowingSecondVksTip() const;
    Q_INVOKABLE void setIsShowingFirstVksTip();
    Q_INVOKABLE void setIsShowingSecondVksTip();
    /** True from an expiry of the outdated timer until the next position or start. */
    Q_INVOKABLE bool isControlPersonGeoOutdated() const { return m_isGeoOutdated; }
    Q_INVOKABLE bool isControlPersonWaitingToEnter() const { return m_isControlPersonWaiting; }
    Q_INVOKABLE QString waitingControlPersonFio() const { return m_waitingFio; }
    Q_INVOKABLE QString waitingControlPersonOrganization() const { return m_waitingOrganization; }
    Q_INVOKABLE void setVideoTrackEnabled(bool enable);

    /** What the inspector is told when the control person the library reported gone is admitted again. */
    static QString peerCameBackText();

    /** The current remote frame; the id is not looked at. */
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

signals:
    void startRemoteStream(QString imageSource);
    void newFrameReceived(int width, int height);
    void showSmallWindow();
    void hideSmallWindow();
    void closeVksPage();
    void peerLeaved();
    void allowVideoStreaming();
    void isSpeakerActiveChanged(bool isSpeakerActive);
    void isEnableCheckListToEditChanged(bool isEnableCheckListToEdit);
    void isMicrophoneActiveChanged(bool isMicrophoneActive);
    void isCallActiveChanged(bool isCallActive);
    void isLocationActiveChanged(bool isLocationActive);
    void setVolume(float volume);
    void setMicrophoneVolume(int volume);
    void geoLocationChanged();
    void displayAccessSessionForm(QString fio, QString organizationName);
    void allowEnter();
    void denyEnter();
    void completingExecution();
    void chainSizeChanged();
    void checkedChainSizeChanged();
    void calculateChainSize();
    void notificationSetAnswer(QString title, QString answer, QString color, int position);
    void changeControlAction(QString vaskId, QString code);
    void changeControlObject(QString guid);
    void changeControlCheckList(QString uuid);
    void changeExecutionState();
    void updateItemLocation(QList<double> coord);
    void displayGeoStatus(VKSModel::GeoStatusType geoStatus, bool isInspectorAccount, bool isValidGeo = true,
                          bool isJailBroken = false, bool isCharging = false, bool isLocationEnabled = true);
    void displayDistanceToObject(int distance);
    void displayAccuracyRadius(float accuracy);
    void resultVksConnection(bool connected);
    void controlPersonGeoIsOutdated();

public slots:
    void startVKS(int executionId, QString mediaServerUrl, QString sExecutionId = QString(),
                  QString roomId = QString(), QString roomName = QString(), QString roomPin = QString());
    void updateGeoLocation(LocationData location);
    void processStopVks();
    void peerLeavedSlot();

private:
    /** The conference's key in the settings: the activity's execution id, else the task's. */
    QString conferenceKey() const;
    /** The admission flag is only ever stored together with the conference it belongs to. */
    void storeControlPersonAccepted();
    void onConnected(bool restarted);
    void onConnectionError(const QString &message);
    void connectInteractor();
    void disconnectInteractor();
    void onEntryGranted();
    void onAllowVideoStreamingCallBack(bool allowed);
    void onPeerTrackAdded();
    void onPeerCameBack();
    void onFrame(const QImage &frame);
    void clearWaitingState();

    TaskListInteractor *m_taskListInteractor;
    QPointer<VKSInteractor> m_interactor;
    InfoConnectionsModel *m_messages;
    TaskProgressViewModel *m_taskProgressViewModel;
    GlobalRouter *m_router;
    SettingsStore *m_settings;
    bool m_isSpeakerActive = false;
    bool m_isMicrophoneActive = false;
    bool m_isCallActive = false;
    bool m_isLocationActive = false;
    bool m_isControlPersonWaiting = false;
    QString m_waitingFio;
    QString m_waitingOrganization;
    int m_chainSize = 0;
    int m_checkedChainSize = 0;
    int m_queueCapacity = 2;
    QImage m_currentFrame;
    LocationData m_participantLocation;
    QList<QMetaObject::Connection> m_interactorConnections;
    FrameQueue m_frames{m_queueCapacity};
    QTimer m_outdatedTimer;
    bool m_isGeoOutdated = false;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_isEnableCheckListToEdit = false;
    int m_executionId = 0;
    QString m_activityExecutionId;
    bool m_reconnecting = false;
    bool m_frameHandlerRegistered = false;
};
