#pragma once

#include "storage/settings/AgentSettings.h"
#include "storage/settings/ConfigSettings.h"
#include "storage/settings/DailyTrackSettings.h"
#include "storage/settings/DeviceSettings.h"
#include "storage/settings/ExecutionSettings.h"
#include "storage/settings/GeoSettings.h"
#include "storage/settings/HelpSettings.h"
#include "storage/settings/PushMessageSettings.h"
#include "storage/settings/ReadedIdsSettings.h"
#include "storage/settings/SignInSession.h"
#include "storage/settings/VksSettings.h"

#include <memory>

/**
 * Small persistent values in two INI files: the user file, which the program reads and writes, and
 * the deployment file beside the installed program, which it only reads. Nothing is cached: every
 * operation opens its file. Also keeps the track recording state, in memory only.
 */
class SettingsStore
{
public:
    /** The user file in the writable data folder and the deployment file beside the program. */
    SettingsStore();
    /** Explicit files, for tests and tools. */
    SettingsStore(const QString &userFilePath, const QString &deploymentFilePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString defaultUserFilePath();
    static QString defaultDeploymentFilePath();

    QString userFilePath() const;
    QString deploymentFilePath() const;

    /** The filter operations of the task lists are called on this object directly. */
    ExecutionSettings *execution() const { return m_execution.get(); }

    // Group "agent".
    /** Refuses, writing nothing, an id that is not positive: no user has one. */
    [[nodiscard]] bool setAgent(const AgentData &agent) { return m_agent->setAgent(agent); }
    boost::optional<AgentData> agent() const { return m_agent->agent(); }
    boost::optional<AgentData> storedAccount() const { return m_agent->storedAccount(); }
    /** Refuses, writing nothing, an id that is not positive: no user has one. */
    [[nodiscard]] bool setAgentInfo(int id, const QString &email, const QString &firstName, const QString &lastName)
    {
        return m_agent->setAgentInfo(id, email, firstName, lastName);
    }
    void setAuthHeaders(const AgentDataHeader &headers) { m_agent->setAuthHeaders(headers); }
    AgentDataHeader authHeaders() const { return m_agent->authHeaders(); }
    QByteArray accessToken() const { return m_agent->accessToken(); }
    QByteArray client() const { return m_agent->client(); }
    QByteArray uid() const { return m_agent->uid(); }
    bool hasAuthHeaders() const { return m_agent->hasAuthHeaders(); }
    /** The sign-out: the stored sign-in values are emptied and the sign-in session ends. */
    void clearCredentials();

    /** The session of the sign-in stored now; an accepted sign-in renews it, as clearCredentials does. */
    SignInSession *session() const { return m_session.get(); }
    LogHeaders logHeaders() const { return m_agent->logHeaders(); }
    void setLocation(double latitude, double longitude, double zoom) { m_agent->setLocation(latitude, longitude, zoom); }
    std::tuple<double, double, double> location() const { return m_agent->location(); }
    void setHomeGeo(const QVector<double> &position) { m_agent->setHomeGeo(position); }
    void setWorkGeo(const QVector<double> &position) { m_agent->setWorkGeo(position); }
    QVector<double> homeGeo() const { return m_agent->homeGeo(); }
    QVector<double> workGeo() const { return m_agent->workGeo(); }
    void setAgentFilter(const QPair<QString, QString> &filter) { m_agent->setAgentFilter(filter); }
    QPair<QString, QString> agentFilter() const { return m_agent->agentFilter(); }
    bool isLightThemeOn() const { return m_agent->isLightThemeOn(); }
    void setLightThemeOn(bool on) { m_agent->setLightThemeOn(on); }

    // Group "execution".
    bool isTrackRecordingRunning() const { return m_execution->isTrackRecordingRunning(); }
    void setTrackRecordingRunning(bool running) { m_execution->setTrackRecordingRunning(running); }
    void setLastPosition(const boost::optional<QPair<QString, int>> &position) { m_execution->setLastPosition(position); }
    boost::optional<QPair<QString, int>> lastPosition() const { return m_execution->lastPosition(); }

    // Group "help".
    qint64 maxLogDirSize() const { return m_help->maxLogDirSize(); }
    void setMaxLogDirSize(qint64 bytes) { m_help->setMaxLogDirSize(bytes); }
    int guideState() const { return m_help->guideState(); }
    void setGuideState(int state) { m_help->setGuideState(state); }
    bool isOnlyWifiDownload() const { return m_help->isOnlyWifiDownload(); }
    void setOnlyWifiDownload(bool only) { m_help->setOnlyWifiDownload(only); }

    // Group "geo".
    void setLastGeoStamp(const GeoStamp &stamp) { m_geo->setLastGeoStamp(stamp); }
    GeoStamp lastGeoStamp() const { return m_geo->lastGeoStamp(); }
    QDateTime lastGpsSystemTimestamp() const { return m_geo->lastGpsSystemTimestamp(); }
    void setLastGpsSystemTimestamp(const QDateTime &time) { m_geo->setLastGpsSystemTimestamp(time); }
    QDateTime lastCellSystemTimestamp() const { return m_geo->lastCellSystemTimestamp(); }
    void setLastCellSystemTimestamp(const QDateTime &time) { m_geo->setLastCellSystemTimestamp(time); }

    // Group "dailyTrack".
    bool isDailyTrackEnabled() const { return m_dailyTrack->isDailyTrackEnabled(); }
    void setDailyTrackEnabled(bool enabled) { m_dailyTrack->setDailyTrackEnabled(enabled); }
    bool isDailyTrackStartPoint() const { return m_dailyTrack->isDailyTrackStartPoint(); }
    void setDailyTrackIsStartPoint(bool startPoint) { m_dailyTrack->setDailyTrackIsStartPoint(startPoint); }
    bool isDailyTrackFinishPoint() const { return m_dailyTrack->isDailyTrackFinishPoint(); }
    void setDailyTrackIsFinishPoint(bool finishPoint) { m_dailyTrack->setDailyTrackIsFinishPoint(finishPoint); }
    int dailyTrackId() const { return m_dailyTrack->dailyTrackId(); }
    void setDailyTrackId(int id) { m_dailyTrack->setDailyTrackId(id); }

    // Groups "pushMessage" and "device".
    QByteArray pushToken() const { return m_pushMessage->pushToken(); }
    void setPushToken(const QByteArray &token) { m_pushMessage->setPushToken(token); }
    QByteArray uniqueDeviceId() const { return m_device->uniqueDeviceId(); }
    void setUniqueDeviceId(const QByteArray &id) { m_device->setUniqueDeviceId(id); }

    // Deployment file.
    bool isDebugButtonsEnabled() const { return m_config->isDebugButtonsEnabled(); }
    QString serverUrl() const { return m_config->serverUrl(); }
    int port() const { return m_config->port(); }
    bool isHttps() const { return m_config->isHttps(); }
    QList<QStringList> quickInputTextCodes() const { return m_config->quickInputTextCodes(); }
    bool isInjunctionsEnabled() const { return m_config->isInjunctionsEnabled(); }
    bool isNoticesEnabled() const { return m_config->isNoticesEnabled(); }
    bool useAppealOffline() const { return m_config->useAppealOffline(); }

    // Array "readedIds".
    void addReadedId(int id) { m_readedIds->addReadedId(id); }
    QList<int> readedIds() const { return m_readedIds->readedIds(); }

    // Group "lastStartedVksTaskId".
    QString lastStartedVksTaskId() const { return m_vks->lastStartedVksTaskId(); }
    void setLastStartedVksTaskId(const QString &id) { m_vks->setLastStartedVksTaskId(id); }
    bool isControlPersonAccepted() const { return m_vks->isControlPersonAccepted(); }
    void setControlPersonAccepted(bool accepted) { m_vks->setControlPersonAccepted(accepted); }
    void clearLastStartedVksTask() { m_vks->clearLastStartedVksTask(); }
    bool isShowingFirstTip() const { return m_vks->isShowingFirstTip(); }
    void setShowingFirstTip(bool showing) { m_vks->setShowingFirstTip(showing); }
    bool isShowingSecondTip() const { return m_vks->isShowingSecondTip(); }
    void setShowingSecondTip(bool showing) { m_vks->setShowingSecondTip(showing); }

    // Track recording, in memory only.
    void addRecordingTrack(const ComponentIdItem &key) { m_execution->addRecordingTrack(key); }
    void removeRecordingTrack(const ComponentIdItem &key) { m_execution->removeRecordingTrack(key); }
    void clearRecordingTracks() { m_execution->clearRecordingTracks(); }
    QList<ComponentIdItem> recordingTracks() const { return m_execution->recordingTracks(); }
    /** The execution id of the recorded track; -1 while none is recorded. */
    void setRecordingTrackComponentId(int id) { m_recordingId = id; }
    int recordingTrackComponentId() const { return m_recordingId; }

private:
    std::unique_ptr<AgentSettings> m_agent;
    std::unique_ptr<ExecutionSettings> m_execution;
    std::unique_ptr<HelpSettings> m_help;
    std::unique_ptr<GeoSettings> m_geo;
    std::unique_ptr<DailyTrackSettings> m_dailyTrack;
    std::unique_ptr<PushMessageSettings> m_pushMessage;
    std::unique_ptr<DeviceSettings> m_device;
    std::unique_ptr<ConfigSettings> m_config;
    std::unique_ptr<ReadedIdsSettings> m_readedIds;
    std::unique_ptr<VksSettings> m_vks;
    std::unique_ptr<SignInSession> m_session;
    int m_recordingId = -1;
};

/**
 * The client key the sign-in through the state identity provider sends for the configured server:
 * a fixed key for the government hosts, a single blank for any other. The host is compared exactly.
 */
QString serverClientKey(const SettingsStore *store);
