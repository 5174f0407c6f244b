/*
 * Holds a recorded track point as a flat row, the key of its answer given as separate ids.
 * TrackPoint::fromRow folds these ids into one ComponentIdItem and passes the measured values on.
 * Unlike a polygon row, it has sExecutionId, so the key built from it keeps that text.
 */
#pragma once

#include <QString>

/** One stored point of a recorded track answer (table "answeredtrackpointdata"). */
struct AnsweredTrackPointData
{
    int id = 0;
    int executionId = 0;
    int chainId = 0;
    int answeredPosition = 0;
    int questionId = 0;
    int componentId = 0;
    double latitude = 0;
    double longitude = 0;
    qint64 time = 0;
    float speed = 0;
    float accuracy = 0;
    bool isMatched = false;
    QString sExecutionId;

    AnsweredTrackPointData() = default;
    /* Latitude and longitude share one type, as do speed and accuracy, so only their order tells
       them apart; a swapped pair compiles without a warning. */
    AnsweredTrackPointData(int id, int executionId, int chainId, int answeredPosition, int questionId,
                           int componentId, double latitude, double longitude, qint64 time, float speed,
                           float accuracy, bool isMatched, const QString &sExecutionId)
        : id(id)
        , executionId(executionId)
        , chainId(chainId)
        , answeredPosition(answeredPosition)
        , questionId(questionId)
        , componentId(componentId)
        , latitude(latitude)
        , longitude(longitude)
        , time(time)
        , speed(speed)
        , accuracy(accuracy)
        , isMatched(isMatched)
        , sExecutionId(sExecutionId)
    {
    }

    /* Doubles and floats are compared exactly, so a point whose speed was rounded on the way no
       longer equals the one it came from. */
    bool operator==(const AnsweredTrackPointData &other) const
    {
        return id == other.id && executionId == other.executionId && chainId == other.chainId
            && answeredPosition == other.answeredPosition && questionId == other.questionId
            && componentId == other.componentId && latitude == other.latitude && longitude == other.longitude
            && time == other.time && speed == other.speed && accuracy == other.accuracy
            && isMatched == other.isMatched && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const AnsweredTrackPointData &other) const { return !(*this == other); }
};
