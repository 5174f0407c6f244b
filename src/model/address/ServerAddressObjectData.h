#pragma once

#include "model/address/ServerAddressCodesData.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

/** One structured part of a parsed address; present when its aoId is not 0. */
struct ServerAddressObjectData
{
    QString aoGuid;
    int aoId = 0;
    /** A text, not a number. */
    QString aoLevel;
    QString offName;
    QString shortName;
    ServerAddressCodesData codes;

    bool isPresent() const { return aoId != 0; }

    static ServerAddressObjectData fromJson(const QJsonObject &json);
    /** Always all six keys; empty texts stay "". */
    QVariantMap toVariantMap() const;

    bool operator==(const ServerAddressObjectData &other) const
    {
        return aoGuid == other.aoGuid && aoId == other.aoId && aoLevel == other.aoLevel
            && offName == other.offName && shortName == other.shortName && codes == other.codes;
    }
    bool operator!=(const ServerAddressObjectData &other) const { return !(*this == other); }
};
