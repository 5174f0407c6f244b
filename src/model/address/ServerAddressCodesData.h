#pragma once

#include <QJsonObject>
#include <QVariantMap>

/** The classifier codes of one part of a parsed address. */
struct ServerAddressCodesData
{
    int areaCode = 0;
    int cityCode = 0;
    int placeCode = 0;
    int planCode = 0;
    int streetCode = 0;

    static ServerAddressCodesData fromJson(const QJsonObject &json);
    /** Codes of 0 are left out. */
    QVariantMap toVariantMap() const;

    bool operator==(const ServerAddressCodesData &other) const
    {
        return areaCode == other.areaCode && cityCode == other.cityCode && placeCode == other.placeCode
            && planCode == other.planCode && streetCode == other.streetCode;
    }
    bool operator!=(const ServerAddressCodesData &other) const { return !(*this == other); }
};
