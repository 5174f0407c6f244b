#pragma once

#include "engine/answers/Answer.h"
#include "model/content/answers/AnsweredGeoPointItem.h"

#include <QList>

/** The points of an area; an area needs at least two. */
class PolygonAnswer : public Answer
{
public:
    PolygonAnswer() = default;
    explicit PolygonAnswer(const QList<AnsweredGeoPointItem> &points);

    ValidationResult validate() const override { return ValidationResult(points.size() >= 2, QString()); }
    int typeId() const override { return Polygon; }
    bool isEmpty() const override { return points.isEmpty(); }

    QList<AnsweredGeoPointItem> points;
};
