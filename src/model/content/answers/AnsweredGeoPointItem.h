/*
 * Regroups a stored polygon point so that the answer it belongs to is one ComponentIdItem instead
 * of five loose ids. The path runs one way, from an AnsweredGeoPointData row through fromRow to
 * the item.
 */
#pragma once

#include "model/content/answers/AnsweredGeoPointData.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QPair>

/** A stored point of a polygon answer, addressed by its answer key. */
struct AnsweredGeoPointItem
{
    int id = 0;
    ComponentIdItem key;
    double latitude = 0;
    double longitude = 0;
    int position = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;

    AnsweredGeoPointItem() = default;
    AnsweredGeoPointItem(int id, const ComponentIdItem &key, double latitude, double longitude, int position,
                         qint64 startTime, qint64 endTime)
        : id(id)
        , key(key)
        , latitude(latitude)
        , longitude(longitude)
        , position(position)
        , startTime(startTime)
        , endTime(endTime)
    {
    }

    /** The stored rows carry no server execution id. */
    static AnsweredGeoPointItem fromRow(const AnsweredGeoPointData &row)
    {
        /* The key takes component, chain, answered position, question and execution, which is not
           the field order of the row. These ids are all int, so a swap would compile and make the
           point belong to another answer. */
        return AnsweredGeoPointItem(row.id,
                                    ComponentIdItem(row.componentId, row.chainId, row.answeredPosition,
                                                    row.questionId, row.executionId, QString()),
                                    row.latitude, row.longitude, row.position, row.startTime, row.endTime);
    }

    /** (latitude, longitude). */
    QPair<double, double> coordinate() const { return qMakePair(latitude, longitude); }

    /* The key takes part, so two points at the same place under different answers stay different
       items. */
    bool operator==(const AnsweredGeoPointItem &other) const
    {
        return id == other.id && key == other.key && latitude == other.latitude && longitude == other.longitude
            && position == other.position && startTime == other.startTime && endTime == other.endTime;
    }
    bool operator!=(const AnsweredGeoPointItem &other) const { return !(*this == other); }
};
