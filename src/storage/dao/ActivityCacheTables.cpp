/*
 * Writes server activities into SQL tables and reads them back with their child lists.
 * saveActivities and saveActivity run in one transaction: activity rows go first, then
 * replaceChildren rewrites the child tables, and commit() comes last, so a failed step returns
 * false before it. The downloaded flag of incoming data is ignored and the stored one kept, which
 * is why each row is looked up before it is written. Loads select the activity rows first and then
 * fetch the children by vask id alone.
 */
#include "ActivityCacheTables.h"

#include "storage/dao/ActivityRowMappers.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDaoSql.h"
#include "storage/database/CacheTableStatements.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

using namespace TaskDaoSql;

namespace {

// The single quotes belong to the value, because it is pasted into the SQL text and not bound.
const QString completeStatus = QStringLiteral("'complete'");

// A table name cannot be a bound parameter, so it is put in with arg() and must come from a
// constant in the code; the vask id is bound. Deleting for an activity that has no rows is not an
// SQL error.
[[nodiscard]] bool deleteActivityChildren(const QString &table, const QString &vaskId)
{
    QSqlQuery query;
    return DaoQueries::exec(query, QStringLiteral("DELETE FROM %1 WHERE vaskId=:vaskId").arg(table),
                   {{QStringLiteral("vaskId"), vaskId}}, QStringLiteral("Delete %1 with vaskId: %2").arg(table, vaskId),
                   deleteError);
}

} // namespace

// The rows of the whole page are written before the children of the first activity. One failure
// ends the page: if the third of ten activities fails, the method returns without reaching
// commit() for the first two either.
bool ActivityCacheTables::saveActivities(int activityTypeId, QList<ServerActivityData> &activities)
{
    SqlTransaction transaction;
    if (!insertActivityRows(activityTypeId, activities, true))
        return false;
    for (const ServerActivityData &activity : qAsConst(activities)) {
        if (!replaceChildren(activityTypeId, activity, true))
            return false;
    }
    return transaction.commit();
}

bool ActivityCacheTables::saveActivity(int activityTypeId, const ServerActivityData &activity)
{
    SqlTransaction transaction;
    // insertActivityRows writes the stored downloaded flag into the list it gets, so it works on a
    // copy here. The caller's const card therefore does not receive the flag.
    QList<ServerActivityData> rows = {activity};
    // The && chain reaches commit() only when both writes succeeded.
    return insertActivityRows(activityTypeId, rows, true) && replaceChildren(activityTypeId, activity, false)
           && transaction.commit();
}

// The deletes come before the inserts, and the chain stops at the first failure, so it needs the
// caller's transaction to be all or nothing. Objects are either deleted and written or left alone
// on both sides; skipping only the insert would lose the stored ones. Media files have no delete:
// a file missing from the new list keeps its row.
bool ActivityCacheTables::replaceChildren(int activityTypeId, const ServerActivityData &activity, bool withObjects)
{
    // A list that shrank on the server must not keep its old tail here.
    return deleteActivityChildren(QStringLiteral("subjectdbitem"), activity.vaskId)
           && (!withObjects || deleteActivityChildren(QStringLiteral("objectdbitem"), activity.vaskId))
           && deleteActivityChildren(QStringLiteral("inspectordbitem"), activity.vaskId)
           && deleteActivityChildren(QStringLiteral("documentsfiledbitem"), activity.vaskId)
           && insertActivitySubjects(activityTypeId, activity.vaskId, activity.subjects, true)
           && (!withObjects || insertActivityObjects(activityTypeId, activity.vaskId, activity.objects, true))
           && insertActivityInspectors(activityTypeId, activity.vaskId, activity.inspectors, true)
           && insertActivityDocumentFiles(activityTypeId, activity.vaskId, activity.documents, true)
           && insertActivityMediaFiles(activityTypeId, activity.vaskId, activity.mediaFiles, true);
}

