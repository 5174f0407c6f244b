/*
 * Turns activity records into rows of the activity cache and rows back into records. Writing is
 * positional: a column list and the value list built for it must be changed together, because
 * nothing here checks that they match. Reading goes by column name, so the order of a select does
 * not matter but the spelling of the names does. The readers take the query by const reference and
 * do not advance it, so the caller must have placed it on a row. Absent optional values pass
 * through one helper on the way out, and most readers hand a NULL on as an empty text or 0.
 */
#include "ActivityRowMappers.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/JsonTextColumns.h"

#include <QJsonArray>
#include <QVariant>

namespace ActivityRowMappers {

namespace {

// Takes the NULL's type from a default-constructed Value, so callers need not name it: a
// boost::optional<QString> passes QVariant::String. Value must therefore be default constructible
// and known to QVariant.
template<typename Value>
QVariant nullable(const boost::optional<Value> &value)
{
    return DaoQueries::optionalOrNull(value, QVariant::fromValue(Value()).type());
}

// The name is wrapped as Latin-1, so column names passed here must be plain ASCII literals.
QVariant column(const QSqlQuery &query, const char *name)
{
    return ColumnIndexes::value(query, QLatin1String(name));
}

// A NULL column becomes an empty string, so the result cannot tell NULL from a stored empty text.
// Where that difference matters, take column() and test isNull(), as readObject does.
QString text(const QSqlQuery &query, const char *name)
{
    return column(query, name).toString();
}


} // namespace

// Some names differ from the record's fields: strId takes the activity's id, roomIdString its
// roomId and statusCode the code inside its status.
const QStringList activityColumns = {
    QStringLiteral("num"), QStringLiteral("activityTypeId"), QStringLiteral("strId"), QStringLiteral("vaskId"),
    QStringLiteral("kno"), QStringLiteral("actorEsia"), QStringLiteral("activityType"),
    QStringLiteral("activityName"), QStringLiteral("shortNum"), QStringLiteral("shortName"), QStringLiteral("name"),
    QStringLiteral("mediaConnectionType"), QStringLiteral("meetingPlanAvailable"), QStringLiteral("roomIdString"),
    QStringLiteral("mediaServerUrl"), QStringLiteral("mediaSchedule"), QStringLiteral("createdAt"),
    QStringLiteral("updatedAt"), QStringLiteral("erpId"), QStringLiteral("reglamentCode"), QStringLiteral("knmType"),
    QStringLiteral("drenForm"), QStringLiteral("beginDate"), QStringLiteral("planDate"), QStringLiteral("statusCode"),
    QStringLiteral("allowComplete"), QStringLiteral("isDownloadedActivity"),
};

// The type id and the downloaded flag come from the arguments, not from the record. The position
// in this list alone decides the column: two neighbours of one kind, such as shortNum and
// shortName, would trade places without any error. A new column needs an entry at the same index
// here and in activityColumns, and a named read in readActivity.
QVariantList activityValues(const ServerActivityData &activity, int activityTypeId, bool downloaded)
{
    return {activity.num,
            activityTypeId,
            activity.id,
            activity.vaskId,
            activity.kno,
            activity.actorEsia,
            activity.activityType,
            activity.activityName,
            activity.shortNum,
            activity.shortName,
            activity.name,
            activity.mediaConnectionType,
            activity.meetingPlanAvailable,
            activity.roomId,
            activity.mediaServerUrl,
            activity.mediaSchedule,
            activity.createdAt,
            activity.updatedAt,
            nullable(activity.erpId),
            nullable(activity.reglamentCode),
            nullable(activity.knmType),
            nullable(activity.drenForm),
            nullable(activity.beginDate),
            nullable(activity.planDate),
            activity.status.code,
            activity.allowComplete,
            downloaded};
}

// A NULL in an optional column reaches the constructor as an empty text or 0, not as an absent
// value. The num column is written but not read back.
ServerActivityData readActivity(const QSqlQuery &query)
{
    // Both values are needed twice below: as fields of the activity and inside its
    // ServerAppealInfoData. The two places must agree, so each is read once.
    const QString knmType = text(query, "knmType");
    const QString drenForm = text(query, "drenForm");
    // The constructor takes its arguments by position, with empty braces for the parts that this
    // row does not hold. Times go through toLongLong because milliseconds or late dates would not
    // fit an int.
    return ServerActivityData(
        text(query, "strId"), text(query, "vaskId"), text(query, "kno"), text(query, "actorEsia"),
        text(query, "activityType"), text(query, "activityName"), text(query, "shortNum"), text(query, "shortName"),
        text(query, "name"), text(query, "mediaConnectionType"), column(query, "meetingPlanAvailable").toBool(),
        text(query, "roomIdString"), text(query, "mediaServerUrl"), column(query, "mediaSchedule").toInt(),
        column(query, "createdAt").toLongLong(), column(query, "updatedAt").toLongLong(), text(query, "erpId"),
        text(query, "reglamentCode"), knmType, drenForm, column(query, "beginDate").toLongLong(),
        column(query, "planDate").toLongLong(), {}, {}, {}, {}, {}, ServerAppealInfoData(knmType, drenForm, {}), {},
        {}, ServerActivityStatusData(text(query, "statusCode"), QString(), QString()),
        column(query, "allowComplete").toBool(), column(query, "activityTypeId").toInt(),
        column(query, "isDownloadedActivity").toBool());
}

const QStringList subjectColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("vaskId"), QStringLiteral("id"), QStringLiteral("name"),
    QStringLiteral("inn"), QStringLiteral("ogrn"), QStringLiteral("typeId"),
};

