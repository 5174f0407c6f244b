/*
 * Keeps the daily track's switches and id as single values, and the owners of older tracks as one
 * map from track id to account id under a single key. The owner methods therefore read the whole
 * map, and a change writes the whole map back.
 */
#include "DailyTrackSettings.h"

#include "common/constants/SettingsKeys.h"

#include <QVariantMap>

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

QHash<int, int> DailyTrackSettings::olderTrackOwners() const
{
    QHash<int, int> owners;
    const QVariantMap accounts = value(dailyTrackGroup, Keys::accounts, QVariantMap()).toMap();
    for (auto entry = accounts.cbegin(); entry != accounts.cend(); ++entry) {
        bool trackRead = false;
        bool accountRead = false;
        const int trackId = entry.key().toInt(&trackRead);
        const int accountId = entry.value().toInt(&accountRead);
        // A key or an account that is no number would read as 0 and name a false owner, so both
        // must convert; an entry from "x" to 5 is left out.
        if (trackRead && accountRead)
            owners.insert(trackId, accountId);
    }
    return owners;
}

int DailyTrackSettings::dailyTrackAccount(int trackId) const
{
    const QVariantMap accounts = value(dailyTrackGroup, Keys::accounts, QVariantMap()).toMap();
    bool read = false;
    const int account = accounts.value(QString::number(trackId)).toInt(&read);
    // A track without an entry gives an invalid variant, which fails to convert and yields -1.
    return read ? account : -1;
}

bool DailyTrackSettings::setDailyTrackAccount(int trackId, int accountId)
{
    QVariantMap accounts = value(dailyTrackGroup, Keys::accounts, QVariantMap()).toMap();
    accounts.insert(QString::number(trackId), accountId);
    return setValue(dailyTrackGroup, Keys::accounts, accounts);
}

bool DailyTrackSettings::forgetDailyTracks(const QList<int> &trackIds)
{
    QVariantMap accounts = value(dailyTrackGroup, Keys::accounts, QVariantMap()).toMap();
    bool changed = false;
    // The removal stands first in the condition: behind a true changed it would be skipped, and of
    // tracks 7 and 9 only 7 would go.
    for (const int trackId : trackIds)
        changed = accounts.remove(QString::number(trackId)) > 0 || changed;
    // With no entry removed the call succeeds without a write.
    return !changed || setValue(dailyTrackGroup, Keys::accounts, accounts);
}
