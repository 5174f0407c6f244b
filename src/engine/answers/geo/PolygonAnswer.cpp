/*
 * Stores the points; a single one is not empty, yet still invalid.
 */
#include "engine/answers/geo/PolygonAnswer.h"

PolygonAnswer::PolygonAnswer(const QList<AnsweredGeoPointItem> &points)
    : points(points)
{
}
