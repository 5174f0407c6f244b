#pragma once

#include "model/common/LocationData.h"

#include <QList>

class DatabaseManager;

/** The daily-track points not yet accepted by the server. */
class DailyTrackRepository
{
public:
    explicit DailyTrackRepository(DatabaseManager *database);

    void savePoints(const LocationData &point);
    /** Every stored point in ascending id. */
    QList<LocationData> getPoints();
    /** By their stored ids; points never stored (id -1) match nothing. */
    void deletePoints(const QList<LocationData> &points);

private:
    DatabaseManager *m_database;
};
