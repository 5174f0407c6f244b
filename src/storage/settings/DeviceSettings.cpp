#include "DeviceSettings.h"

#include "common/constants/SettingsKeys.h"

QByteArray DeviceSettings::uniqueDeviceId() const
{
    return value(SettingsKeys::deviceGroup, SettingsKeys::Device::uniqueDeviceId).toByteArray();
}

bool DeviceSettings::setUniqueDeviceId(const QByteArray &id)
{
    // Stored at every start: the file is written only when the id is new.
    const QVariant stored = value(SettingsKeys::deviceGroup, SettingsKeys::Device::uniqueDeviceId);
    if (stored.isValid() && stored.toByteArray() == id)
        return true;
    return setValue(SettingsKeys::deviceGroup, SettingsKeys::Device::uniqueDeviceId, id);
}
