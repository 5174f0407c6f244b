/*
 * Holds a polygon point as a flat row, with the key of its answer spread over five separate ids
 * beside the coordinates. AnsweredGeoPointItem::fromRow folds those ids into one ComponentIdItem
 * and copies the remaining values unchanged.
 */
#pragma once

#include <QtGlobal>

/** One stored point of a polygon answer (table "answeredgeopointdata"). */
struct AnsweredGeoPointData
{
    int id = 0;
    int executionId = 0;
    int chainId = 0;
    int answeredPosition = 0;
    int questionId = 0;
    int componentId = 0;
    double latitude = 0;
    double longitude = 0;
    int position = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;

    AnsweredGeoPointData() = default;
    /* The first six parameters are all int, so swapped ids compile silently. The execution id
       comes second here but fifth in the key that fromRow builds. */
    AnsweredGeoPointData(int id, int executionId, int chainId, int answeredPosition, int questionId,
                         int componentId, double latitude, double longitude, int position, qint64 startTime,
                         qint64 endTime)
        : id(id)
        , executionId(executionId)
        , chainId(chainId)
        , answeredPosition(answeredPosition)
        , questionId(questionId)
        , componentId(componentId)
        , latitude(latitude)
        , longitude(longitude)
        , position(position)
        , startTime(startTime)
        , endTime(endTime)
    {
    }

    /* Coordinates are compared exactly, without a tolerance, and a NaN coordinate makes a point
       unequal even to itself. */
    bool operator==(const AnsweredGeoPointData &other) const
    {
        return id == other.id && executionId == other.executionId && chainId == other.chainId
            && answeredPosition == other.answeredPosition && questionId == other.questionId
            && componentId == other.componentId && latitude == other.latitude && longitude == other.longitude
            && position == other.position && startTime == other.startTime && endTime == other.endTime;
    }
    bool operator!=(const AnsweredGeoPointData &other) const { return !(*this == other); }
};
