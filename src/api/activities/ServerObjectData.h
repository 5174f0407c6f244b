#pragma once

#include "model/common/ServerGeometryData.h"

#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/** A controlled object of an activity with its place. */
struct ServerObjectData
{
    QString name;
    boost::optional<QString> fullAddress; // absent only when the key is missing
    /**
     * Absent only when "geometry" is null; a missing key or a non-object gives a present, empty
     * geometry. Check-list object references use the opposite rule; both are what the server expects.
     */
    boost::optional<ServerGeometryData> geometry = ServerGeometryData();
    int markerId = 0; // set on the device, never read

    ServerObjectData() = default;
    ServerObjectData(const QString &name, const boost::optional<QString> &fullAddress,
                     const boost::optional<ServerGeometryData> &geometry, int markerId)
        : name(name), fullAddress(fullAddress), geometry(geometry), markerId(markerId)
    {
    }

    static ServerObjectData fromJson(const QJsonObject &json);

    bool operator==(const ServerObjectData &other) const
    {
        return name == other.name && fullAddress == other.fullAddress && geometry == other.geometry
            && markerId == other.markerId;
    }
    bool operator!=(const ServerObjectData &other) const { return !(*this == other); }
};
