/*
 * Builds one activity record from the server's JSON and compares such records. fromJson flattens
 * the nested media connection data into plain members, hands the lists and nested records to their
 * own readers, and passes everything to the one long constructor, which also derives num from the
 * short number. A new member therefore has to be added to the constructor, to the matching place
 * in fromJson's argument list and to the comparison.
 */
#include "ServerActivityData.h"

#include "common/utils/JsonRecordReaders.h"
#include "common/utils/JsonUtils.h"

#include <QJsonValue>

namespace {

// Gives an empty text for a missing key and for a value that is not a string; numbers are not
// converted.
QString text(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toString();
}

// Gives an empty object for a missing key or another type, so lookups can be chained without
// checks: without media_connection_data, its settings, schedule and room are empty too, leaving an
// empty server address and a start time of 0.
QJsonObject object(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toObject();
}

} // namespace

// Copies the arguments as they come and derives num from shortNum in base 10: "017" gives 17,
// while an empty text or one such as "12-A" gives 0, so 0 does not prove that the server sent a
// zero. Inside the initialisers shortNum means the parameter, not the member, so num does not
// depend on the order in which the members are declared.
ServerActivityData::ServerActivityData(
    const QString &id, const QString &vaskId, const QString &kno, const QString &actorEsia,
    const QString &activityType, const QString &activityName, const QString &shortNum, const QString &shortName,
    const QString &name, const QString &mediaConnectionType, bool meetingPlanAvailable, const QString &roomId,
    const QString &mediaServerUrl, int mediaSchedule, qint64 createdAt, qint64 updatedAt,
    const boost::optional<QString> &erpId, const boost::optional<QString> &reglamentCode,
    const boost::optional<QString> &knmType, const boost::optional<QString> &drenForm,
    const boost::optional<qint64> &beginDate, const boost::optional<qint64> &planDate,
    const QList<ServerSubjectData> &subjects, const QList<ServerObjectData> &objects,
    const QList<ServerInspectorData> &inspectors, const QList<ServerActivityDocumentData> &documents,
    const QList<ServerMediaFileData> &mediaFiles, const ServerAppealInfoData &appealInfo,
    const QList<ServerControlActionData> &controlActions,
    const QList<ServerControlCheckListsObject> &controlCheckLists, const ServerActivityStatusData &status,
    bool allowComplete, int activityTypeId, bool isDownloadedActivity)
    : id(id)
    , vaskId(vaskId)
    , kno(kno)
    , actorEsia(actorEsia)
    , activityType(activityType)
    , activityName(activityName)
    , shortNum(shortNum)
    , shortName(shortName)
    , name(name)
    , mediaConnectionType(mediaConnectionType)
    , meetingPlanAvailable(meetingPlanAvailable)
    , roomId(roomId)
    , mediaServerUrl(mediaServerUrl)
    , mediaSchedule(mediaSchedule)
    , createdAt(createdAt)
    , updatedAt(updatedAt)
    , erpId(erpId)
    , reglamentCode(reglamentCode)
    , knmType(knmType)
    , drenForm(drenForm)
    , beginDate(beginDate)
    , planDate(planDate)
    , subjects(subjects)
    , objects(objects)
    , inspectors(inspectors)
    , documents(documents)
    , mediaFiles(mediaFiles)
    , appealInfo(appealInfo)
    , controlActions(controlActions)
    , controlCheckLists(controlCheckLists)
    , status(status)
    , allowComplete(allowComplete)
    , activityTypeId(activityTypeId)
    , isDownloadedActivity(isDownloadedActivity)
    , num(shortNum.toInt(nullptr, 10))
{
}

