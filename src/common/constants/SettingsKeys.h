#pragma once

#include <QString>
#include <QStringList>

// Groups and keys of the user settings file; only the settings store uses them.
namespace SettingsKeys {

inline const QString vksGroup = QStringLiteral("lastStartedVksTaskId");
namespace Vks {
inline const QString id = QStringLiteral("ID");
inline const QString controlPersonAccepted = QStringLiteral("CONTROL_PERSON_ACCEPTED");
inline const QString showingFirstTip = QStringLiteral("SHOWING_FIRST_TIP");
inline const QString showingSecondTip = QStringLiteral("SHOWING_SECOND_TIP");
} // namespace Vks

inline const QString agentGroup = QStringLiteral("agent");
namespace Agent {
inline const QString email = QStringLiteral("email");
inline const QString id = QStringLiteral("id");
inline const QString firstName = QStringLiteral("first_name");
inline const QString lastName = QStringLiteral("last_name");
inline const QString middleName = QStringLiteral("middle_name");
inline const QString isSelfieRequired = QStringLiteral("is_selfie_required");
inline const QString filterType = QStringLiteral("filter_type");
inline const QString filterParam = QStringLiteral("filter_param");
inline const QString accessToken = QStringLiteral("access-token");
inline const QString client = QStringLiteral("client");
inline const QString uid = QStringLiteral("uid");
inline const QString workGeo = QStringLiteral("work_geo");
inline const QString homeGeo = QStringLiteral("home_geo");
inline const QString latitude = QStringLiteral("latitude");
inline const QString longitude = QStringLiteral("longitude");
inline const QString zoom = QStringLiteral("zoom");
inline const QString login = QStringLiteral("login");
inline const QString password = QStringLiteral("password");
inline const QString accountType = QStringLiteral("account_type");
inline const QString esiaOid = QStringLiteral("esia_oid");
inline const QString shelfKey = QStringLiteral("shelf_key");
/** The digest of sign-in values a sign-out ended but could not empty from their file. */
inline const QString endedSignIn = QStringLiteral("ended_sign_in");
inline const QString lightThemeOn = QStringLiteral("light_theme_on");
/** Full paths, read without entering the group. */
inline const QString emailPath = QStringLiteral("agent/email");
inline const QString lightThemeOnPath = QStringLiteral("agent/light_theme_on");
} // namespace Agent

inline const QString dailyTrackGroup = QStringLiteral("dailyTrack");
namespace DailyTrack {
inline const QString enabled = QStringLiteral("dailyTrackEnabled");
inline const QString isStartPoint = QStringLiteral("dailyTrackIsStartPoint");
inline const QString isFinishPoint = QStringLiteral("dailyTrackIsFinishPoint");
inline const QString id = QStringLiteral("dailyTrackId");
/** Track id (as text) to the id of the account that recorded it. */
inline const QString accounts = QStringLiteral("dailyTrackAccounts");
} // namespace DailyTrack

inline const QString executionGroup = QStringLiteral("execution");
namespace Execution {
inline const QString lastPosition = QStringLiteral("LAST_POSITION");
inline const QString lastPositionType = QStringLiteral("LAST_POSITION_TYPE");
inline const QString isRunning = QStringLiteral("IS_RUNNING");
inline const QString recordingTracks = QStringLiteral("RECORDING_TRACKS");
/** An array: the audio recordings started and neither attached nor refused yet. */
inline const QString audioRecordings = QStringLiteral("AUDIO_RECORDINGS");
/** An array: what the server took of executions after the sign-in they were sent under had ended. */
inline const QString lateAcceptances = QStringLiteral("LATE_ACCEPTANCES");
inline const QString filterSorting = QStringLiteral("FILTER_SORTING");
inline const QString filterPriority = QStringLiteral("FILTER_PRIORITY");
inline const QString filterDistance = QStringLiteral("FILTER_DISTANCE");
inline const QString filterExecBefore = QStringLiteral("FILTER_EXEC_BEFORE");
inline const QString filterPlanned = QStringLiteral("FILTER_PLANNED");
inline const QString filterState = QStringLiteral("FILTER_STATE");
inline const QString filterStage = QStringLiteral("FILTER_STAGE");
inline const QString filterCompletedAt = QStringLiteral("FILTER_COMPLETED_AT");
inline const QString isExecutedFilter = QStringLiteral("IS_EXECUTED_FILTER");
inline const QString isOverdueFilter = QStringLiteral("IS_OVERDUE_FILTER");
inline const QString filterCompletedAtFromDate = QStringLiteral("FILTER_COMPLETED_AT_FROM_DATE");
inline const QString filterCompletedAtToDate = QStringLiteral("FILTER_COMPLETED_AT_TO_DATE");
inline const QString filterNotificationGroup = QStringLiteral("FILTER_NOTIFICATION_GROUP");
inline const QString filterNotificationUpdatedAt = QStringLiteral("FILTER_NOTIFICATION_UPDATED_AT");
inline const QString filterNotificationUnseen = QStringLiteral("FILTER_NOTIFICATION_UNSEEN");
inline const QString filterNotificationType = QStringLiteral("FILTER_NOTIFICATION_TYPE");
inline const QString filterNotificationIsVks = QStringLiteral("FILTER_NOTIFICATION_IS_VKS");
/** The saved filter set: removed as a whole, and nothing else with it. */
inline const QStringList filterSet = {
    filterSorting, filterPriority, filterDistance, filterExecBefore, filterPlanned, filterState,
    filterStage, filterCompletedAt, isExecutedFilter, isOverdueFilter, filterCompletedAtFromDate,
    filterCompletedAtToDate, filterNotificationGroup, filterNotificationUpdatedAt,
    filterNotificationUnseen, filterNotificationType, filterNotificationIsVks,
};
} // namespace Execution

inline const QString geoGroup = QStringLiteral("geo");
namespace Geo {
inline const QString latitude = QStringLiteral("latitude");
inline const QString longitude = QStringLiteral("longitude");
inline const QString horizontalAccuracy = QStringLiteral("horizontalAccuracy");
inline const QString groundSpeed = QStringLiteral("groundSpeed");
inline const QString gpsTimestamp = QStringLiteral("gpsTimestamp");
inline const QString lastGpsSystemTimestamp = QStringLiteral("lastGpsSystemTimestamp");
inline const QString lastCellSystemTimestamp = QStringLiteral("lastCellSystemTimestamp");
} // namespace Geo

inline const QString helpGroup = QStringLiteral("help");
namespace Help {
inline const QString logsFolderMaxSize = QStringLiteral("LOGS_FOLDER_MAX_SIZE");
inline const QString guideState = QStringLiteral("GUIDE_STATE");
inline const QString wifiOnlyState = QStringLiteral("WIFI_ONLY_STATE");
} // namespace Help

inline const QString pushMessageGroup = QStringLiteral("pushMessage");
namespace PushMessage {
inline const QString pushToken = QStringLiteral("PUSH_TOKEN");
} // namespace PushMessage

inline const QString deviceGroup = QStringLiteral("device");
namespace Device {
inline const QString uniqueDeviceId = QStringLiteral("UNIQUE_DEVICE_ID");
} // namespace Device

/** A QSettings array, not a group: entries with the single key "id". */
inline const QString readedIdsArray = QStringLiteral("readedIds");
namespace ReadedIds {
inline const QString id = QStringLiteral("id");
} // namespace ReadedIds

} // namespace SettingsKeys

