#include "DailyTrackRepository.h"

#include "storage/database/DatabaseManager.h"

DailyTrackRepository::DailyTrackRepository(DatabaseManager *database) : m_database(database) {}

void DailyTrackRepository::savePoints(const LocationData &point)
{
    m_database->dailyTrackDao()->insertPoint(point, true);
}

QList<LocationData> DailyTrackRepository::getPoints()
{
    return m_database->dailyTrackDao()->getAllPoints();
}

void DailyTrackRepository::deletePoints(const QList<LocationData> &points)
{
    m_database->dailyTrackDao()->deletePointsByIds(pointIds(points));
}
