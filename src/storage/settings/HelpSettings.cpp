#include "HelpSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::Help;
using SettingsKeys::helpGroup;

qint64 HelpSettings::maxLogDirSize() const
{
    return value(helpGroup, Keys::logsFolderMaxSize, qint64(15000000)).toLongLong();
}

void HelpSettings::setMaxLogDirSize(qint64 bytes)
{
    setValue(helpGroup, Keys::logsFolderMaxSize, bytes);
}

int HelpSettings::guideState() const
{
    return value(helpGroup, Keys::guideState, 0).toInt();
}

void HelpSettings::setGuideState(int state)
{
    setValue(helpGroup, Keys::guideState, state);
}

bool HelpSettings::isOnlyWifiDownload() const
{
    return value(helpGroup, Keys::wifiOnlyState, false).toBool();
}

void HelpSettings::setOnlyWifiDownload(bool only)
{
    setValue(helpGroup, Keys::wifiOnlyState, only);
}