// Prepares one upsert and runs it for each activity, after reading that activity's stored
// downloaded flag. It opens no transaction itself: when a later row fails, the earlier ones are
// already written, and undoing them is up to the caller's transaction.
bool ActivityCacheTables::insertActivityRows(int activityTypeId, QList<ServerActivityData> &activities, bool replace)
{
    // The table has to exist before the prepare below, which the database checks against its
    // schema.
    if (!createActivityTable())
        return false;

    // A re-saved activity is updated in place, so that its child rows survive; the status code is
    // updated too, or a completed activity would never leave the uncompleted list.
    QStringList updates;
    // In the conflict clause "excluded" names the row that could not be inserted, so a column x
    // gives "x=excluded.x", meaning take the new value. The key vaskId is left out because it is
    // what the two rows have in common.
    for (const QString &column : ActivityRowMappers::activityColumns) {
        if (column != QLatin1String("vaskId"))
            updates.append(column + QStringLiteral("=excluded.") + column);
    }
    // SQLite accepts ON CONFLICT(vaskId) only if the table has a primary key or unique index on
    // vaskId; without one the prepare fails.
    const QString statement = DaoQueries::insertStatement(
        replace, QStringLiteral("activitydbitem"), ActivityRowMappers::activityColumns,
        QStringLiteral(" ON CONFLICT(vaskId) DO UPDATE SET ") + updates.join(QStringLiteral(", ")) + QLatin1Char(';'));

    QSqlQuery insert;
    if (!insert.prepare(statement)) {
        DaoQueries::logFailure(QStringLiteral("Inserting activities"), insertIntoError, insert);
        return false;
    }
    for (ServerActivityData &activity : activities) {
        // COUNT(*) makes the select return one row even when the activity is not stored yet, so a
        // new activity still has a result row to read. This must run before the upsert, which
        // writes the flag again.
        const boost::optional<bool> downloaded = storedFlag(
            QStringLiteral("SELECT COUNT(*), isDownloadedActivity FROM activitydbitem WHERE vaskId = :vaskId;"),
            {{QStringLiteral("vaskId"), activity.vaskId}});
        // This tests whether there is a value at all, not the flag itself: a stored false is a
        // valid answer and the row is written.
        if (!downloaded)
            return false;
        activity.isDownloadedActivity = *downloaded;

        // The prepared statement is reused, and only the bound values change from one activity to
        // the next.
        bindColumns(insert, ActivityRowMappers::activityColumns,
                    ActivityRowMappers::activityValues(activity, activityTypeId, *downloaded));
        if (!insert.exec()) {
            DaoQueries::logFailure(QStringLiteral("Inserting activities"), insertIntoError, insert);
            return false;
        }
    }
    return true;
}

// The type and vask id passed in are those of the parent activity and go into the rows;
// subjectsByVaskId later finds them by that vask id. Old rows are not removed here, so a direct
// caller who wants a full replacement has to delete them first, as replaceChildren does.
bool ActivityCacheTables::insertActivitySubjects(int activityTypeId, const QString &vaskId,
                                                 const QList<ServerSubjectData> &subjects, bool replace)
{
    return writeValueRows(CacheTableStatements::subjectdbitem, QStringLiteral("subjectdbitem"),
                   ActivityRowMappers::subjectColumns, replace,
                   ActivityRowMappers::subjectRows(subjects, activityTypeId, vaskId),
                   QStringLiteral("Inserting subjects"));
}

// replaceChildren comes here only with withObjects set, which saveActivities does and saveActivity
// does not.
bool ActivityCacheTables::insertActivityObjects(int activityTypeId, const QString &vaskId,
                                                const QList<ServerObjectData> &objects, bool replace)
{
    return writeValueRows(CacheTableStatements::objectdbitem, QStringLiteral("objectdbitem"),
                   ActivityRowMappers::objectColumns, replace,
                   ActivityRowMappers::objectRows(objects, activityTypeId, vaskId), QStringLiteral("Inserting objects"));
}

bool ActivityCacheTables::insertActivityInspectors(int activityTypeId, const QString &vaskId,
                                                   const QList<ServerInspectorData> &inspectors, bool replace)
{
    return writeValueRows(CacheTableStatements::inspectordbitem, QStringLiteral("inspectordbitem"),
                   ActivityRowMappers::inspectorColumns, replace,
                   ActivityRowMappers::inspectorRows(inspectors, activityTypeId, vaskId),
                   QStringLiteral("Inserting inspectors"));
}

bool ActivityCacheTables::insertActivityDocumentFiles(int activityTypeId, const QString &vaskId,
                                                      const QList<ServerActivityDocumentData> &documents, bool replace)
{
    return writeValueRows(CacheTableStatements::documentsfiledbitem, QStringLiteral("documentsfiledbitem"),
                   ActivityRowMappers::documentFileColumns, replace,
                   ActivityRowMappers::documentFileRows(documents, activityTypeId, vaskId),
                   QStringLiteral("Inserting documents"));
}

