#include "DailyTrackRepository.h"

#include "storage/database/DatabaseManager.h"

DailyTrackRepository::DailyTrackRepository(DatabaseManager *database) : m_database(database) {}

bool DailyTrackRepository::savePoints(const LocationData &point)
{
    return m_database->dailyTrackDao()->insertPoint(point, true);
}

QList<LocationData> DailyTrackRepository::getPoints()
{
    return m_database->dailyTrackDao()->getAllPoints();
}

bool DailyTrackRepository::deletePoints(const QList<LocationData> &points)
{
    return m_database->dailyTrackDao()->deletePointsByIds(pointIds(points));
}
