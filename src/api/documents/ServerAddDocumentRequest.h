#pragma once

#include "model/common/ServerGeometryData.h"

#include <boost/optional.hpp>

#include <QString>
#include <QVariantMap>

/** One document of a violation: its file, description and, when known, where it was made. */
struct ServerAddDocumentRequest
{
    QString description;
    QString file;
    boost::optional<ServerGeometryData> coordinates;

    ServerAddDocumentRequest() = default;
    ServerAddDocumentRequest(const QString &description, const QString &file,
                             const boost::optional<ServerGeometryData> &coordinates)
        : description(description), file(file), coordinates(coordinates)
    {
    }

    /** "coordinates" and "fake_coordinates" (always false) only with a geometry. */
    QVariantMap toVariantMap() const;
};
