#pragma once

#include "model/content/answers/AnswerGeoData.h"

#include <QList>
#include <QString>
#include <QVariantMap>

/** The position stored with a component answer, as the answers body carries it under "geo_data". */
struct ServerGeoData
{
    /** [latitude, longitude] for a position. */
    QList<double> coordinates;
    /** Seconds since the epoch. */
    qint64 timeline = 0;
    float accuracy = 0;
    float speed = 0;
    /** "valid", "invalid", "fake" or empty. */
    QString status;

    ServerGeoData() = default;
    explicit ServerGeoData(const AnswerGeoData &geo);

    /** The body leaves the whole record out without coordinates. */
    bool isEmpty() const { return coordinates.isEmpty(); }
    /** An empty status is left out; accuracy and speed go out as single-precision values. */
    QVariantMap toVariantMap() const;
};