// The id column is the subject's place in the list, not an id from the record: three subjects get
// 1, 2 and 3 under the same activity type and vaskId. The numbers restart for each call, so they
// tell rows apart only together with those two values. An empty list gives no rows.
QList<QVariantList> subjectRows(const QList<ServerSubjectData> &subjects, int activityTypeId, const QString &vaskId)
{
    QList<QVariantList> rows;
    for (int i = 0; i < subjects.size(); ++i) {
        const ServerSubjectData &subject = subjects.at(i);
        rows.append({activityTypeId, vaskId, i + 1, nullable(subject.name), nullable(subject.inn),
                     nullable(subject.ogrn), nullable(subject.typeId)});
    }
    return rows;
}

// Neither the activity's key nor the row number is returned, so the caller has to know which
// activity it asked for.
ServerSubjectData readSubject(const QSqlQuery &query)
{
    return ServerSubjectData(text(query, "name"), text(query, "inn"), text(query, "ogrn"), text(query, "typeId"));
}

const QStringList objectColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("vaskId"), QStringLiteral("id"),
    QStringLiteral("name"), QStringLiteral("fullAddress"), QStringLiteral("coordinates"),
    QStringLiteral("geometryType"), QStringLiteral("markerId"),
};

// Rows are numbered from 1 by list position, as in subjectRows. The geometry is split over two
// columns, its coordinates as JSON text and its type as plain text.
QList<QVariantList> objectRows(const QList<ServerObjectData> &objects, int activityTypeId, const QString &vaskId)
{
    QList<QVariantList> rows;
    for (int i = 0; i < objects.size(); ++i) {
        const ServerObjectData &object = objects.at(i);
        // Left as invalid variants when the object has no geometry, which gives the two NULLs that
        // readObject looks for.
        QVariant coordinates;
        QVariant geometryType;
        if (object.geometry) {
            // The coordinates are a variant list that may be nested, so JSON keeps their shape: a
            // point of 37.5 and 55.7 becomes an array of two numbers, a line an array of such
            // arrays.
            coordinates = jsonArrayToText(QJsonArray::fromVariantList(object.geometry->coordinates));
            geometryType = object.geometry->type;
        }
        rows.append({activityTypeId, vaskId, i + 1, object.name, nullable(object.fullAddress), coordinates,
                     geometryType, object.markerId});
    }
    return rows;
}

