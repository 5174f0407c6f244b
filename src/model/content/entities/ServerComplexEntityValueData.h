#pragma once

#include "model/content/entities/ServerComplexEntityValueXsdData.h"

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QString>
#include <QVariant>

/**
 * A structured classifier value that the server sends in place of an entity value's text.
 * Condition paths walk the object toJson() writes, so its key names are part of the condition language.
 */
struct ServerComplexEntityValueData
{
    QString guid;
    QString name;
    boost::optional<ServerComplexEntityValueXsdData> xsdData;
    /** Any JSON value as read; invalid when missing or null. */
    QVariant data;
    QString header;
    QString shortHeader;
    QString specialTypeId;

    ServerComplexEntityValueData() = default;
    ServerComplexEntityValueData(const QString &guid, const QString &name,
                                 boost::optional<ServerComplexEntityValueXsdData> xsdData, const QVariant &data,
                                 const QString &header, const QString &shortHeader, const QString &specialTypeId)
        : guid(guid)
        , name(name)
        , xsdData(std::move(xsdData))
        , data(data)
        , header(header)
        , shortHeader(shortHeader)
        , specialTypeId(specialTypeId)
    {
    }

    static ServerComplexEntityValueData fromJson(const QJsonObject &json);
    /** Leaves "xsdData" out when absent; writes a missing "data" as null. */
    QJsonObject toJson() const;

    bool operator==(const ServerComplexEntityValueData &other) const
    {
        return guid == other.guid && name == other.name && xsdData == other.xsdData && data == other.data
            && header == other.header && shortHeader == other.shortHeader && specialTypeId == other.specialTypeId;
    }
    bool operator!=(const ServerComplexEntityValueData &other) const { return !(*this == other); }
};
