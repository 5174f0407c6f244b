/*
 * Passes daily-track reads and writes to the DAO that the DatabaseManager hands out, asking for
 * the DAO again on each call and holding no points itself. What the DAO answers goes back to the
 * caller unchanged. The deletion in data set aside takes another path: it needs no manager, and
 * runs the DAO's static row deletion on the database that AccountDataShelf gives it.
 */
#include "DailyTrackRepository.h"

#include "storage/database/AccountDataShelf.h"
#include "storage/database/DatabaseManager.h"

#include <QSqlQuery>

DailyTrackRepository::DailyTrackRepository(DatabaseManager *database) : m_database(database) {}

bool DailyTrackRepository::savePoint(const LocationData &point, int accountId, int *rowId)
{
    return m_database->dailyTrackDao()->insertPoint(point, accountId, true, rowId);
}

bool DailyTrackRepository::savePoints(const QList<LocationData> &points, int accountId, QList<int> *rowIds)
{
    return m_database->dailyTrackDao()->insertPoints(points, accountId, rowIds);
}

QList<LocationData> DailyTrackRepository::getPoints()
{
    return m_database->dailyTrackDao()->getAllPoints();
}

QList<LocationData> DailyTrackRepository::pointsOfAccount(int accountId)
{
    return m_database->dailyTrackDao()->pointsOfAccount(accountId);
}

int DailyTrackRepository::ownerOfTrack(int trackId)
{
    return m_database->dailyTrackDao()->ownerOfTrack(trackId);
}

int DailyTrackRepository::adoptTrack(int trackId, int accountId)
{
    return m_database->dailyTrackDao()->adoptTrack(trackId, accountId);
}

boost::optional<TrackPointCounts> DailyTrackRepository::countPoints(int accountId)
{
    return m_database->dailyTrackDao()->countPoints(accountId);
}

bool DailyTrackRepository::deletePoints(const QList<LocationData> &points)
{
    // Just the ids go on, so what a point records is not compared here, as it is in
    // deleteTakenPoints.
    return m_database->dailyTrackDao()->deletePointsByIds(pointIds(points));
}

bool DailyTrackRepository::deleteTakenPoints(int accountId, const QList<LocationData> &points)
{
    return m_database->dailyTrackDao()->deleteTakenPoints(accountId, points);
}

bool DailyTrackRepository::deleteTakenPointsAside(const QString &key, int accountId, const QList<LocationData> &points)
{
    // The points are captured by reference, so the lambda is valid only while this call runs.
    return AccountDataShelf::writeAside(key, [accountId, &points](QSqlDatabase &database) {
        QSqlQuery query(database);
        return DailyTrackDao::deleteTakenRows(query, accountId, points);
    });
}
