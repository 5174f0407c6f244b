#pragma once

#include "storage/settings/SettingsGroup.h"

/** The device's unique id, written at start-up (group "device"). */
class DeviceSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    QByteArray uniqueDeviceId() const;
    [[nodiscard]] bool setUniqueDeviceId(const QByteArray &id);
};
