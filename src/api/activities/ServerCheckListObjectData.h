#pragma once

#include "model/common/ServerGeometryData.h"

#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/**
 * The object a control check list refers to. Each member is absent only when its key is missing, so
 * "geometry": null gives a present, empty geometry.
 */
struct ServerCheckListObjectData
{
    boost::optional<QString> title;
    boost::optional<QString> guid;
    boost::optional<ServerGeometryData> geometry;

    ServerCheckListObjectData() = default;
    ServerCheckListObjectData(const boost::optional<QString> &title, const boost::optional<QString> &guid,
                              const boost::optional<ServerGeometryData> &geometry)
        : title(title), guid(guid), geometry(geometry)
    {
    }

    static ServerCheckListObjectData fromJson(const QJsonObject &json);

    bool operator==(const ServerCheckListObjectData &other) const
    {
        return title == other.title && guid == other.guid && geometry == other.geometry;
    }
    bool operator!=(const ServerCheckListObjectData &other) const { return !(*this == other); }
};