// Creates the table in a step of its own, and writes no rows when that fails.
bool ActivityCacheTables::insertActivityMediaFiles(int activityTypeId, const QString &vaskId,
                                                   const QList<ServerMediaFileData> &files, bool replace)
{
    return createMediaFileTable() && writeValueRows(CacheTableStatements::mediafiledbitem, QStringLiteral("mediafiledbitem"),
                   ActivityRowMappers::mediaFileColumns, replace,
                   ActivityRowMappers::mediaFileRows(files, activityTypeId, vaskId), QStringLiteral("Inserting media"));
}

// Runs at each call of insertActivityRows, so the statement must also succeed when the table is
// already there. Like the other queries made here without a connection, it uses the application's
// default database.
bool ActivityCacheTables::createActivityTable()
{
    QSqlQuery query;
    return query.exec(CacheTableStatements::activitydbitem);
}

bool ActivityCacheTables::createMediaFileTable()
{
    QSqlQuery query;
    return query.exec(CacheTableStatements::mediafiledbitem);
}

// The operator is chosen in code and pasted in: completed gives statusCode='complete', otherwise
// statusCode!='complete'. In SQL neither comparison with NULL is true, which is why a row without
// a code appears in neither list.
QList<ServerActivityData> ActivityCacheTables::activitiesByType(int activityTypeId, bool completed)
{
    return DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE activityTypeId=:activityTypeId AND statusCode")
            + (completed ? QStringLiteral("=") : QStringLiteral("!=")) + completeStatus,
        {{QStringLiteral("activityTypeId"), activityTypeId}},
        QStringLiteral("Select activitydbitem with activityTypeId: %1").arg(activityTypeId),
        &ActivityRowMappers::readActivity);
}

// Must choose the operator in the same way as activitiesByType, so that its result stays a subset
// of that list.
QList<ServerActivityData> ActivityCacheTables::downloadedActivitiesByType(int activityTypeId, bool completed)
{
    return DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE activityTypeId=:activityTypeId "
                       "AND isDownloadedActivity=:isDownloadedActivity AND statusCode")
            + (completed ? QStringLiteral("=") : QStringLiteral("!=")) + completeStatus,
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("isDownloadedActivity"), true}},
        QStringLiteral("Select activitydbitem with activityTypeId: %1").arg(activityTypeId),
        &ActivityRowMappers::readActivity);
}

// The caller's list is overwritten before the result is known, so its old content is gone even
// when this returns false.
bool ActivityCacheTables::loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed)
{
    activities = activitiesByType(activityTypeId, completed);
    fillActivityChildren(activities);
    return !activities.isEmpty();
}

bool ActivityCacheTables::loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId,
                                                   bool completed)
{
    activities = downloadedActivitiesByType(activityTypeId, completed);
    fillActivityChildren(activities);
    return !activities.isEmpty();
}

// Runs five selects for each activity, so a list of 20 costs 100 queries. The lists in the records
// are replaced, not added to.
void ActivityCacheTables::fillActivityChildren(QList<ServerActivityData> &activities)
{
    for (ServerActivityData &activity : activities) {
        activity.subjects = subjectsByVaskId(activity.vaskId);
        activity.objects = objectsByVaskId(activity.vaskId);
        activity.inspectors = inspectorsByVaskId(activity.vaskId);
        activity.documents = documentFilesByVaskId(activity.vaskId);
        activity.mediaFiles = mediaFilesByVaskId(activity.vaskId);
    }
}

// The query has no ORDER BY, so if several activities share the number, which one comes first is
// up to the database. A caller who needs the child lists has to pass the result through
// fillActivityChildren.
bool ActivityCacheTables::activityByNum(ServerActivityData &activity, int num)
{
    const QList<ServerActivityData> found = DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE num=:num"), {{QStringLiteral("num"), num}},
        QStringLiteral("Select activitydbitem with num: %1").arg(num), &ActivityRowMappers::readActivity);
    if (found.isEmpty())
        return false;
    activity = found.first();
    return true;
}