// Groups and keys of the read-only deployment file.
namespace ConfigKeys {

inline const QString debugGroup = QStringLiteral("debug");
inline const QString backendGroup = QStringLiteral("backend");
/** Holds a slash, so its keys sit under the nested INI section of that path. */
inline const QString quickInputGroup = QStringLiteral("US-249/quick_input");
inline const QString activitiesGroup = QStringLiteral("activities");
inline const QString offlineModeGroup = QStringLiteral("offlinemode");

inline const QString debugButtonsEnabled = QStringLiteral("DEBUG_BUTTONS_ENABLED");
inline const QString serverUrl = QStringLiteral("SERVER_URL");
inline const QString port = QStringLiteral("PORT");
inline const QString isHttps = QStringLiteral("IS_HTTPS");
inline const QString textComponentCodeFullName = QStringLiteral("TEXT_COMPONENT_CODE_FULLNAME");
inline const QString textComponentCodeOtherName = QStringLiteral("TEXT_COMPONENT_CODE_OTHERNAME");
inline const QString injunctionsEnabled = QStringLiteral("INJUNCTIONS_ENABLED");
inline const QString useAppealOffline = QStringLiteral("USE_APPEAL_OFFLINE");
inline const QString noticesEnabled = QStringLiteral("NOTICES_ENABLED");

} // namespace ConfigKeys
