/*
 * Stores, reads, counts and deletes waiting track points in one SQLite table, where a row may or
 * may not name an owning account. Writes open a SqlTransaction first and report success only once
 * its commit has succeeded; the exception is deleteTakenRows, which works on the caller's query
 * and leaves the transaction to the caller. Both insert methods pass through insertOne, and both
 * methods that return points pass through readPointRows. Statements go mostly through DaoQueries,
 * which binds the values and logs failures.
 */
#include "DailyTrackDao.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/CacheTableStatements.h"

#include <QSqlQuery>

namespace {

const QString table = QStringLiteral("dailytracklocationdata");

// The id column is left out so that the database assigns it. Each name listed here is also the
// name of its bind, so the list has to match the keys of pointValues.
QString insertStatement(bool replace)
{
    return DaoQueries::insertStatement(replace, table,
                                       {QStringLiteral("trackId"), QStringLiteral("lat"), QStringLiteral("lon"),
                                        QStringLiteral("time"), QStringLiteral("speed"), QStringLiteral("accuracy"),
                                        QStringLiteral("accountId")});
}

// Keys carry no colon, because DaoQueries puts it in front when binding. The point's own id is not
// among them.
QVariantMap pointValues(const LocationData &point, int accountId)
{
    return {{QStringLiteral("trackId"), point.trackId},
            {QStringLiteral("lat"), point.latitude},
            {QStringLiteral("lon"), point.longitude},
            {QStringLiteral("time"), point.time},
            {QStringLiteral("speed"), point.speed},
            {QStringLiteral("accuracy"), point.accuracy},
            {QStringLiteral("accountId"), accountId}};
}

// Leaves rowId untouched when the insert fails, so a caller's starting value of -1 survives. The
// query can be used again for the next point.
bool insertOne(QSqlQuery &query, const LocationData &point, int accountId, bool replace, int *rowId)
{
    const bool inserted = DaoQueries::exec(query, insertStatement(replace), pointValues(point, accountId),
                                           QStringLiteral("Inserting ") + table, QStringLiteral("INSERT INTO ERROR:"));
    // Read before finish and before another insert runs on this query, since it belongs to the
    // last statement executed.
    if (inserted && rowId)
        *rowId = query.lastInsertId().toInt();
    query.finish();
    return inserted;
}

} // namespace

bool DailyTrackDao::insertPoint(const LocationData &point, int accountId, bool replace, int *rowId)
{
    SqlTransaction transaction;
    QSqlQuery query;
    // Runs before the insert is prepared, because SQLite resolves table and column names at
    // prepare time.
    query.exec(CacheTableStatements::dailytracklocationdataOwned);
    int id = -1;
    // The id is kept in a local until the commit succeeds, so a caller never receives the id of a
    // row that was not kept.
    if (!insertOne(query, point, accountId, replace, &id) || !transaction.commit())
        return false;
    if (rowId)
        *rowId = id;
    return true;
}

// Points are always written with the replacing form of the insert. The first failure returns
// before the commit, and rowIds is assigned only at the end, so after a failure it still holds
// what the caller put there. An empty list commits with nothing inserted and sets rowIds to an
// empty list.
bool DailyTrackDao::insertPoints(const QList<LocationData> &points, int accountId, QList<int> *rowIds)
{
    SqlTransaction transaction;
    QSqlQuery query;
    query.exec(CacheTableStatements::dailytracklocationdataOwned);
    QList<int> ids;
    for (const LocationData &point : points) {
        int id = -1;
        if (!insertOne(query, point, accountId, true, &id))
            return false;
        ids.append(id);
    }
    if (!transaction.commit())
        return false;
    if (rowIds)
        *rowIds = ids;
    return true;
}

bool DailyTrackDao::deletePointsByIds(const QList<int> &ids)
{
    // One transaction spans all the chunks execIn runs, so the deletion is committed only after
    // the last chunk has succeeded.
    SqlTransaction transaction;
    return DaoQueries::execIn(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE id IN ("),
                           QStringLiteral(")"), {}, DaoQueries::intsToVariants(ids),
                           QStringLiteral("Deleting records from ") + table,
                           QStringLiteral("DELETE ERROR:"))
           && transaction.commit();
}

bool DailyTrackDao::deleteTakenPoints(int accountId, const QList<LocationData> &points)
{
    SqlTransaction transaction;
    QSqlQuery query;
    return deleteTakenRows(query, accountId, points) && transaction.commit();
}

// Prepares once and executes per point with four fresh binds. Opens no transaction itself: a false
// result can come after earlier points were already deleted, so the caller has to hold a
// transaction, as deleteTakenPoints does. A point that matches no row is not a failure; the
// statement simply deletes nothing.
bool DailyTrackDao::deleteTakenRows(QSqlQuery &query, int accountId, const QList<LocationData> &points)
{
    if (!query.prepare(QStringLiteral("DELETE FROM ") + table
                       + QStringLiteral(" WHERE id = :id AND accountId = :account AND trackId = :track AND time = :time"))) {
        DaoQueries::logFailure(QStringLiteral("Deleting the points taken from ") + table, QStringLiteral("DELETE ERROR:"),
                               query);
        return false;
    }
    for (const LocationData &point : points) {
        // A negative id stands for no stored row, so the point is passed over without failing the
        // rest.
        if (point.id < 0)
            continue;
        query.bindValue(QStringLiteral(":id"), point.id);
        query.bindValue(QStringLiteral(":account"), accountId);
        query.bindValue(QStringLiteral(":track"), point.trackId);
        query.bindValue(QStringLiteral(":time"), point.time);
        if (!query.exec()) {
            DaoQueries::logFailure(QStringLiteral("Deleting the points taken from ") + table,
                                   QStringLiteral("DELETE ERROR:"), query);
            return false;
        }
    }
    query.finish();
    return true;
}

// An empty list means either an empty table or a failed read; the failure shows only in the log.
QList<LocationData> DailyTrackDao::getAllPoints()
{
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id"), {},
                        QStringLiteral("Reading ") + table + QStringLiteral(" from local DB"),
                        QStringLiteral("SELECT ERROR:")))
        return {};
    return readPointRows(query);
}

