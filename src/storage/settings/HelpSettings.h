#pragma once

#include "storage/settings/SettingsGroup.h"

/** The log folder limit, the user guide state and the Wi-Fi-only switch (group "help"). */
class HelpSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    /** Bytes; 15000000 when not set. */
    qint64 maxLogDirSize() const;
    [[nodiscard]] bool setMaxLogDirSize(qint64 bytes);

    int guideState() const;
    [[nodiscard]] bool setGuideState(int state);

    bool isOnlyWifiDownload() const;
    [[nodiscard]] bool setOnlyWifiDownload(bool only);
};
