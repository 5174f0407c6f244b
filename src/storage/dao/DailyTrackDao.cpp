#include "DailyTrackDao.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/CacheTableStatements.h"

#include <QSqlQuery>

namespace {
const QString table = QStringLiteral("dailytracklocationdata");
}

bool DailyTrackDao::insertPoint(const LocationData &point, bool replace)
{
    SqlTransaction transaction;
    QSqlQuery query;
    query.exec(CacheTableStatements::dailytracklocationdata);
    const bool inserted = DaoQueries::exec(query,
                   DaoQueries::insertStatement(replace, table,
                                             {QStringLiteral("trackId"), QStringLiteral("lat"),
                                              QStringLiteral("lon"), QStringLiteral("time"),
                                              QStringLiteral("speed"), QStringLiteral("accuracy")}),
                   {{QStringLiteral("trackId"), point.trackId},
                    {QStringLiteral("lat"), point.latitude},
                    {QStringLiteral("lon"), point.longitude},
                    {QStringLiteral("time"), point.time},
                    {QStringLiteral("speed"), point.speed},
                    {QStringLiteral("accuracy"), point.accuracy}},
                   QStringLiteral("Inserting ") + table, QStringLiteral("INSERT INTO ERROR:"));
    query.finish();
    return inserted && transaction.commit();
}

bool DailyTrackDao::deletePointsByIds(const QList<int> &ids)
{
    SqlTransaction transaction;
    return DaoQueries::execIn(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE id IN ("),
                           QStringLiteral(")"), {}, DaoQueries::intsToVariants(ids),
                           QStringLiteral("Deleting records from ") + table,
                           QStringLiteral("DELETE ERROR:"))
           && transaction.commit();
}

QList<LocationData> DailyTrackDao::getAllPoints()
{
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM ") + table, {},
                        QStringLiteral("Reading ") + table + QStringLiteral(" from local DB"),
                        QStringLiteral("SELECT ERROR:")))
        return {};
    return readPointRows(query);
}

QList<LocationData> DailyTrackDao::readPointRows(QSqlQuery &query)
{
    QList<LocationData> points;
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
