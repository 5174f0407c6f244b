/*
 * Regroups a stored track point so that its answer is addressed by one ComponentIdItem while the
 * measured values stay as they were. Rows come in through fromRow; there is no conversion back to
 * a row here.
 */
#pragma once

#include "model/content/answers/AnsweredTrackPointData.h"
#include "model/content/attachments/ComponentIdItem.h"

/** One recorded point of a track answer, addressed by its answer key. */
struct TrackPoint
{
    int id = 0;
    ComponentIdItem key;
    double latitude = 0;
    double longitude = 0;
    /** Seconds since the epoch. */
    qint64 time = 0;
    float speed = 0;
    float accuracy = 0;
    bool isMatched = false;

    TrackPoint() = default;
    TrackPoint(int id, const ComponentIdItem &key, double latitude, double longitude, qint64 time, float speed,
               float accuracy, bool isMatched)
        : id(id)
        , key(key)
        , latitude(latitude)
        , longitude(longitude)
        , time(time)
        , speed(speed)
        , accuracy(accuracy)
        , isMatched(isMatched)
    {
    }

    static TrackPoint fromRow(const AnsweredTrackPointData &row)
    {
        /* Unlike the polygon points, whose key gets an empty text in this place, the server
           execution id of the row goes into the key. The other key parts are all int, so their
           order must be kept by hand. */
        return TrackPoint(row.id,
                          ComponentIdItem(row.componentId, row.chainId, row.answeredPosition, row.questionId,
                                          row.executionId, row.sExecutionId),
                          row.latitude, row.longitude, row.time, row.speed, row.accuracy, row.isMatched);
    }

    /* Points recorded at the same place still differ when their time or matched flag differs. */
    bool operator==(const TrackPoint &other) const
    {
        return id == other.id && key == other.key && latitude == other.latitude && longitude == other.longitude
            && time == other.time && speed == other.speed && accuracy == other.accuracy
            && isMatched == other.isMatched;
    }
    bool operator!=(const TrackPoint &other) const { return !(*this == other); }
};
