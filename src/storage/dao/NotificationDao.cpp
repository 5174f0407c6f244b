/*
 * Stores notifications and push notifications in two tables of the same columns, and the
 * dimensions of the former in a third table. The save methods open a transaction around the insert
 * methods, which open none themselves. Reading maps rows by column name; getNotifications then
 * joins the dimensions on in memory, while push notifications are read without them. A failed read
 * gives an empty or shorter list, and a failed write gives false.
 */
#include "NotificationDao.h"

#include "common/constants/DatabaseNames.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDao.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/CacheTableStatements.h"

#include <QSqlQuery>

namespace {

const QString selectError = QStringLiteral("SELECT ERROR:");
// Names the column that links a dimension to its notification. Inserting and reading share it, so
// that ownerId is written to and read from the same place.
const QString ownerColumn = QStringLiteral("notificationId");

// The keys are both the column list of the INSERT and the names of its binds, so the two cannot
// drift apart. A new column has to be added here, in readNotificationRow and in both create
// statements. Dimensions are left out because they have a table of their own.
QVariantMap notificationValues(const NotificationDbItem &row)
{
    return {{QStringLiteral("notificationId"), row.notificationId},
            {QStringLiteral("stageId"), row.stageId},
            {QStringLiteral("executionId"), row.executionId},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("body"), row.body},
            {QStringLiteral("updatedAt"), row.updatedAt},
            {QStringLiteral("actorId"), row.actorId},
            {QStringLiteral("groupName"), row.groupName},
            {QStringLiteral("appealId"), row.appealId},
            {QStringLiteral("activityType"), row.activityType},
            {QStringLiteral("noticeKey"), row.noticeKey},
            {QStringLiteral("submissionId"), row.submissionId},
            {QStringLiteral("activityTypeId"), row.activityTypeId},
            {QStringLiteral("coordX"), row.coordX},
            {QStringLiteral("coordY"), row.coordY},
            {QStringLiteral("isUnseen"), row.isUnseen},
            {QStringLiteral("type"), row.type},
            {QStringLiteral("isEventAssigment"), row.isEventAssigment},
            {QStringLiteral("isEventTimeChange"), row.isEventTimeChange},
            {QStringLiteral("isEventReminder"), row.isEventReminder},
            {QStringLiteral("isVks"), row.isVks}};
}

// Any name other than the notification table's gets the push table's statement, so insertRows must
// be called with one of these two.
QString createStatement(const QString &table)
{
    return table == DatabaseNames::notificationTable ? CacheTableStatements::notificationdbitem
                                                     : CacheTableStatements::pushnotificationdbitem;
}

} // namespace

bool NotificationDao::saveNotifications(const QList<NotificationDbItem> &notifications)
{
    // Dimensions of all notifications are gathered into one list, so each must already carry its
    // notification's id in ownerId; the id of the notification holding it is not copied over.
    QList<DimensionDbItem> dimensions;
    for (const NotificationDbItem &notification : notifications)
        dimensions += notification.dimensions;

    // Replacing a row drops its stored dimensions through the foreign key; the new ones follow.
    SqlTransaction transaction;
    // If the dimensions fail, the commit is skipped and the notification rows go back as well.
    return insertNotificationRows(notifications, true) && insertDimensionRows(dimensions, true)
           && transaction.commit();
}

// Dimensions held by these items are not stored.
bool NotificationDao::savePushNotifications(const QList<NotificationDbItem> &notifications)
{
    SqlTransaction transaction;
    return insertPushNotificationRows(notifications, true) && transaction.commit();
}

bool NotificationDao::insertNotificationRows(const QList<NotificationDbItem> &rows, bool replace)
{
    return insertRows(DatabaseNames::notificationTable, rows, replace);
}

bool NotificationDao::insertPushNotificationRows(const QList<NotificationDbItem> &rows, bool replace)
{
    return insertRows(DatabaseNames::pushNotificationTable, rows, replace);
}