ServerObjectData readObject(const QSqlQuery &query)
{
    // An object stored without a geometry has both columns NULL; nested arrays (a line, a polygon)
    // read back as they were written.
    const QVariant coordinates = column(query, "coordinates");
    const QVariant geometryType = column(query, "geometryType");
    boost::optional<ServerGeometryData> geometry;
    // One filled column is enough to build a geometry: coordinates with a NULL type give a
    // geometry with an empty type. Only when both are NULL does the object come back without one.
    if (!coordinates.isNull() || !geometryType.isNull())
        geometry = ServerGeometryData(textToJsonArray(coordinates.toString()).toVariantList(), geometryType.toString());
    // Kept as a variant so that a NULL address stays absent, while a stored empty address comes
    // back as a present, empty one.
    const QVariant fullAddress = column(query, "fullAddress");
    return ServerObjectData(text(query, "name"),
                            fullAddress.isNull() ? boost::none : boost::make_optional(fullAddress.toString()), geometry,
                            column(query, "markerId").toInt());
}

const QStringList inspectorColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("vaskId"), QStringLiteral("id"),
    QStringLiteral("inspectorId"), QStringLiteral("name"), QStringLiteral("login"),
    QStringLiteral("position"), QStringLiteral("email"), QStringLiteral("mobile"),
};

// Two ids stand side by side here: id is the position in the list, counted from 1, and inspectorId
// is the inspector's own. Only the second is returned by readInspector.
QList<QVariantList> inspectorRows(const QList<ServerInspectorData> &inspectors, int activityTypeId,
                                  const QString &vaskId)
{
    QList<QVariantList> rows;
    for (int i = 0; i < inspectors.size(); ++i) {
        const ServerInspectorData &inspector = inspectors.at(i);
        rows.append({activityTypeId, vaskId, i + 1, inspector.inspectorId, inspector.name, inspector.login,
                     inspector.position, inspector.email, inspector.mobile});
    }
    return rows;
}

ServerInspectorData readInspector(const QSqlQuery &query)
{
    return ServerInspectorData(text(query, "inspectorId"), text(query, "name"), text(query, "login"),
                               text(query, "position"), text(query, "email"), text(query, "mobile"));
}

const QStringList documentFileColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("vaskId"), QStringLiteral("id"), QStringLiteral("docName"),
    QStringLiteral("fileId"), QStringLiteral("mimeType"), QStringLiteral("name"),
};

QList<QVariantList> documentFileRows(const QList<ServerActivityDocumentData> &documents, int activityTypeId,
                                     const QString &vaskId)
{
    QList<QVariantList> rows;
    for (const ServerActivityDocumentData &document : documents) {
        // The row number counts files, not documents: a document with two files and then one with
        // a single file give 1, 2 and 3. A document without files adds no row, so its name is not
        // stored.
        for (const ServerActivityFileData &file : document.files)
            rows.append({activityTypeId, vaskId, rows.size() + 1, document.name, file.id, file.mimeType, file.name});
    }
    return rows;
}

ServerActivityDocumentData readDocumentFile(const QSqlQuery &query)
{
    return ServerActivityDocumentData(
        text(query, "docName"),
        {ServerActivityFileData(text(query, "fileId"), text(query, "mimeType"), text(query, "name"))});
}

const QStringList mediaFileColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("vaskId"), QStringLiteral("id"), QStringLiteral("name"),
    QStringLiteral("duration"), QStringLiteral("position"), QStringLiteral("srt_url"), QStringLiteral("type"),
    QStringLiteral("url"), QStringLiteral("signRequired"), QStringLiteral("isSigned"),
};

// Unlike the other child rows, a media file keeps its own id instead of a list position, and
// readMediaFile gives that id back.
QList<QVariantList> mediaFileRows(const QList<ServerMediaFileData> &files, int activityTypeId, const QString &vaskId)
{
    QList<QVariantList> rows;
    for (const ServerMediaFileData &file : files) {
        rows.append({activityTypeId, vaskId, file.id, file.name, file.duration, file.position, file.srtUrl, file.type,
                     file.url, file.signRequired, file.isSigned});
    }
    return rows;
}

