#pragma once

#include "model/common/LocationData.h"
#include "storage/dao/DailyTrackDao.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

class DatabaseManager;

/** The daily-track points not yet accepted by the server, each with the account that recorded it. */
class DailyTrackRepository
{
public:
    explicit DailyTrackRepository(DatabaseManager *database);

    /** False when the point was not stored; the new row's id goes to rowId when given. */
    [[nodiscard]] bool savePoint(const LocationData &point, int accountId, int *rowId = nullptr);
    /** All of them or none; their new ids go to rowIds in list order. */
    [[nodiscard]] bool savePoints(const QList<LocationData> &points, int accountId, QList<int> *rowIds);
    /** Every stored point in ascending id, whoever recorded it. */
    QList<LocationData> getPoints();
    /** The points the account recorded, in ascending id. */
    QList<LocationData> pointsOfAccount(int accountId);
    /** The account the track's points name; -1 when none does. */
    int ownerOfTrack(int trackId);
    /** Names the account on the track's points that name none: how many; -1 when it failed. */
    int adoptTrack(int trackId, int accountId);
    boost::optional<TrackPointCounts> countPoints(int accountId);
    /** By their stored ids; points never stored (id -1) match nothing. */
    [[nodiscard]] bool deletePoints(const QList<LocationData> &points);
    /**
     * The points of the account that the server took leave the database in place, each by its row and what it
     * records; another account's rows, and another point under the same id, stay.
     */
    [[nodiscard]] bool deleteTakenPoints(int accountId, const QList<LocationData> &points);
    /** The same, in the account's data set aside under the key; true when none is. */
    [[nodiscard]] static bool deleteTakenPointsAside(const QString &key, int accountId,
                                                     const QList<LocationData> &points);

private:
    DatabaseManager *m_database;
};
