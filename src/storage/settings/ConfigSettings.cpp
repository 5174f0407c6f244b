/*
 * Reads the deployment settings key by key, with the defaults for missing entries kept here: debug
 * buttons off, while HTTPS, injunctions, notices and the offline appeal are on.
 */
#include "ConfigSettings.h"

#include "common/constants/SettingsKeys.h"

bool ConfigSettings::isDebugButtonsEnabled() const
{
    return value(ConfigKeys::debugGroup, ConfigKeys::debugButtonsEnabled, false).toBool();
}

QString ConfigSettings::serverUrl() const
{
    return value(ConfigKeys::backendGroup, ConfigKeys::serverUrl).toString();
}

int ConfigSettings::port() const
{
    // An entry that is no number reads as 0, not as -1.
    return value(ConfigKeys::backendGroup, ConfigKeys::port, -1).toInt();
}

bool ConfigSettings::isHttps() const
{
    return value(ConfigKeys::backendGroup, ConfigKeys::isHttps, true).toBool();
}

QList<QStringList> ConfigSettings::quickInputTextCodes() const
{
    auto settings = openGroup(ConfigKeys::quickInputGroup);
    // A missing key reads as an empty list and still takes its place, so the caller can index both
    // positions without checking the size.
    return {settings->value(ConfigKeys::textComponentCodeFullName).toStringList(),
            settings->value(ConfigKeys::textComponentCodeOtherName).toStringList()};
}

bool ConfigSettings::isInjunctionsEnabled() const
{
    return value(ConfigKeys::activitiesGroup, ConfigKeys::injunctionsEnabled, true).toBool();
}

bool ConfigSettings::isNoticesEnabled() const
{
    return value(ConfigKeys::activitiesGroup, ConfigKeys::noticesEnabled, true).toBool();
}

bool ConfigSettings::useAppealOffline() const
{
    return value(ConfigKeys::offlineModeGroup, ConfigKeys::useAppealOffline, true).toBool();
}
