#pragma once

#include "model/content/answers/AnsweredGeoPointData.h"
#include "model/content/answers/AnsweredTrackPointData.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The track points and the polygon points of an answered component.
 */
class AnswerPointTables
{
public:
    /** False when a point failed; the points before it stay. */
    [[nodiscard]] bool saveAnsweredTrackPoints(const QList<AnsweredTrackPointData> &points, bool replace);
    QList<AnsweredTrackPointData> getAnsweredTrackPoints(int executionId, int chainId, int answeredPosition,
                                                         int componentId) const;
    [[nodiscard]] bool deleteAnsweredTrackPoints(int executionId, int chainId, int answeredPosition, int componentId);
    /** Replaces the points of the answer key by these, stamped with its ids; all or nothing. */
    [[nodiscard]] bool saveAnsweredGeoPoints(const ComponentIdItem &key, const QList<AnsweredGeoPointData> &points);
    QList<AnsweredGeoPointData> getAnsweredGeoPoints(int executionId, int chainId, int answeredPosition,
                                                     int componentId) const;
};
