#pragma once

#include "storage/settings/SettingsGroup.h"

#include <QList>
#include <QStringList>

/** The deployment switches: read only, the program never writes this file. */
class ConfigSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    bool isDebugButtonsEnabled() const;
    QString serverUrl() const;
    /** -1 when not set. */
    int port() const;
    bool isHttps() const;
    /** Exactly two lists: the full-name codes, then the other-name codes. */
    QList<QStringList> quickInputTextCodes() const;
    bool isInjunctionsEnabled() const;
    bool isNoticesEnabled() const;
    bool useAppealOffline() const;
};
