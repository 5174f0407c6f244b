#pragma once

#include "storage/settings/SettingsGroup.h"

/** The daily GPS track switches and the current track's id (group "dailyTrack"). */
class DailyTrackSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    bool isDailyTrackEnabled() const;
    void setDailyTrackEnabled(bool enabled);
    bool isDailyTrackStartPoint() const;
    void setDailyTrackIsStartPoint(bool startPoint);
    bool isDailyTrackFinishPoint() const;
    void setDailyTrackIsFinishPoint(bool finishPoint);
    /** -1 when no track is stored. */
    int dailyTrackId() const;
    void setDailyTrackId(int id);
};
