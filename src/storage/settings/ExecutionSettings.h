#pragma once

#include "storage/settings/SettingsGroup.h"

#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QPair>

#include <boost/optional.hpp>

/**
 * Work on executions and the saved list filters (group "execution"), and the components whose track
 * is being recorded, which live in memory only.
 */
class ExecutionSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    /** The last position pair (type text, position); empty when none is stored. */
    void setLastPosition(const boost::optional<QPair<QString, int>> &position);
    boost::optional<QPair<QString, int>> lastPosition() const;

    bool isTrackRecordingRunning() const;
    void setTrackRecordingRunning(bool running);

    /** The two sorting values; (-1, 0) when none are stored. */
    void setSorting(int first, int second);
    QPair<int, int> sorting() const;

    // An empty list removes the key.
    void setPriorityFilter(const QList<int> &values);
    QList<int> priorityFilter() const;
    void setExecBeforeFilter(const QList<int> &values);
    QList<int> execBeforeFilter() const;
    void setPlannedFilter(const QList<int> &values);
    QList<int> plannedFilter() const;
    void setStateFilter(const QList<int> &values);
    QList<int> stateFilter() const;
    void setStageFilter(const QList<int> &values);
    QList<int> stageFilter() const;
    /** An empty list removes the two completion dates as well. */
    void setCompletedAtFilter(const QList<int> &values);
    QList<int> completedAtFilter() const;

    void setDistanceFilter(int metres);
    int distanceFilter() const;
    void setShowExecuted(bool show);
    bool showExecuted() const;
    void setHideOverdue(bool hide);
    bool hideOverdue() const;

    /** From, then to. */
    void setCompletedAtDates(const QString &from, const QString &to);
    QPair<QString, QString> completedAtDates() const;

    void setNotificationGroupFilter(int value);
    int notificationGroupFilter() const;
    void setNotificationUpdatedAtFilter(int value);
    int notificationUpdatedAtFilter() const;
    void setNotificationUnseenFilter(int value);
    int notificationUnseenFilter() const;
    void setNotificationTypeFilter(int value);
    int notificationTypeFilter() const;
    void setNotificationIsVksFilter(int value);
    int notificationIsVksFilter() const;

    /** Removes the whole filter set; the last position and the running flag stay. */
    void clearFilters();

    /** A key already present is added again. */
    void addRecordingTrack(const ComponentIdItem &key);
    /** Removes the first equal key, if any. */
    void removeRecordingTrack(const ComponentIdItem &key);
    void clearRecordingTracks();
    QList<ComponentIdItem> recordingTracks() const;

private:
    void setIntList(const QString &key, const QList<int> &values);
    QList<int> intListValue(const QString &key) const;
    /** Writes a non-empty list unless the file holds the same numbers. */
    void setListValue(const QString &key, const QList<int> &values);

    QList<ComponentIdItem> m_recordingTracks;
};