ServerActivityData ActivityCacheTables::activityByVaskId(int activityTypeId, const QString &vaskId)
{
    QList<ServerActivityData> found = DaoQueries::selectList<ServerActivityData>(
        QStringLiteral("SELECT * FROM activitydbitem WHERE activityTypeId=:activityTypeId AND vaskId=:vaskId"),
        {{QStringLiteral("activityTypeId"), activityTypeId}, {QStringLiteral("vaskId"), vaskId}},
        QStringLiteral("Select activitydbitem with vaskId: ") + vaskId, &ActivityRowMappers::readActivity);
    if (found.isEmpty())
        return ServerActivityData();
    // Cuts the list to one row so that fillActivityChildren reads children only for the record
    // returned: with three rows found, five selects and not fifteen. With a single row, begin() +
    // 1 equals end() and nothing is erased.
    found.erase(found.begin() + 1, found.end());
    fillActivityChildren(found);
    return found.first();
}

QList<ServerSubjectData> ActivityCacheTables::subjectsByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerSubjectData>(QStringLiteral("SELECT * FROM subjectdbitem WHERE vaskId=:vaskId"),
                                         {{QStringLiteral("vaskId"), vaskId}}, vaskId,
                                         &ActivityRowMappers::readSubject);
}

QList<ServerObjectData> ActivityCacheTables::objectsByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerObjectData>(QStringLiteral("SELECT * FROM objectdbitem WHERE vaskId=:vaskId"),
                                        {{QStringLiteral("vaskId"), vaskId}},
                                        QStringLiteral("Select objectdbitem with vaskId: ") + vaskId,
                                        &ActivityRowMappers::readObject);
}

QList<ServerInspectorData> ActivityCacheTables::inspectorsByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerInspectorData>(QStringLiteral("SELECT * FROM inspectordbitem WHERE vaskId=:vaskId"),
                                           {{QStringLiteral("vaskId"), vaskId}},
                                           QStringLiteral("Select inspectordbitem with vaskId: ") + vaskId,
                                           &ActivityRowMappers::readInspector);
}

QList<ServerActivityDocumentData> ActivityCacheTables::documentFilesByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerActivityDocumentData>(
        QStringLiteral("SELECT * FROM documentsfiledbitem WHERE vaskId=:vaskId"), {{QStringLiteral("vaskId"), vaskId}},
        QStringLiteral("Select documentsfiledbitem with vaskId: ") + vaskId, &ActivityRowMappers::readDocumentFile);
}

// As saves do not delete media rows, the result can include files that the latest server data no
// longer listed.
QList<ServerMediaFileData> ActivityCacheTables::mediaFilesByVaskId(const QString &vaskId)
{
    return DaoQueries::selectList<ServerMediaFileData>(QStringLiteral("SELECT * FROM mediafiledbitem WHERE vaskId=:vaskId"),
                                           {{QStringLiteral("vaskId"), vaskId}},
                                           QStringLiteral("Select mediafiledbitem with vaskId: ") + vaskId,
                                           &ActivityRowMappers::readMediaFile);
}

// False has several meanings: the query failed, the activity is not stored, or the flag is false
// or NULL. Only the second case writes the warning below.
bool ActivityCacheTables::isActivityDownloaded(const QString &vaskId)
{
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT isDownloadedActivity FROM activitydbitem WHERE vaskId = :vaskId;"),
                        {{QStringLiteral("vaskId"), vaskId}},
                        QStringLiteral("Select isDownloadedActivity with vaskId: ") + vaskId, selectError))
        return false;
    // A query stands before its first row after exec, so next() is needed before value() can be
    // read.
    if (!query.next()) {
        qWarning().noquote() << "No results for vaskId:" << vaskId;
        return false;
    }
    return query.value(0).toBool();
}

// The mark outlasts later saves, because insertActivityRows reads it back and writes it again with
// the new data.
bool ActivityCacheTables::setActivityDownloaded(const QString &vaskId)
{
    return DaoQueries::change(QStringLiteral("UPDATE activitydbitem SET isDownloadedActivity=:isDownloadedActivity "
                                             "WHERE vaskId=:vaskId"),
                              {{QStringLiteral("vaskId"), vaskId}, {QStringLiteral("isDownloadedActivity"), true}},
                              QStringLiteral("Update activitydbitem"), QStringLiteral("UPDATE ERROR:"));
}

