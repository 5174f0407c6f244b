#pragma once

#include "storage/settings/SettingsGroup.h"

#include "model/content/LateAcceptance.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QPair>

#include <boost/optional.hpp>

/**
 * Work on executions and the saved list filters (group "execution"), and the components whose track
 * is being recorded, which the file keeps too: a run the OS ends leaves them for the next start.
 */
class ExecutionSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    /** The last position pair (type text, position); empty when none is stored. */
    [[nodiscard]] bool setLastPosition(const boost::optional<QPair<QString, int>> &position);
    boost::optional<QPair<QString, int>> lastPosition() const;

    bool isTrackRecordingRunning() const;
    [[nodiscard]] bool setTrackRecordingRunning(bool running);

    /** The two sorting values; (-1, 0) when none are stored. */
    [[nodiscard]] bool setSorting(int first, int second);
    QPair<int, int> sorting() const;

    // An empty list removes the key.
    [[nodiscard]] bool setPriorityFilter(const QList<int> &values);
    QList<int> priorityFilter() const;
    [[nodiscard]] bool setExecBeforeFilter(const QList<int> &values);
    QList<int> execBeforeFilter() const;
    [[nodiscard]] bool setPlannedFilter(const QList<int> &values);
    QList<int> plannedFilter() const;
    [[nodiscard]] bool setStateFilter(const QList<int> &values);
    QList<int> stateFilter() const;
    [[nodiscard]] bool setStageFilter(const QList<int> &values);
    QList<int> stageFilter() const;
    /** An empty list removes the two completion dates as well. */
    [[nodiscard]] bool setCompletedAtFilter(const QList<int> &values);
    QList<int> completedAtFilter() const;

    [[nodiscard]] bool setDistanceFilter(int metres);
    int distanceFilter() const;
    [[nodiscard]] bool setShowExecuted(bool show);
    bool showExecuted() const;
    [[nodiscard]] bool setHideOverdue(bool hide);
    bool hideOverdue() const;

    /** From, then to. */
    [[nodiscard]] bool setCompletedAtDates(const QString &from, const QString &to);
    QPair<QString, QString> completedAtDates() const;

    [[nodiscard]] bool setNotificationGroupFilter(int value);
    int notificationGroupFilter() const;
    [[nodiscard]] bool setNotificationUpdatedAtFilter(int value);
    int notificationUpdatedAtFilter() const;
    [[nodiscard]] bool setNotificationUnseenFilter(int value);
    int notificationUnseenFilter() const;
    [[nodiscard]] bool setNotificationTypeFilter(int value);
    int notificationTypeFilter() const;
    [[nodiscard]] bool setNotificationIsVksFilter(int value);
    int notificationIsVksFilter() const;

    /** Removes the whole filter set; the last position and the running flag stay. */
    [[nodiscard]] bool clearFilters();

    /** A key already present is added again. */
    void addRecordingTrack(const ComponentIdItem &key);
    /** Removes the first equal key, if any. */
    void removeRecordingTrack(const ComponentIdItem &key);
    void clearRecordingTracks();
    QList<ComponentIdItem> recordingTracks() const;

    /**
     * Keeps the work just started until its file is settled. An entry is its owner's and its file's together: one
     * of the same account and file is replaced, another account's of the same file (a gallery picture two
     * inspectors send) stays.
     */
    [[nodiscard]] bool addAudioRecording(const AudioRecordingEntry &entry);
    /** Forgets the account's entry of the file; true when none is kept. */
    [[nodiscard]] bool removeAudioRecording(const QString &filePath, const QString &account);
    /** In the order they were started; entries without a file or a component are passed over. */
    QList<AudioRecordingEntry> audioRecordings() const;

    /** The server's late acceptances kept for their owners, in the order they came. */
    QList<LateAcceptance> lateAcceptances() const;
    [[nodiscard]] bool setLateAcceptances(const QList<LateAcceptance> &entries);

private:
    [[nodiscard]] bool writeAudioRecordings(const QList<AudioRecordingEntry> &entries);
    void readRecordingTracks() const;
    void storeRecordingTracks();

    [[nodiscard]] bool setIntList(const QString &key, const QList<int> &values);
    QList<int> intListValue(const QString &key) const;
    /** Writes a non-empty list unless the file holds the same numbers. */
    [[nodiscard]] bool setListValue(const QString &key, const QList<int> &values);

    mutable bool m_recordingTracksRead = false;
    mutable QList<ComponentIdItem> m_recordingTracks;
};
