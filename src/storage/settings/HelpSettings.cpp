/*
 * Reads and writes three independent values of the help group, each with a default that is given
 * at the read and not stored.
 */
#include "HelpSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::Help;
using SettingsKeys::helpGroup;

qint64 HelpSettings::maxLogDirSize() const
{
    // Only an absent key gives the default: a stored 0 comes back as 0, as does text that is no
    // number.
    return value(helpGroup, Keys::logsFolderMaxSize, qint64(15000000)).toLongLong();
}

bool HelpSettings::setMaxLogDirSize(qint64 bytes)
{
    return setValue(helpGroup, Keys::logsFolderMaxSize, bytes);
}

int HelpSettings::guideState() const
{
    return value(helpGroup, Keys::guideState, 0).toInt();
}

bool HelpSettings::setGuideState(int state)
{
    return setValue(helpGroup, Keys::guideState, state);
}

bool HelpSettings::isOnlyWifiDownload() const
{
    return value(helpGroup, Keys::wifiOnlyState, false).toBool();
}

bool HelpSettings::setOnlyWifiDownload(bool only)
{
    return setValue(helpGroup, Keys::wifiOnlyState, only);
}
