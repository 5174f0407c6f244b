#include "DeviceSettings.h"

#include "app/constants/SettingsKeys.h"

QByteArray DeviceSettings::uniqueDeviceId() const
{
    return value(SettingsKeys::deviceGroup, SettingsKeys::Device::uniqueDeviceId).toByteArray();
}

void DeviceSettings::setUniqueDeviceId(const QByteArray &id)
{
    setValue(SettingsKeys::deviceGroup, SettingsKeys::Device::uniqueDeviceId, id);
}
