#pragma once

#include <QGeoCoordinate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

/**
 * A GeoJSON geometry as the platform sends and receives it. The coordinates are kept exactly as they
 * came, whatever the type; only "Point" is interpreted.
 */
struct ServerGeometryData
{
    QVariantList coordinates;
    QString type;

    ServerGeometryData() = default;
    /** Each number becomes a double, in the order given. */
    ServerGeometryData(const QList<double> &numbers, const QString &type);
    ServerGeometryData(const QVariantList &coordinates, const QString &type);

    static ServerGeometryData fromJson(const QJsonObject &json);
    /** Both keys, always: a default record writes {"coordinates": [], "type": ""}. */
    QVariantMap toVariantMap() const;

    /** The point's position (GeoJSON keeps longitude first); invalid for anything but a point. */
    QGeoCoordinate toCoordinate() const;
    /** {latitude, longitude} of a point, or an empty list. */
    QList<double> toCoordinateList() const;

    bool operator==(const ServerGeometryData &other) const;
    bool operator!=(const ServerGeometryData &other) const { return !(*this == other); }

private:
    bool isPoint() const;
};
