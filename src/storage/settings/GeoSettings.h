#pragma once

#include "storage/settings/SettingsGroup.h"

#include "model/common/GeoStamp.h"

#include <QDateTime>

/** The last known position and the times of the last satellite and cell positions (group "geo"). */
class GeoSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    [[nodiscard]] bool setLastGeoStamp(const GeoStamp &stamp);
    /** The stored position when all five of its keys are present, else the default position. */
    GeoStamp lastGeoStamp() const;

    QDateTime lastGpsSystemTimestamp() const;
    [[nodiscard]] bool setLastGpsSystemTimestamp(const QDateTime &time);
    QDateTime lastCellSystemTimestamp() const;
    [[nodiscard]] bool setLastCellSystemTimestamp(const QDateTime &time);
};
