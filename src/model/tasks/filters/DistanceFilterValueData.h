#pragma once

#include <QJsonObject>
#include <QString>

/** The "value" object of a distance filter in the filters reply. */
struct DistanceFilterValueData
{
    double lat = 0;
    double lon = 0;
    QString distance; // a number sent as JSON number gives an empty text

    static DistanceFilterValueData fromJson(const QJsonObject &json);

    bool operator==(const DistanceFilterValueData &other) const
    {
        return lat == other.lat && lon == other.lon && distance == other.distance;
    }
    bool operator!=(const DistanceFilterValueData &other) const { return !(*this == other); }
};
