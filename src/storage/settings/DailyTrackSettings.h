#pragma once

#include "storage/settings/SettingsGroup.h"

#include <QHash>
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
    /**
     * The owners an older release recorded here, by track id: the points name their owner themselves now, and
     * these entries are read only to name it on the points that release wrote, then forgotten.
     */
    QHash<int, int> olderTrackOwners() const;
    /** The account an older release recorded for the track; -1 when none is known. */
    int dailyTrackAccount(int trackId) const;
    /** An entry in an older release's form; every other track keeps its own. */
    [[nodiscard]] bool setDailyTrackAccount(int trackId, int accountId);
    /** Forgets the older release's entries of these tracks. */
    [[nodiscard]] bool forgetDailyTracks(const QList<int> &trackIds);
};
