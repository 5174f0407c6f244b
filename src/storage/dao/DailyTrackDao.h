#pragma once

#include "model/common/LocationData.h"

#include <boost/optional.hpp>

#include <QList>

class QSqlQuery;

/** How many waiting points an account recorded, and how many it did not (another's, or an unknown owner's). */
struct TrackPointCounts
{
    int own = 0;
    int others = 0;
};

/**
 * The daily-track points waiting to be sent (table dailytracklocationdata). Each row names the account that
 * recorded it; rows an older release wrote name none until their owner is known.
 */
class DailyTrackDao
{
public:
    /**
     * Adds one row recorded by the account; the database gives the id, the point's own id is ignored. False when
     * not stored; the new row's id goes to rowId when given.
     */
    [[nodiscard]] bool insertPoint(const LocationData &point, int accountId, bool replace, int *rowId = nullptr);
    /** All the points or none, in one unit, recorded by the account; their new ids go to rowIds in list order. */
    [[nodiscard]] bool insertPoints(const QList<LocationData> &points, int accountId, QList<int> *rowIds);
    /** In chunks, so that a long day offline never passes SQLite's host-parameter limit. */
    [[nodiscard]] bool deletePointsByIds(const QList<int> &ids);
    /** The points the server took, all or none; see deleteTakenRows. */
    [[nodiscard]] bool deleteTakenPoints(int accountId, const QList<LocationData> &points);
    /**
     * Deletes, with the query's connection, the rows of the points the account recorded that the server took: each
     * by its id and what it records (its track and time), so that a row of another account, or another point that
     * has the same id in another database, stays. False when a row could not be deleted.
     */
    [[nodiscard]] static bool deleteTakenRows(QSqlQuery &query, int accountId, const QList<LocationData> &points);
    /** Every stored point in ascending id, the order they were taken. */
    QList<LocationData> getAllPoints();
    /** The points the account recorded, in ascending id. */
    QList<LocationData> pointsOfAccount(int accountId);
    /** The account the track's points name; -1 when none of them names one. */
    int ownerOfTrack(int trackId);
    /** Names the account on the track's points that name none: how many were named, -1 when it failed. */
    int adoptTrack(int trackId, int accountId);
    /** The waiting points counted by whether the account recorded them; none when the table cannot be read. */
    boost::optional<TrackPointCounts> countPoints(int accountId);
    static QList<LocationData> readPointRows(QSqlQuery &query);
};
