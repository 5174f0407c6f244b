#include "DailyTrackSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::DailyTrack;
using SettingsKeys::dailyTrackGroup;

bool DailyTrackSettings::isDailyTrackEnabled() const
{
    return value(dailyTrackGroup, Keys::enabled, false).toBool();
}

void DailyTrackSettings::setDailyTrackEnabled(bool enabled)
{
    setValue(dailyTrackGroup, Keys::enabled, enabled);
}

bool DailyTrackSettings::isDailyTrackStartPoint() const
{
    return value(dailyTrackGroup, Keys::isStartPoint, false).toBool();
}

void DailyTrackSettings::setDailyTrackIsStartPoint(bool startPoint)
{
    setValue(dailyTrackGroup, Keys::isStartPoint, startPoint);
}

bool DailyTrackSettings::isDailyTrackFinishPoint() const
{
    return value(dailyTrackGroup, Keys::isFinishPoint, false).toBool();
}

void DailyTrackSettings::setDailyTrackIsFinishPoint(bool finishPoint)
{
    setValue(dailyTrackGroup, Keys::isFinishPoint, finishPoint);
}

int DailyTrackSettings::dailyTrackId() const
{
    return value(dailyTrackGroup, Keys::id, -1).toInt();
}

void DailyTrackSettings::setDailyTrackId(int id)
{
    setValue(dailyTrackGroup, Keys::id, id);
}