// The activity type id comes from the caller, not from the JSON, and the record is marked as not
// downloaded. Whoever needs that mark set has to do it apart from this reader.
ServerActivityData ServerActivityData::fromJson(const QJsonObject &json, int activityTypeId)
{
    const QJsonObject connection = object(json, "media_connection_data");
    const QJsonObject settings = object(connection, "settings");
    const QJsonObject schedule = object(connection, "schedule");
    const QJsonObject room = object(connection, "room");

    // Arguments are matched by position, and long runs of them share a type, so a swapped pair
    // would compile and fill the wrong members. Two entries differ from their neighbours:
    // inspectors are read with fromPersonJson instead of the default reader, and the media files
    // come from the key "data".
    return ServerActivityData(
        text(json, "id"), text(json, "vask_id"), text(json, "kno"), text(json, "actor_esia"),
        text(json, "activity_type"), text(json, "activity_name"), text(json, "short_num"), text(json, "short_name"),
        text(json, "name"), text(json, "media_connection_type"),
        json.value(QLatin1String("meeting_plan_available")).toBool(false),
        // The room id may come as a number; keep it exactly as text.
        jsonValueToString(room.value(QLatin1String("id"))), text(settings, "media_server_url"),
        schedule.value(QLatin1String("start_time")).toInt(0), jsonInt64Value(json, QStringLiteral("created_at")),
        jsonInt64Value(json, QStringLiteral("updated_at")), jsonTextUnlessMissing(json, QStringLiteral("erp_id")),
        jsonTextUnlessMissing(json, QStringLiteral("reglament_code")),
        jsonTextUnlessMissing(json, QStringLiteral("knm_type")),
        jsonTextUnlessMissing(json, QStringLiteral("dren_form")),
        jsonInt64UnlessMissing(json, QStringLiteral("begin_date")),
        jsonInt64UnlessMissing(json, QStringLiteral("plan_date")),
        jsonRecordList<ServerSubjectData>(json.value(QLatin1String("subjects"))),
        jsonRecordList<ServerObjectData>(json.value(QLatin1String("objects"))),
        jsonRecordList<ServerInspectorData>(json.value(QLatin1String("inspectors")),
                                            &ServerInspectorData::fromPersonJson),
        jsonRecordList<ServerActivityDocumentData>(json.value(QLatin1String("documents"))),
        jsonRecordList<ServerMediaFileData>(json.value(QLatin1String("data"))),
        ServerAppealInfoData::fromJson(object(json, "appeal_info")),
        jsonRecordList<ServerControlActionData>(json.value(QLatin1String("control_actions"))),
        jsonRecordList<ServerControlCheckListsObject>(json.value(QLatin1String("control_check_lists"))),
        ServerActivityStatusData::fromJson(object(json, "status")), json.value(QLatin1String("allow_complete")).toBool(false),
        activityTypeId, false);
}

// Compares the whole record, not just its identity: two states of one activity with the same id
// but another updatedAt are unequal. The activity type id and the downloaded mark count as well,
// so one reply read under two type ids gives unequal records. Lists must match in order, and an
// unset optional differs from one holding an empty text.
bool ServerActivityData::operator==(const ServerActivityData &other) const
{
    return id == other.id && vaskId == other.vaskId && kno == other.kno && actorEsia == other.actorEsia
        && activityType == other.activityType && activityName == other.activityName && shortNum == other.shortNum
        && shortName == other.shortName && name == other.name && mediaConnectionType == other.mediaConnectionType
        && meetingPlanAvailable == other.meetingPlanAvailable && roomId == other.roomId
        && mediaServerUrl == other.mediaServerUrl && mediaSchedule == other.mediaSchedule
        && createdAt == other.createdAt && updatedAt == other.updatedAt && erpId == other.erpId
        && reglamentCode == other.reglamentCode && knmType == other.knmType && drenForm == other.drenForm
        && beginDate == other.beginDate && planDate == other.planDate && subjects == other.subjects
        && objects == other.objects && inspectors == other.inspectors && documents == other.documents
        && mediaFiles == other.mediaFiles && appealInfo == other.appealInfo
        && controlActions == other.controlActions && controlCheckLists == other.controlCheckLists
        && status == other.status && allowComplete == other.allowComplete && activityTypeId == other.activityTypeId
        && isDownloadedActivity == other.isDownloadedActivity && num == other.num;
}
