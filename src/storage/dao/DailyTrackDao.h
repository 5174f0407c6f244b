#pragma once

#include "model/common/LocationData.h"

#include <QList>

class QSqlQuery;

/** The daily-track points waiting to be sent (table dailytracklocationdata). */
class DailyTrackDao
{
public:
    /** Adds one row; the database gives the id, the point's own id is ignored. False when not stored. */
    [[nodiscard]] bool insertPoint(const LocationData &point, bool replace);
    /** In chunks, so that a long day offline never passes SQLite's host-parameter limit. */
    [[nodiscard]] bool deletePointsByIds(const QList<int> &ids);
    /** Every stored point in ascending id, the order they were taken. */
    QList<LocationData> getAllPoints();
    static QList<LocationData> readPointRows(QSqlQuery &query);
};