// The last constructor argument has no column in this table and is left absent.
ServerMediaFileData readMediaFile(const QSqlQuery &query)
{
    return ServerMediaFileData(text(query, "name"), column(query, "id").toInt(), column(query, "duration").toInt(),
                               column(query, "position").toInt(), text(query, "srt_url"), text(query, "type"),
                               text(query, "url"), column(query, "signRequired").toBool(),
                               column(query, "isSigned").toBool(), boost::none);
}

const QStringList processColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("subserviceId"), QStringLiteral("subserviceGuid"),
    QStringLiteral("processId"), QStringLiteral("appealId"),
};

// Covers the process itself only. Its tasks are not part of this row and are written through
// activityTaskValues.
QVariantList processValues(const ServerSubserviceProcessData &process, int activityTypeId)
{
    return {activityTypeId, process.subserviceId, process.subserviceGuid, process.processId, process.appealId};
}

// The last two members come back empty, and the activity type is not returned, so a caller that
// needs it must read that column itself.
ServerSubserviceProcessData readProcess(const QSqlQuery &query)
{
    return ServerSubserviceProcessData(text(query, "subserviceId"), text(query, "subserviceGuid"),
                                       text(query, "processId"), text(query, "appealId"), {}, {});
}

const QStringList eventColumns = {
    QStringLiteral("activityTypeId"), QStringLiteral("subserviceId"), QStringLiteral("subserviceGuid"),
    QStringLiteral("eventId"), QStringLiteral("appealId"),
};

QVariantList eventValues(const ServerEventData &event, int activityTypeId)
{
    return {activityTypeId, event.subserviceId, event.subserviceGuid, event.eventId, event.appealId};
}

// The event comes back with its last member empty, like the process above; the caller fills in
// what belongs under it.
ServerEventData readEvent(const QSqlQuery &query)
{
    return ServerEventData(text(query, "subserviceId"), text(query, "subserviceGuid"), text(query, "eventId"),
                           text(query, "appealId"), {});
}

const QStringList activityTaskColumns = {
    QStringLiteral("appealId"), QStringLiteral("id"), QStringLiteral("taskId"), QStringLiteral("createdAt"),
    QStringLiteral("completedAt"), QStringLiteral("executionId"), QStringLiteral("performee"),
    QStringLiteral("planTime"), QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("assignee"),
    QStringLiteral("autocomplete"), QStringLiteral("isCompleted"), QStringLiteral("isEvent"),
    QStringLiteral("downloadAvailable"), QStringLiteral("downloadedActivity"),
};

// The appeal id and the three flags come from the caller. isCompleted and isEvent are variants
// rather than bools because NULL is a third state there, one that the task filters treat apart
// from true and false. The downloaded argument is stored instead of the task's own flag, which
// lets the caller keep a value already in the table.
QVariantList activityTaskValues(const ServerEventTaskData &task, const QString &appealId, const QVariant &isCompleted,
                                const QVariant &isEvent, bool downloaded)
{
    return {appealId,
            task.id,
            task.taskId,
            task.createdAt,
            nullable(task.completedAt),
            // An event listed without an execution id is found by the empty one, never by NULL.
            DaoQueries::keyText(task.executionId),
            nullable(task.performee),
            nullable(task.planTime),
            task.name,
            task.type,
            nullable(task.assignee),
            task.autocomplete,
            isCompleted,
            isEvent,
            task.downloadAvailable,
            downloaded};
}

// appealId, isCompleted and isEvent are not part of the returned task. A NULL completedAt or
// planTime is passed on as 0. The constructor takes autocomplete last, after the two download
// flags, unlike the column order.
ServerEventTaskData readActivityTask(const QSqlQuery &query)
{
    // Times are read at full width: a time after 2038 must not wrap.
    return ServerEventTaskData(text(query, "id"), text(query, "taskId"), column(query, "createdAt").toLongLong(),
                               column(query, "completedAt").toLongLong(), text(query, "executionId"),
                               text(query, "performee"), column(query, "planTime").toLongLong(), text(query, "name"),
                               text(query, "type"), text(query, "assignee"),
                               column(query, "downloadAvailable").toBool(),
                               column(query, "downloadedActivity").toBool(), column(query, "autocomplete").toBool());
}

} // namespace ActivityRowMappers
