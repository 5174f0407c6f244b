#pragma once

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerEventTaskData.h"
#include "api/activities/ServerSubserviceProcessData.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

// Conversions between the activity records and the rows of the activity cache. The value lists
// follow the column lists declared beside them, in the same order.
namespace ActivityRowMappers {

extern const QStringList activityColumns;
QVariantList activityValues(const ServerActivityData &activity, int activityTypeId, bool downloaded);
/** Child lists come back empty; the status keeps only its code. */
ServerActivityData readActivity(const QSqlQuery &query);

extern const QStringList subjectColumns;
QList<QVariantList> subjectRows(const QList<ServerSubjectData> &subjects, int activityTypeId, const QString &vaskId);
ServerSubjectData readSubject(const QSqlQuery &query);

extern const QStringList objectColumns;
QList<QVariantList> objectRows(const QList<ServerObjectData> &objects, int activityTypeId, const QString &vaskId);
/** Always with a geometry: NULL columns give an empty one. */
ServerObjectData readObject(const QSqlQuery &query);

extern const QStringList inspectorColumns;
QList<QVariantList> inspectorRows(const QList<ServerInspectorData> &inspectors, int activityTypeId,
                                  const QString &vaskId);
ServerInspectorData readInspector(const QSqlQuery &query);

extern const QStringList documentFileColumns;
/** One row per file of every document, numbered from 1 across the documents. */
QList<QVariantList> documentFileRows(const QList<ServerActivityDocumentData> &documents, int activityTypeId,
                                     const QString &vaskId);
/** A document holding the row's one file; documents are not merged back. */
ServerActivityDocumentData readDocumentFile(const QSqlQuery &query);

extern const QStringList mediaFileColumns;
QList<QVariantList> mediaFileRows(const QList<ServerMediaFileData> &files, int activityTypeId, const QString &vaskId);
ServerMediaFileData readMediaFile(const QSqlQuery &query);

extern const QStringList processColumns;
QVariantList processValues(const ServerSubserviceProcessData &process, int activityTypeId);
ServerSubserviceProcessData readProcess(const QSqlQuery &query);

extern const QStringList eventColumns;
QVariantList eventValues(const ServerEventData &event, int activityTypeId);
ServerEventData readEvent(const QSqlQuery &query);

extern const QStringList activityTaskColumns;
QVariantList activityTaskValues(const ServerEventTaskData &task, const QString &appealId, const QVariant &isCompleted,
                                const QVariant &isEvent, bool downloaded);
ServerEventTaskData readActivityTask(const QSqlQuery &query);

} // namespace ActivityRowMappers
