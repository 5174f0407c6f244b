#pragma once

#include "storage/settings/SettingsGroup.h"

#include <QList>

/** The daily GPS track switches and the current track's id (group "dailyTrack"). */
class DailyTrackSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    bool isDailyTrackEnabled() const;
    [[nodiscard]] bool setDailyTrackEnabled(bool enabled);
    bool isDailyTrackStartPoint() const;
    [[nodiscard]] bool setDailyTrackIsStartPoint(bool startPoint);
    bool isDailyTrackFinishPoint() const;
    [[nodiscard]] bool setDailyTrackIsFinishPoint(bool finishPoint);
    /** -1 when no track is stored. */
    int dailyTrackId() const;
    [[nodiscard]] bool setDailyTrackId(int id);
    /** The account that recorded the track; -1 when none is known. */
    int dailyTrackAccount(int trackId) const;
    /** Records the track's account; every other track keeps its own, whatever its points' whereabouts. */
    [[nodiscard]] bool setDailyTrackAccount(int trackId, int accountId);
    /** Forgets the accounts of these tracks, whose points the server has taken. */
    [[nodiscard]] bool forgetDailyTracks(const QList<int> &trackIds);
};