// Rows without an owner are left out, because comparing NULL with = is never true in SQL.
QList<LocationData> DailyTrackDao::pointsOfAccount(int accountId)
{
    QSqlQuery query;
    if (!DaoQueries::exec(query,
                          QStringLiteral("SELECT * FROM ") + table
                              + QStringLiteral(" WHERE accountId = :account ORDER BY id"),
                          {{QStringLiteral("account"), accountId}},
                          QStringLiteral("Reading ") + table + QStringLiteral(" from local DB"),
                          QStringLiteral("SELECT ERROR:")))
        return {};
    return readPointRows(query);
}

// A failed read also gives -1, as owner then keeps its starting value. If the track's rows name
// different accounts, which one comes back is not defined, since the statement has LIMIT 1 but no
// ordering.
int DailyTrackDao::ownerOfTrack(int trackId)
{
    int owner = -1;
    DaoQueries::select(QStringLiteral("SELECT accountId FROM ") + table
                           + QStringLiteral(" WHERE trackId = :track AND accountId IS NOT NULL LIMIT 1"),
                       {{QStringLiteral("track"), trackId}}, QStringLiteral("Reading the owner of a daily track"),
                       [&](const QSqlQuery &query) { owner = query.value(0).toInt(); });
    return owner;
}

// Rows that already name an account keep it, so a second call for the same track finds nothing to
// change and returns 0. That differs from -1, which means the update or its commit failed.
int DailyTrackDao::adoptTrack(int trackId, int accountId)
{
    SqlTransaction transaction;
    QSqlQuery query;
    if (!DaoQueries::exec(query,
                          QStringLiteral("UPDATE ") + table
                              + QStringLiteral(" SET accountId = :account WHERE trackId = :track AND accountId IS NULL"),
                          {{QStringLiteral("account"), accountId}, {QStringLiteral("track"), trackId}},
                          QStringLiteral("Naming the owner of a daily track"), QStringLiteral("UPDATE ERROR:")))
        return -1;
    // Taken while the executed update is still the query's current statement, before finish and
    // commit.
    const int named = query.numRowsAffected();
    query.finish();
    return transaction.commit() ? named : -1;
}

boost::optional<TrackPointCounts> DailyTrackDao::countPoints(int accountId)
{
    QSqlQuery query;
    // Each comparison yields 1 or 0, so SUM counts the matching rows. The NULL tests keep a row
    // without an owner from yielding NULL, which SUM would skip, and place it among the others.
    // For account 7 and rows owned by 7, 7, 3 and NULL, the result is own 2 and others 2. COALESCE
    // covers the empty table, where SUM gives NULL, so both counts become 0.
    if (!DaoQueries::exec(query,
                          QStringLiteral("SELECT COALESCE(SUM(accountId IS NOT NULL AND accountId = :account), 0), "
                                         "COALESCE(SUM(accountId IS NULL OR accountId <> :account), 0) FROM ")
                              + table,
                          {{QStringLiteral("account"), accountId}},
                          QStringLiteral("Counting ") + table, QStringLiteral("SELECT ERROR:"))
        || !query.next())
        return boost::none;
    TrackPointCounts counts;
    counts.own = query.value(0).toInt();
    counts.others = query.value(1).toInt();
    return counts;
}

// Expects a query that has been executed and not yet advanced, since the loop's first next() moves
// to the first row. The result must contain the seven columns named below; accountId may be
// present but is not carried into the points.
QList<LocationData> DailyTrackDao::readPointRows(QSqlQuery &query)
{
    QList<LocationData> points;
    // Has to stay alive for the whole loop and be built on this same query object, because lookups
    // find it by the query's address. Without it the values would still be right, but each would
    // be searched by name.
    const ColumnIndexes columns(query);
    while (query.next()) {
        points.append(LocationData(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                                   ColumnIndexes::value(query, QLatin1String("trackId")).toInt(),
                                   ColumnIndexes::value(query, QLatin1String("lat")).toDouble(),
                                   ColumnIndexes::value(query, QLatin1String("lon")).toDouble(),
                                   ColumnIndexes::value(query, QLatin1String("time")).toLongLong(),
                                   ColumnIndexes::value(query, QLatin1String("speed")).toFloat(),
                                   ColumnIndexes::value(query, QLatin1String("accuracy")).toFloat()));
    }
    return points;
}
