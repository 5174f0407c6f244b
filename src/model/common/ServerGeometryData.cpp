#include "ServerGeometryData.h"

#include <QJsonArray>

namespace {
const QString kCoordinates = QStringLiteral("coordinates");
const QString kType = QStringLiteral("type");
const QString kPoint = QStringLiteral("Point");
} // namespace

ServerGeometryData::ServerGeometryData(const QList<double> &numbers, const QString &type)
    : type(type)
{
    for (double number : numbers)
        coordinates.append(QVariant(number));
}

ServerGeometryData::ServerGeometryData(const QVariantList &coordinates, const QString &type)
    : coordinates(coordinates)
    , type(type)
{
}

ServerGeometryData ServerGeometryData::fromJson(const QJsonObject &json)
{
    ServerGeometryData geometry;
    // QJsonArray::toVariantList converts nested arrays and objects recursively, numbers to doubles.
    geometry.coordinates = json.value(kCoordinates).toArray().toVariantList();
    geometry.type = json.value(kType).toString();
    return geometry;
}

QVariantMap ServerGeometryData::toVariantMap() const
{
    return {{kCoordinates, coordinates}, {kType, type}};
}

bool ServerGeometryData::isPoint() const
{
    return type == kPoint && coordinates.size() >= 2;
}

QGeoCoordinate ServerGeometryData::toCoordinate() const
{
    if (!isPoint())
        return QGeoCoordinate();
    return QGeoCoordinate(coordinates.at(1).toDouble(), coordinates.at(0).toDouble());
}

QList<double> ServerGeometryData::toCoordinateList() const
{
    if (!isPoint())
        return {};
    return {coordinates.at(1).toDouble(), coordinates.at(0).toDouble()};
}

bool ServerGeometryData::operator==(const ServerGeometryData &other) const
{
    return coordinates == other.coordinates && type == other.type;
}
