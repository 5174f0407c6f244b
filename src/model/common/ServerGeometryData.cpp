#include "ServerGeometryData.h"

#include <QJsonArray>

#include <cmath>

namespace {
const QString kCoordinates = QStringLiteral("coordinates");
const QString kType = QStringLiteral("type");
const QString kPoint = QStringLiteral("Point");

// A text such as "nan", "-inf" or "1e999" converts to a non-finite number, which would poison
// positions and distances: only a finite number counts, anything else is 0.
double coordinateNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}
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
    return QGeoCoordinate(coordinateNumber(coordinates.at(1)), coordinateNumber(coordinates.at(0)));
}

QList<double> ServerGeometryData::toCoordinateList() const
{
    if (!isPoint())
        return {};
    return {coordinateNumber(coordinates.at(1)), coordinateNumber(coordinates.at(0))};
}

bool ServerGeometryData::operator==(const ServerGeometryData &other) const
{
    return coordinates == other.coordinates && type == other.type;
}
