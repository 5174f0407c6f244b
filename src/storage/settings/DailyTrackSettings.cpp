#include "DailyTrackSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::DailyTrack;
using SettingsKeys::dailyTrackGroup;

bool DailyTrackSettings::isDailyTrackEnabled() const
{
    return value(dailyTrackGroup, Keys::enabled, false).toBool();
}

bool DailyTrackSettings::setDailyTrackEnabled(bool enabled)
{
    return setValue(dailyTrackGroup, Keys::enabled, enabled);
}

bool DailyTrackSettings::isDailyTrackStartPoint() const
{
    return value(dailyTrackGroup, Keys::isStartPoint, false).toBool();
}

bool DailyTrackSettings::setDailyTrackIsStartPoint(bool startPoint)
{
    return setValue(dailyTrackGroup, Keys::isStartPoint, startPoint);
}

bool DailyTrackSettings::isDailyTrackFinishPoint() const
{
    return value(dailyTrackGroup, Keys::isFinishPoint, false).toBool();
}

bool DailyTrackSettings::setDailyTrackIsFinishPoint(bool finishPoint)
{
    return setValue(dailyTrackGroup, Keys::isFinishPoint, finishPoint);
}

int DailyTrackSettings::dailyTrackId() const
{
    return value(dailyTrackGroup, Keys::id, -1).toInt();
}

bool DailyTrackSettings::setDailyTrackId(int id)
{
    return setValue(dailyTrackGroup, Keys::id, id);
}
