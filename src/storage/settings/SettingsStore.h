#pragma once

#include "storage/settings/AccountSwitchSettings.h"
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
    [[nodiscard]] bool setAgent(const AgentData &agent, const QString &shelfKey = QString())
    {
        return m_agent->setAgent(agent, shelfKey);
    }
    [[nodiscard]] bool setNamedAgent(const AgentData &agent, const QString &shelfKey = QString())
    {
        return m_agent->setNamedAgent(agent, shelfKey);
    }
    QString shelfKey() const { return m_agent->shelfKey(); }
    boost::optional<AgentData> agent() const { return m_agent->agent(); }
    boost::optional<AgentData> storedAccount() const { return m_agent->storedAccount(); }
    /** Refuses, writing nothing, an id that is not positive: no user has one. */
    [[nodiscard]] bool setAgentInfo(int id, const QString &email, const QString &firstName, const QString &lastName)
    {
        return m_agent->setAgentInfo(id, email, firstName, lastName);
    }
    /** Stored whole, the values are the sign-in of now. */
    [[nodiscard]] bool setAuthHeaders(const AgentDataHeader &headers);
    /**
     * The sign-in values stored; none after a sign-out of this run, even when the file that holds them could not be
     * emptied: nothing goes under the token of a sign-in that has ended.
     */
    AgentDataHeader authHeaders() const;
    QByteArray accessToken() const { return authHeaders().accessToken.toUtf8(); }
    QByteArray client() const { return authHeaders().client.toUtf8(); }
    QByteArray uid() const { return authHeaders().uid.toUtf8(); }
    /** Somebody is signed in: the values are stored and no sign-out of this run ended them. */
    bool hasAuthHeaders() const;
    /**
     * The sign-out: the stored sign-in values are emptied, or marked ended, and the sign-in session ends.
     * False when some of it was not stored; signInKept tells whether the next start still opens the ended
     * sign-in (see AgentSettings::clearCredentials).
     */
    [[nodiscard]] bool clearCredentials(bool *signInKept = nullptr);
    /** The file that holds the sign-in values. */
    QString signInFilePath() const { return m_agent->signInFilePath(); }

    /** The session of the sign-in stored now; an accepted sign-in renews it, as clearCredentials does. */
    SignInSession *session() const { return m_session.get(); }
    /**
     * Whether the account stored work would go under is not decided: a sign-in is under way, or another
     * account's sign-in that a kill cut short is not finished yet (the data in place may be the previous one's).
     */
    bool isAccountUndecided() const { return m_session->isSignInPending() || static_cast<bool>(accountSwitch()); }
    LogHeaders logHeaders() const { return m_agent->logHeaders(); }
    [[nodiscard]] bool setLocation(double latitude, double longitude, double zoom) { return m_agent->setLocation(latitude, longitude, zoom); }
    std::tuple<double, double, double> location() const { return m_agent->location(); }
    [[nodiscard]] bool clearLocation() { return m_agent->clearLocation(); }
    [[nodiscard]] bool setHomeGeo(const QVector<double> &position) { return m_agent->setHomeGeo(position); }
    [[nodiscard]] bool setWorkGeo(const QVector<double> &position) { return m_agent->setWorkGeo(position); }
    QVector<double> homeGeo() const { return m_agent->homeGeo(); }
    QVector<double> workGeo() const { return m_agent->workGeo(); }
    [[nodiscard]] bool setAgentFilter(const QPair<QString, QString> &filter) { return m_agent->setAgentFilter(filter); }
    QPair<QString, QString> agentFilter() const { return m_agent->agentFilter(); }
    bool isLightThemeOn() const { return m_agent->isLightThemeOn(); }
    [[nodiscard]] bool setLightThemeOn(bool on) { return m_agent->setLightThemeOn(on); }

    // Another account's sign-in under way, in a file of its own.
    [[nodiscard]] bool setAccountSwitch(const AccountSwitch &record) { return m_accountSwitch->setAccountSwitch(record); }
    boost::optional<AccountSwitch> accountSwitch() const { return m_accountSwitch->accountSwitch(); }
    [[nodiscard]] bool clearAccountSwitch() { return m_accountSwitch->clearAccountSwitch(); }

    // Group "execution".
    bool isTrackRecordingRunning() const { return m_execution->isTrackRecordingRunning(); }
    [[nodiscard]] bool setTrackRecordingRunning(bool running) { return m_execution->setTrackRecordingRunning(running); }
    [[nodiscard]] bool setLastPosition(const boost::optional<QPair<QString, int>> &position) { return m_execution->setLastPosition(position); }
    boost::optional<QPair<QString, int>> lastPosition() const { return m_execution->lastPosition(); }

    // Group "help".
    qint64 maxLogDirSize() const { return m_help->maxLogDirSize(); }
    [[nodiscard]] bool setMaxLogDirSize(qint64 bytes) { return m_help->setMaxLogDirSize(bytes); }
    int guideState() const { return m_help->guideState(); }
    [[nodiscard]] bool setGuideState(int state) { return m_help->setGuideState(state); }
    bool isOnlyWifiDownload() const { return m_help->isOnlyWifiDownload(); }
    [[nodiscard]] bool setOnlyWifiDownload(bool only) { return m_help->setOnlyWifiDownload(only); }

    // Group "geo".
    [[nodiscard]] bool setLastGeoStamp(const GeoStamp &stamp) { return m_geo->setLastGeoStamp(stamp); }
    GeoStamp lastGeoStamp() const { return m_geo->lastGeoStamp(); }
    QDateTime lastGpsSystemTimestamp() const { return m_geo->lastGpsSystemTimestamp(); }
    [[nodiscard]] bool setLastGpsSystemTimestamp(const QDateTime &time) { return m_geo->setLastGpsSystemTimestamp(time); }
    QDateTime lastCellSystemTimestamp() const { return m_geo->lastCellSystemTimestamp(); }
    [[nodiscard]] bool setLastCellSystemTimestamp(const QDateTime &time) { return m_geo->setLastCellSystemTimestamp(time); }

    // Group "dailyTrack".
    bool isDailyTrackEnabled() const { return m_dailyTrack->isDailyTrackEnabled(); }
    [[nodiscard]] bool setDailyTrackEnabled(bool enabled) { return m_dailyTrack->setDailyTrackEnabled(enabled); }
    bool isDailyTrackStartPoint() const { return m_dailyTrack->isDailyTrackStartPoint(); }
    [[nodiscard]] bool setDailyTrackIsStartPoint(bool startPoint) { return m_dailyTrack->setDailyTrackIsStartPoint(startPoint); }
    bool isDailyTrackFinishPoint() const { return m_dailyTrack->isDailyTrackFinishPoint(); }
    [[nodiscard]] bool setDailyTrackIsFinishPoint(bool finishPoint) { return m_dailyTrack->setDailyTrackIsFinishPoint(finishPoint); }
    int dailyTrackId() const { return m_dailyTrack->dailyTrackId(); }
    [[nodiscard]] bool setDailyTrackId(int id) { return m_dailyTrack->setDailyTrackId(id); }
    QHash<int, int> olderTrackOwners() const { return m_dailyTrack->olderTrackOwners(); }
    int dailyTrackAccount(int trackId) const { return m_dailyTrack->dailyTrackAccount(trackId); }
    [[nodiscard]] bool setDailyTrackAccount(int trackId, int accountId)
    {
        return m_dailyTrack->setDailyTrackAccount(trackId, accountId);
    }
    [[nodiscard]] bool forgetDailyTracks(const QList<int> &trackIds) { return m_dailyTrack->forgetDailyTracks(trackIds); }

    // Groups "pushMessage" and "device".
    QByteArray pushToken() const { return m_pushMessage->pushToken(); }
    [[nodiscard]] bool setPushToken(const QByteArray &token) { return m_pushMessage->setPushToken(token); }
    QByteArray uniqueDeviceId() const { return m_device->uniqueDeviceId(); }
    [[nodiscard]] bool setUniqueDeviceId(const QByteArray &id) { return m_device->setUniqueDeviceId(id); }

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
    [[nodiscard]] bool addReadedId(int id) { return m_readedIds->addReadedId(id); }
    QList<int> readedIds() const { return m_readedIds->readedIds(); }

    // Group "lastStartedVksTaskId".
    QString lastStartedVksTaskId() const { return m_vks->lastStartedVksTaskId(); }
    [[nodiscard]] bool setLastStartedVksTaskId(const QString &id) { return m_vks->setLastStartedVksTaskId(id); }
    bool isControlPersonAccepted() const { return m_vks->isControlPersonAccepted(); }
    [[nodiscard]] bool setControlPersonAccepted(bool accepted) { return m_vks->setControlPersonAccepted(accepted); }
    [[nodiscard]] bool clearLastStartedVksTask() { return m_vks->clearLastStartedVksTask(); }
    bool isShowingFirstTip() const { return m_vks->isShowingFirstTip(); }
    [[nodiscard]] bool setShowingFirstTip(bool showing) { return m_vks->setShowingFirstTip(showing); }
    bool isShowingSecondTip() const { return m_vks->isShowingSecondTip(); }
    [[nodiscard]] bool setShowingSecondTip(bool showing) { return m_vks->setShowingSecondTip(showing); }

    // Track recording, in memory only.
    void addRecordingTrack(const ComponentIdItem &key) { m_execution->addRecordingTrack(key); }
    void removeRecordingTrack(const ComponentIdItem &key) { m_execution->removeRecordingTrack(key); }
    void clearRecordingTracks() { m_execution->clearRecordingTracks(); }
    QList<ComponentIdItem> recordingTracks() const { return m_execution->recordingTracks(); }

    // Audio recordings under way, kept in the file: the start after an ended run finds them.
    [[nodiscard]] bool addAudioRecording(const AudioRecordingEntry &entry) { return m_execution->addAudioRecording(entry); }
    [[nodiscard]] bool removeAudioRecording(const QString &filePath, const QString &account)
    {
        return m_execution->removeAudioRecording(filePath, account);
    }
    QList<AudioRecordingEntry> audioRecordings() const { return m_execution->audioRecordings(); }
    QList<LateAcceptance> lateAcceptances() const { return m_execution->lateAcceptances(); }
    [[nodiscard]] bool setLateAcceptances(const QList<LateAcceptance> &entries)
    {
        return m_execution->setLateAcceptances(entries);
    }
    /** The execution id of the recorded track; -1 while none is recorded. */
    void setRecordingTrackComponentId(int id) { m_recordingId = id; }
    int recordingTrackComponentId() const { return m_recordingId; }

private:
    std::unique_ptr<AgentSettings> m_agent;
    std::unique_ptr<AccountSwitchSettings> m_accountSwitch;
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
 * For a setting the program reads back at once (a preference, a filter, a flag): the file keeps a refused
 * value pending and writes it with the next write that succeeds. A refusal is logged once per kind of
 * setting for the run; gives written.
 */
bool keptForRetry(bool written, const char *what);

/**
 * The client key the sign-in through the state identity provider sends for the configured server:
 * a fixed key for the government hosts, a single blank for any other. The host is compared exactly.
 */
QString serverClientKey(const SettingsStore *store);
