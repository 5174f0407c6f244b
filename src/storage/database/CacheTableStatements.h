/*
 * Holds the SQL text of the offline cache tables as shared constants; nothing here runs a
 * statement. Each is CREATE TABLE IF NOT EXISTS, so running one against an existing table leaves
 * its columns as they are, and a new column needs a migration as well. Activities, tasks, filters
 * and notifications are parents whose detail tables refer to them with ON DELETE CASCADE. That
 * cascade works because DatabaseManager switches foreign_keys on for the connection it opens. A
 * parent row has to be stored before its details, and replacing it with INSERT OR REPLACE deletes
 * the old row and its details too.
 */
#pragma once

#include "common/constants/DatabaseNames.h"

#include <QString>

// The statements that create the tables of data kept for offline use: task lists, activities,
// filters, task states, notifications, profile, screens, daily track and the schema versions.
// Declared types decide each column's affinity: keep them exactly as written.

namespace CacheTableStatements {

// No key is declared, so the table takes several rows, even with an equal version; a reader has to
// choose the row it wants, for example by the highest version.
inline const QString dbVersion = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS DbVersion ("
    "version\tINTEGER, "
    "inserted_at\tBIGINT);");

// The key is declared INT, not INTEGER, so it is no alias of SQLite's rowid: an insert that leaves
// executionId out gets NULL, not a generated number. No foreign key ties it to taskdbitem, so
// deleting a task leaves its counts here.
inline const QString taskState = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS TaskState ("
    "executionId\tINT, "
    "done\tINT, "
    "total\tINT, "
    "PRIMARY KEY(executionId));");

// Parent of FilterItemValue: deleting a filter removes its values.
inline const QString filterItem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS FilterItem ("
    "id\tInteger UNIQUE, "
    "name\tTEXT, "
    "type\tTEXT, "
    "attribute\tINTEGER, "
    "PRIMARY KEY(id));");

// The id alone is the key, so a value's id must be unique across all filters, not just within its
// own. A row with a NULL id_filterItem passes the foreign key check but belongs to no filter, and
// no cascade removes it.
inline const QString filterItemValue = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS FilterItemValue ("
    "id\tInteger UNIQUE, "
    "id_filterItem\tINTEGER, "
    "name\tTEXT, "
    "position\tINTEGER, "
    "PRIMARY KEY(id), "
    "FOREIGN KEY(id_filterItem) REFERENCES FilterItem(id) ON DELETE CASCADE);");

// Parent, by vaskId, of the subject, object, inspector, document and media tables below, and of
// the signers and sign requests in ExecutionTableStatements. Those foreign keys need vaskId to
// stay a primary key or unique; otherwise writes to the child tables fail with a foreign key
// mismatch.
inline const QString activitydbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS activitydbitem ("
    "num\tINTEGER, "
    "activityTypeId\tINTEGER, "
    "strId\tTEXT, "
    "vaskId\tTEXT, "
    "kno\tTEXT, "
    "actorEsia\tTEXT, "
    "activityType\tTEXT, "
    "activityName\tTEXT, "
    "shortNum\tTEXT, "
    "shortName\tTEXT, "
    "name\tTEXT, "
    "mediaConnectionType\tTEXT, "
    "meetingPlanAvailable\tBOOLEAN, "
    "roomIdString\tTEXT, "
    "mediaSchedule\tINTEGER, "
    "createdAt\tBIGINT, "
    "updatedAt\tBIGINT, "
    "erpId\tTEXT, "
    "reglamentCode\tTEXT, "
    "knmType\tTEXT, "
    "drenForm\tTEXT, "
    "beginDate\tBIGINT, "
    "planDate\tBIGINT, "
    "statusCode\tTEXT, "
    "allowComplete\tBOOLEAN, "
    "isDownloadedActivity\tBOOLEAN, "
    "PRIMARY KEY(vaskId));");

// Ids are unique within one activity only: ("A", 1) and ("B", 1) stand side by side, while a
// second ("A", 1) conflicts. In a key of two columns SQLite does not generate the id, so the
// writer must supply it. TEXT keeps the leading zeros of inn and ogrn.
inline const QString subjectdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS subjectdbitem ("
    "activityTypeId\tINTEGER, "
    "vaskId\tTEXT, "
    "id\tINTEGER, "
    "name\tTEXT, "
    "inn\tTEXT, "
    "ogrn\tTEXT, "
    "typeId\tTEXT, "
    "PRIMARY KEY(vaskId,id), "
    "FOREIGN KEY(vaskId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

// The coordinates are one text value, unlike the coordX and coordY numbers of taskdbitem, so SQL
// cannot compare them as numbers without parsing them first.
inline const QString objectdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS objectdbitem ("
    "activityTypeId\tINTEGER, "
    "vaskId\tTEXT, "
    "id\tINTEGER, "
    "name\tTEXT, "
    "fullAddress\tTEXT, "
    "coordinates\tTEXT, "
    "geometryType\tTEXT, "
    "markerId\tINTEGER, "
    "PRIMARY KEY(vaskId,id), "
    "FOREIGN KEY(vaskId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

// The key uses id, not inspectorId, so one inspectorId may occur twice in an activity under
// different ids.
inline const QString inspectordbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS inspectordbitem ("
    "activityTypeId\tINTEGER, "
    "vaskId\tTEXT, "
    "id\tINTEGER, "
    "inspectorId\tTEXT, "
    "name\tTEXT, "
    "login\tTEXT, "
    "position\tTEXT, "
    "email\tTEXT, "
    "mobile\tTEXT, "
    "PRIMARY KEY(vaskId,id), "
    "FOREIGN KEY(vaskId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

// Nothing makes fileId unique: two rows, even of one activity, may name the same file, so look a
// row up by vaskId and id.
inline const QString documentsfiledbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS documentsfiledbitem ("
    "activityTypeId\tINTEGER, "
    "vaskId\tTEXT, "
    "id\tINTEGER, "
    "docName\tTEXT, "
    "fileId\tTEXT, "
    "mimeType\tTEXT, "
    "name\tTEXT, "
    "PRIMARY KEY(vaskId,id), "
    "FOREIGN KEY(vaskId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

// The signrequests table refers to this key (vaskId, id) without a cascade, so deleting a media
// row that a request still names fails. Deleting the whole activity works, because its requests go
// in the same statement.
inline const QString mediafiledbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS mediafiledbitem ("
    "activityTypeId\tINTEGER, "
    "vaskId\tTEXT, "
    "id\tINTEGER, "
    "name\tTEXT, "
    "duration\tINTEGER, "
    "position\tINTEGER, "
    "srt_url\tTEXT, "
    "type\tTEXT, "
    "url\tTEXT, "
    "signRequired\tBOOL, "
    "isSigned\tBOOL, "
    "PRIMARY KEY(vaskId,id), "
    "FOREIGN KEY(vaskId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

// AUTOINCREMENT keeps ids from being reused: after points 1 to 3 are written and 3 is deleted, the
// next is 4. This form and the owned one below create the same table name, so whichever runs first
// fixes the columns; running the other later does not add accountId.
inline const QString dailytracklocationdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS dailytracklocationdata ("
    "id\tINTEGER NOT NULL, "
    "trackId\tINTEGER, "
    "lat\tDOUBLE, "
    "lon\tDOUBLE, "
    "time\tBIGINT, "
    "speed\tFLOAT, "
    "accuracy\tFLOAT, "
    "PRIMARY KEY(id AUTOINCREMENT));");

// The daily track as it is written now: each point names the account that recorded it, NULL for the
// points an older release wrote.
inline const QString dailytracklocationdataOwned = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS dailytracklocationdata ("
    "id\tINTEGER NOT NULL, "
    "trackId\tINTEGER, "
    "lat\tDOUBLE, "
    "lon\tDOUBLE, "
    "time\tBIGINT, "
    "speed\tFLOAT, "
    "accuracy\tFLOAT, "
    "accountId\tINTEGER, "
    "PRIMARY KEY(id AUTOINCREMENT));");

// Parent, by executionId, of the attachment, measure, dimension, track, polygon and meeting
// request tables. As a single INTEGER key it is the rowid, so an insert without executionId does
// not fail but gets a number SQLite picks.
inline const QString taskdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS taskdbitem ("
    "executionId\tINTEGER, "
    "type\tTEXT, "
    "issueTaskId\tINTEGER, "
    "actorId\tINTEGER, "
    "coordX\tDOUBLE, "
    "coordY\tDOUBLE, "
    "markerId\tINTEGER, "
    "name\tTEXT, "
    "address\tTEXT, "
    "markerColor\tTEXT, "
    "markerImage\tTEXT, "
    "markerPriority\tINTEGER, "
    "iconColor\tTEXT, "
    "research\tBOOLEAN, "
    "reservationTime\tBIGINT, "
    "completionTime\tBIGINT, "
    "deathTime\tBIGINT, "
    "deathTimeType\tTEXT, "
    "localCreatedAt\tBIGINT, "
    "startTime\tBIGINT, "
    "endTime\tBIGINT, "
    "instruction\tTEXT, "
    "state\tINTEGER, "
    "phone\tTEXT, "
    "position\tINTEGER, "
    "isInProgress\tBOOLEAN, "
    "plannedStartTime\tBIGINT, "
    "planTime\tBIGINT, "
    "plannedFinishTime\tBIGINT, "
    "canCancel\tBOOLEAN, "
    "distance\tDOUBLE, "
    "cleaningType\tTEXT, "
    "backup\tBOOLEAN, "
    "mediaServerUrl\tTEXT, "
    "roomCreated\tTEXT, "
    "roomId\tINTEGER, "
    "roomName\tTEXT, "
    "roomPin\tINTEGER, "
    "roomUid\tINTEGER, "
    "roomOrganization\tTEXT, "
    "mediaSchedule\tINTEGER, "
    "mediaConnectionType\tTEXT, "
    "isDownloadedWithServer\tBOOLEAN, "
    "sExecutionId\tTEXT, "
    "taskType\tTEXT, "
    "kind\tTEXT, "
    "required\tBOOLEAN, "
    "canPerform\tBOOLEAN, "
    "standardEntityId\tINTEGER, "
    "vaskType\tTEXT, "
    "taskSource\tTEXT, "
    "docId\tTEXT, "
    "autoId\tINTEGER, "
    "PRIMARY KEY(executionId));");

// The appealId alone is the key, so an appeal has at most one active task row and a second insert
// conflicts. No foreign key removes it with the activity.
inline const QString activityactivetaskdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS activityactivetaskdbitem ("
    "activityTypeId\tINTEGER, "
    "subserviceId\tTEXT, "
    "subserviceGuid\tTEXT, "
    "processId\tTEXT, "
    "appealId\tTEXT, "
    "PRIMARY KEY(appealId));");

// Same shape as the active task table, with eventId in place of processId: one event row for each
// appealId, also cleared separately from the activity.
inline const QString activityeventdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS activityeventdbitem ("
    "activityTypeId\tINTEGER, "
    "subserviceId\tTEXT, "
    "subserviceGuid\tTEXT, "
    "eventId\tTEXT, "
    "appealId\tTEXT, "
    "PRIMARY KEY(appealId));");

// Task ids are unique within an appeal. The executionId is TEXT here but INTEGER in taskdbitem;
// SQLite converts the text when the two columns are compared, so '42' matches 42. No foreign key
// links the row to an activity or a task.
inline const QString activitytaskdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS activitytaskdbitem ("
    "appealId\tTEXT, "
    "id\tTEXT, "
    "taskId\tTEXT, "
    "createdAt\tINTEGER, "
    "completedAt\tINTEGER, "
    "executionId\tTEXT, "
    "performee\tTEXT, "
    "planTime\tINTEGER, "
    "name\tTEXT, "
    "type\tTEXT, "
    "assignee\tTEXT, "
    "autocomplete\tBOOL, "
    "isCompleted\tBOOL, "
    "isEvent\tBOOL, "
    "downloadAvailable\tBOOLEAN, "
    "downloadedActivity\tBOOLEAN, "
    "PRIMARY KEY(appealId, id));");

// The position is part of the key, so reordering must avoid a clash midway: with files at 0 and 1,
// moving 0 to 1 fails while the other row still holds 1.
inline const QString taskfileattachmentdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS taskfileattachmentdbitem ("
    "executionId\tINTEGER, "
    "position\tINTEGER, "
    "filePath\tTEXT, "
    "name\tTEXT, "
    "srtUrl\tTEXT, "
    "type\tTEXT, "
    "duration\tINTEGER, "
    "PRIMARY KEY(executionId,position), "
    "FOREIGN KEY(executionId) REFERENCES taskdbitem(executionId) ON DELETE CASCADE);");

// The taskId holds the task's executionId, not its issueTaskId, and dbId needs to be unique only
// within that task.
inline const QString taskmeasuredbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS taskmeasuredbitem ("
    "dbId\tINTEGER, "
    "taskId\tINTEGER, "
    "entityId\tINTEGER, "
    "entityName\tTEXT, "
    "type\tTEXT, "
    "entityValueId\tINTEGER, "
    "entityValueName\tTEXT, "
    "PRIMARY KEY(dbId,taskId), "
    "FOREIGN KEY(taskId) REFERENCES taskdbitem(executionId) ON DELETE CASCADE);");

// The measure columns plus valueAttributeId. Being a separate table, it may use the same dbId and
// taskId pair as a measure.
inline const QString taskdimensiondbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS taskdimensiondbitem ("
    "dbId\tINTEGER, "
    "taskId\tINTEGER, "
    "entityId\tINTEGER, "
    "entityName\tTEXT, "
    "type\tTEXT, "
    "entityValueId\tINTEGER, "
    "entityValueName\tTEXT, "
    "valueAttributeId\tINTEGER, "
    "PRIMARY KEY(dbId,taskId), "
    "FOREIGN KEY(taskId) REFERENCES taskdbitem(executionId) ON DELETE CASCADE);");

// Points carry no position column; reading them ORDER BY id gives the order in which they were
// inserted when SQLite assigns the ids.
inline const QString tasktrackdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tasktrackdbitem ("
    "id\tINTEGER, "
    "lat\tDOUBLE, "
    "lng\tDOUBLE, "
    "taskId\tINTEGER, "
    "PRIMARY KEY(id AUTOINCREMENT), "
    "FOREIGN KEY(taskId) REFERENCES taskdbitem(executionId) ON DELETE CASCADE);");

// Without AUTOINCREMENT a generated id is normally the highest one plus 1, so deleting point 4 of
// 4 lets the next point take 4 again. Ids are shared by the polygons of all tasks.
inline const QString taskpolygondbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS taskpolygondbitem ("
    "id\tINTEGER, "
    "lat\tDOUBLE, "
    "lng\tDOUBLE, "
    "taskId\tINTEGER, "
    "PRIMARY KEY(id), "
    "FOREIGN KEY(taskId) REFERENCES taskdbitem(executionId) ON DELETE CASCADE);");

// The executionId is both key and foreign key, so a task has at most one meeting request. The
// executionIdInsideStruct is stored beside it without any constraint.
inline const QString vksmeetingrequestdbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS vksmeetingrequestdbitem ("
    "executionId\tINTEGER, "
    "vksRequestId\tINTEGER, "
    "actorId\tINTEGER, "
    "createdAt\tBIGINT, "
    "executionIdInsideStruct\tINTEGER, "
    "meetingTime\tBIGINT, "
    "status\tTEXT, "
    "updatedAt\tBIGINT, "
    "PRIMARY KEY(executionId), "
    "FOREIGN KEY(executionId) REFERENCES taskdbitem(executionId) ON DELETE CASCADE);");

// The history and the received pushes keep the same columns.
inline const QString notificationColumns = QStringLiteral(
    "notificationId\tINTEGER, "
    "stageId\tINTEGER, "
    "executionId\tINTEGER, "
    "name\tTEXT, "
    "title\tTEXT, "
    "body\tTEXT, "
    "updatedAt\tBIGINT, "
    "actorId\tINTEGER, "
    "groupName\tTEXT, "
    "appealId\tTEXT, "
    "activityType\tTEXT, "
    "noticeKey\tTEXT, "
    "submissionId\tTEXT, "
    "activityTypeId\tINTEGER, "
    "coordX\tDOUBLE, "
    "coordY\tDOUBLE, "
    "isUnseen\tBOOLEAN, "
    "type\tINTEGER, "
    "isEventAssigment\tBOOLEAN, "
    "isEventTimeChange\tBOOLEAN, "
    "isEventReminder\tBOOLEAN, "
    "isVks\tBOOLEAN, "
    "PRIMARY KEY(notificationId)");

// Joined from parts when the program starts, so notificationColumns must stay defined above it.
// The column text ends after its key, and the closing bracket comes from here. The dimension table
// spells its parent as notificationdbitem, so the name constant has to agree with that.
inline const QString notificationdbitem = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + DatabaseNames::notificationTable
                                          + QStringLiteral(" (") + notificationColumns + QStringLiteral(");");

// A table of its own, so one notificationId may be both here and in the history; deleting it from
// one leaves the other.
inline const QString pushnotificationdbitem = QStringLiteral("CREATE TABLE IF NOT EXISTS ")
                                              + DatabaseNames::pushNotificationTable + QStringLiteral(" (")
                                              + notificationColumns + QStringLiteral(");");

// Dimensions hang on the history table only: with foreign keys on, inserting one for a
// notification stored just as a push fails.
inline const QString notificationdimensiondbitem = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS notificationdimensiondbitem ("
    "dbId\tINTEGER, "
    "notificationId\tINTEGER, "
    "entityId\tINTEGER, "
    "entityName\tTEXT, "
    "type\tTEXT, "
    "entityValueId\tINTEGER, "
    "entityValueName\tTEXT, "
    "valueAttributeId\tINTEGER, "
    "PRIMARY KEY(dbId,notificationId), "
    "FOREIGN KEY(notificationId) REFERENCES notificationdbitem(notificationId) ON DELETE CASCADE);");

// One row for each screen id; storing a screen again needs a replace or an update, since a plain
// insert conflicts.
inline const QString screendata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS screendata ("
    "id\tINTEGER, "
    "name\tTEXT, "
    "description\tTEXT, "
    "title\tTEXT, "
    "platform\tTEXT, "
    "PRIMARY KEY(id));");

// The key does not limit the table to one row, so profiles with different ids can coexist.
// Company_id, Subject_id and organizationId have no foreign keys, so a profile can be stored
// before the lists they point into.
inline const QString profile = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Profile ("
    "id\tINTEGER NOT NULL, "
    "email\tTEXT, "
    "firstName\tTEXT, "
    "lastName\tTEXT, "
    "actorPosition\tTEXT, "
    "middleName\tTEXT, "
    "phoneNumber\tTEXT, "
    "avatar\tTEXT, "
    "Company_id\tINTEGER, "
    "selfPosition\tTEXT, "
    "snils\tTEXT, "
    "workAddress\tTEXT, "
    "homeAddress\tTEXT, "
    "workGeoX\tDOUBLE, "
    "workGeoY\tDOUBLE, "
    "homeGeoX\tDOUBLE, "
    "homeGeoY\tDOUBLE, "
    "lastSignInAt\tBIGINT, "
    "mask\tBOOLEAN, "
    "Subject_id\tint, "
    "timeOfReceipt\tBIGINT, "
    "accountType\tTEXT, "
    "organizationUpdateAvailable\tBOOLEAN, "
    "organizationId\tINTEGER, "
    "organizationName\tTEXT, "
    "organizationOgrn\tTEXT, "
    "organizationInn\tTEXT, "
    "PRIMARY KEY(id));");

// No column names a profile, so the rows form one list for the whole database, not one for each
// account.
inline const QString availableOrganization = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS AvailableOrganization ("
    "id\tINTEGER NOT NULL, "
    "name\tTEXT, "
    "ogrn\tTEXT, "
    "inn\tTEXT, "
    "PRIMARY KEY(id));");

// SQLite does not derive searchName from name here; code that changes one must write the other.
inline const QString subjects = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Subjects ("
    "id\tINTEGER NOT NULL, "
    "name\tTEXT, "
    "position\tINTEGER, "
    "fullName\tTEXT, "
    "searchName\tTEXT, "
    "PRIMARY KEY(id));");

// Subject_id is a plain number without a foreign key: companies may be loaded before their
// subject, and remain when it is deleted.
inline const QString companies = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Companies ("
    "id\tINTEGER NOT NULL, "
    "name\tTEXT, "
    "position\tINTEGER, "
    "searchName\tTEXT, "
    "Subject_id\tINTEGER, "
    "PRIMARY KEY(id));");

// Only the generated id is unique, so storing the same fields twice doubles them unless the table
// is cleared first. Unlike isRequired, readOnly is TEXT, so a 1 written to it reads back as the
// text '1'.
inline const QString profileSchema = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS ProfileSchema ("
    "id\tINTEGER, "
    "name\tTEXT, "
    "type\tTEXT, "
    "title\tTEXT, "
    "defaultValue\tTEXT, "
    "isRequired\tBOOLEAN, "
    "readOnly\tTEXT, "
    "PRIMARY KEY(id AUTOINCREMENT));");

} // namespace CacheTableStatements
