#pragma once

#include "model/common/LocationData.h"

#include <QList>

class DatabaseManager;

/** The daily-track points not yet accepted by the server. */
class DailyTrackRepository
{
public:
    explicit DailyTrackRepository(DatabaseManager *database);

    /** False when the point was not stored. */
    [[nodiscard]] bool savePoints(const LocationData &point);
    /** Every stored point in ascending id. */
    QList<LocationData> getPoints();
    /** By their stored ids; points never stored (id -1) match nothing. */
    [[nodiscard]] bool deletePoints(const QList<LocationData> &points);

private:
    DatabaseManager *m_database;
};
