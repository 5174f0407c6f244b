#pragma once

#include "storage/settings/SettingsGroup.h"

/** The log folder limit, the user guide state and the Wi-Fi-only switch (group "help"). */
class HelpSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    /** Bytes; 15000000 when not set. */
    qint64 maxLogDirSize() const;
    void setMaxLogDirSize(qint64 bytes);

    int guideState() const;
    void setGuideState(int state);

    bool isOnlyWifiDownload() const;
    void setOnlyWifiDownload(bool only);
};
