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
    /**
     * Records the track's account, and forgets the account's other tracks that are not among those kept.
     * Another account's tracks stay: their points may be set aside with that account's data.
     */
    [[nodiscard]] bool setDailyTrackAccount(int trackId, int accountId, const QList<int> &keptTracks);
};