// Stops at the first row that fails and leaves the earlier ones in place, so a caller that needs
// all or nothing must hold a transaction, as the save methods do.
bool NotificationDao::insertRows(const QString &table, const QList<NotificationDbItem> &rows, bool replace)
{
    QSqlQuery query;
    // Runs ahead of the empty check, so that saving an empty list also runs the create statement.
    query.exec(createStatement(table));
    if (rows.isEmpty())
        return true;
    // A default item is enough here, because only the names are used and they are the same for
    // every row.
    const QString statement =
        DaoQueries::insertStatement(replace, table, notificationValues(NotificationDbItem()).keys());
    for (const NotificationDbItem &row : rows) {
        if (!DaoQueries::exec(query, statement, notificationValues(row), QStringLiteral("Inserting notifications"),
                            QStringLiteral("INSERT INTO ERROR:")))
            return false;
    }
    return true;
}

// Works as insertRows does: the create statement first, then row by row up to the first failure,
// in whatever transaction the caller holds.
bool NotificationDao::insertDimensionRows(const QList<DimensionDbItem> &rows, bool replace)
{
    QSqlQuery query;
    query.exec(CacheTableStatements::notificationdimensiondbitem);
    // The binds below pick their names from this list by index. Inserting or moving a name shifts
    // those indexes, so both places must change together.
    const QStringList columns = {QStringLiteral("dbId"), ownerColumn, QStringLiteral("entityId"),
                                 QStringLiteral("entityName"), QStringLiteral("type"),
                                 QStringLiteral("entityValueId"), QStringLiteral("entityValueName"),
                                 QStringLiteral("valueAttributeId")};
    const QString statement =
        DaoQueries::insertStatement(replace, QStringLiteral("notificationdimensiondbitem"), columns);
    for (const DimensionDbItem &row : rows) {
        const bool ok = DaoQueries::exec(query, statement,
                                       {{columns.at(0), row.dbId},
                                        {columns.at(1), row.ownerId},
                                        {columns.at(2), row.entityId},
                                        {columns.at(3), row.entityName},
                                        {columns.at(4), row.type},
                                        {columns.at(5), row.entityValueId},
                                        {columns.at(6), row.entityValueName},
                                        {columns.at(7), row.valueAttributeId}},
                                       QStringLiteral("Inserting notification's dimensions"),
                                       QStringLiteral("INSERT ERROR:"));
        if (!ok)
            return false;
    }
    return true;
}

// Uses two queries in place of one per notification: all rows, then all their dimensions, matched
// by notification id. With no rows the second query is skipped. A notification that has no
// dimensions gets an empty list.
QList<NotificationDbItem> NotificationDao::getNotifications()
{
    QList<NotificationDbItem> rows = getAllNotificationRows();
    QHash<int, QList<DimensionDbItem>> dimensions;
    if (!rows.isEmpty())
        dimensions = groupByTask(getDimensionRowsOfStoredNotifications());

    // A notification id that repeats keeps its dimensions on its first row only.
    for (NotificationDbItem &row : rows)
        row.dimensions = dimensions.take(row.notificationId);
    return rows;
}

// Gives the rows with their dimensions unfilled; getNotifications adds those.
QList<NotificationDbItem> NotificationDao::getAllNotificationRows()
{
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM ") + DatabaseNames::notificationTable, {},
                        QStringLiteral("Select all from ") + DatabaseNames::notificationTable, selectError))
        return {};
    return readNotificationRows(query);
}

// Ids are bound in chunks, so rows arrive chunk by chunk and the result has no overall order to
// rely on. An id without dimensions adds nothing.
QList<DimensionDbItem> NotificationDao::getDimensionRows(const QList<int> &notificationIds)
{
    QList<DimensionDbItem> rows;
    DaoQueries::selectIn(QStringLiteral("SELECT * FROM notificationdimensiondbitem WHERE notificationId IN ("), {},
                         DaoQueries::intsToVariants(notificationIds),
                         QStringLiteral("Reading notification dimensions from local DB"),
                           [&rows](const QSqlQuery &query) {
                               rows.append(TaskDao::readDimensionRow(query, ownerColumn));
                           });
    return rows;
}

