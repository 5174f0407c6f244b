/*
 * Reads the position of an answer from JSON and turns it into the stored form. The status stays
 * the server's word in the record and becomes a status value only in toAnswerGeoData.
 */
#include "ServerGeoValueData.h"

#include "common/utils/JsonUtils.h"

ServerGeoValueData::ServerGeoValueData(const QList<double> &coordinates, qint64 timeline, float accuracy,
                                       float speed, const QString &status)
    : coordinates(coordinates)
    , timeline(timeline)
    , accuracy(accuracy)
    , speed(speed)
    , status(status)
{
}

ServerGeoValueData ServerGeoValueData::fromJson(const QJsonObject &json)
{
    // Missing numbers read as 0. JSON numbers are doubles, so accuracy and speed lose digits when
    // narrowed to float.
    return ServerGeoValueData(jsonArrayToDoubleList(json.value(QLatin1String("geo_value")).toArray()),
                              jsonTruncatedInt64(json.value(QLatin1String("timeline"))),
                              float(json.value(QLatin1String("accuracy")).toDouble(0)),
                              float(json.value(QLatin1String("speed")).toDouble(0)),
                              json.value(QLatin1String("status")).toString());
}

bool ServerGeoValueData::operator==(const ServerGeoValueData &other) const
{
    // Floats are compared exactly, without a tolerance; equal JSON numbers still match because
    // both were narrowed the same way.
    return coordinates == other.coordinates && timeline == other.timeline && accuracy == other.accuracy
        && speed == other.speed && status == other.status;
}

AnswerGeoData toAnswerGeoData(const ServerGeoValueData &geo)
{
    return AnswerGeoData(geo.coordinates.toVector(), geo.timeline, geo.accuracy, geo.speed,
                         geoStatusFromString(geo.status));
}
