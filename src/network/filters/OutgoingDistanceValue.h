#pragma once

#include <QString>
#include <QVariantMap>

/** Centre and radius of a distance search; the radius goes out as text. */
struct OutgoingDistanceValue
{
    double lat = 0.0;
    double lon = 0.0;
    QString distance;

    QVariantMap toVariantMap() const;
};