// The sub-select lets the database pick the ids, so none have to be bound or split into chunks.
// Dimensions whose notification is no longer stored are passed over.
QList<DimensionDbItem> NotificationDao::getDimensionRowsOfStoredNotifications()
{
    QList<DimensionDbItem> rows;
    DaoQueries::select(QStringLiteral("SELECT * FROM notificationdimensiondbitem WHERE notificationId IN "
                                      "(SELECT notificationId FROM ")
                           + DatabaseNames::notificationTable + QLatin1Char(')'),
                       {}, QStringLiteral("Reading notification dimensions from local DB"),
                       [&rows](const QSqlQuery &query) { rows.append(TaskDao::readDimensionRow(query, ownerColumn)); });
    return rows;
}

// Ids that are not stored are simply missing from the result, so it can be shorter than ids and
// need not follow their order. An id repeated within one chunk still gives its row once.
QList<NotificationDbItem> NotificationDao::getPushNotificationsByIds(const QList<int> &ids)
{
    QList<NotificationDbItem> rows;
    DaoQueries::selectIn(QStringLiteral("SELECT * FROM ") + DatabaseNames::pushNotificationTable
                             + QStringLiteral(" WHERE notificationId IN ("),
                         {}, DaoQueries::intsToVariants(ids),
                         QStringLiteral("Select all from ") + DatabaseNames::pushNotificationTable,
                           [&rows](const QSqlQuery &query) { rows.append(readNotificationRow(query)); });
    return rows;
}

bool NotificationDao::deletePushNotifications(const QList<int> &ids)
{
    // Besides saving a transaction, this guards ids.first() below, which must not be called on an
    // empty list.
    if (ids.isEmpty())
        return true;
    SqlTransaction transaction;
    // The ids may take several DELETE statements. execIn stops at the first that fails, the commit
    // is then skipped, and the chunks already deleted come back. The warning names the first id
    // only: for 12 and 15 it ends in "with: 12".
    return DaoQueries::execIn(QStringLiteral("DELETE FROM ") + DatabaseNames::pushNotificationTable
                               + QStringLiteral(" WHERE notificationId IN ("),
                           QStringLiteral(")"), {}, DaoQueries::intsToVariants(ids),
                           QStringLiteral("Deleting pushNotifications with: %1").arg(ids.first()),
                           QStringLiteral("DELETE ERROR:"))
           && transaction.commit();
}

// Expects a query that has been executed but not yet advanced, since the loop starts with next();
// a row already stepped onto would be lost.
QList<NotificationDbItem> NotificationDao::readNotificationRows(QSqlQuery &query)
{
    QList<NotificationDbItem> rows;
    const ColumnIndexes columns(query);
    while (query.next())
        rows.append(readNotificationRow(query));
    return rows;
}

// Reads the row the query stands on and does not move it. Columns are found by name, so their
// order under SELECT * does not matter. Each name must match a key in notificationValues.
NotificationDbItem NotificationDao::readNotificationRow(const QSqlQuery &query)
{
    const auto value = [&query](const char *column) { return ColumnIndexes::value(query, QLatin1String(column)); };
    NotificationDbItem row;
    // A NULL column converts to 0, an empty text or false, so it cannot be told apart from a
    // stored value of that kind.
    row.notificationId = value("notificationId").toInt();
    row.stageId = value("stageId").toInt();
    row.executionId = value("executionId").toInt();
    row.name = value("name").toString();
    row.title = value("title").toString();
    row.body = value("body").toString();
    // Read as 64 bits, because a value above 2147483647 would not survive toInt().
    row.updatedAt = value("updatedAt").toLongLong();
    row.actorId = value("actorId").toInt();
    row.groupName = value("groupName").toString();
    row.appealId = value("appealId").toString();
    row.activityType = value("activityType").toString();
    row.noticeKey = value("noticeKey").toString();
    row.submissionId = value("submissionId").toString();
    row.activityTypeId = value("activityTypeId").toInt();
    row.coordX = value("coordX").toDouble();
    row.coordY = value("coordY").toDouble();
    // SQLite has no boolean type; flags come back as integers, where 0 is false and other numbers
    // are true.
    row.isUnseen = value("isUnseen").toBool();
    row.type = value("type").toInt();
    row.isEventAssigment = value("isEventAssigment").toBool();
    row.isEventTimeChange = value("isEventTimeChange").toBool();
    row.isEventReminder = value("isEventReminder").toBool();
    row.isVks = value("isVks").toBool();
    return row;
}
