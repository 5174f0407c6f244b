#include "ExecutionSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::Execution;
using SettingsKeys::executionGroup;

void ExecutionSettings::setLastPosition(const boost::optional<QPair<QString, int>> &position)
{
    auto settings = openGroup(executionGroup);
    if (position) {
        settings->setValue(Keys::lastPositionType, position->first);
        settings->setValue(Keys::lastPosition, position->second);
    } else {
        settings->remove(Keys::lastPosition);
        settings->remove(Keys::lastPositionType);
    }
}

boost::optional<QPair<QString, int>> ExecutionSettings::lastPosition() const
{
    auto settings = openGroup(executionGroup);
    const int position = settings->value(Keys::lastPosition, -1).toInt();
    const QString type = settings->value(Keys::lastPositionType).toString();
    if (position == -1 || type.isEmpty())
        return boost::none;
    return qMakePair(type, position);
}

bool ExecutionSettings::isTrackRecordingRunning() const
{
    return value(executionGroup, Keys::isRunning, false).toBool();
}

void ExecutionSettings::setTrackRecordingRunning(bool running)
{
    setValue(executionGroup, Keys::isRunning, running);
}

void ExecutionSettings::setSorting(int first, int second)
{
    setListValue(Keys::filterSorting, {first, second});
}

QPair<int, int> ExecutionSettings::sorting() const
{
    const QList<int> values = intListValue(Keys::filterSorting);
    if (values.isEmpty())
        return {-1, 0};
    return {values.first(), values.last()};
}

void ExecutionSettings::setPriorityFilter(const QList<int> &values)
{
    setIntList(Keys::filterPriority, values);
}

QList<int> ExecutionSettings::priorityFilter() const
{
    return intListValue(Keys::filterPriority);
}

void ExecutionSettings::setExecBeforeFilter(const QList<int> &values)
{
    setIntList(Keys::filterExecBefore, values);
}

QList<int> ExecutionSettings::execBeforeFilter() const
{
    return intListValue(Keys::filterExecBefore);
}

void ExecutionSettings::setPlannedFilter(const QList<int> &values)
{
    setIntList(Keys::filterPlanned, values);
}

QList<int> ExecutionSettings::plannedFilter() const
{
    return intListValue(Keys::filterPlanned);
}

void ExecutionSettings::setStateFilter(const QList<int> &values)
{
    setIntList(Keys::filterState, values);
}

QList<int> ExecutionSettings::stateFilter() const
{
    return intListValue(Keys::filterState);
}

void ExecutionSettings::setStageFilter(const QList<int> &values)
{
    setIntList(Keys::filterStage, values);
}

QList<int> ExecutionSettings::stageFilter() const
{
    return intListValue(Keys::filterStage);
}

void ExecutionSettings::setCompletedAtFilter(const QList<int> &values)
{
    if (!values.isEmpty()) {
        setListValue(Keys::filterCompletedAt, values);
        return;
    }
    auto settings = openGroup(executionGroup);
    settings->remove(Keys::filterCompletedAt);
    settings->remove(Keys::filterCompletedAtFromDate);
    settings->remove(Keys::filterCompletedAtToDate);
}

QList<int> ExecutionSettings::completedAtFilter() const
{
    return intListValue(Keys::filterCompletedAt);
}

void ExecutionSettings::setDistanceFilter(int metres)
{
    setValue(executionGroup, Keys::filterDistance, metres);
}

int ExecutionSettings::distanceFilter() const
{
    return value(executionGroup, Keys::filterDistance, 0).toInt();
}

void ExecutionSettings::setShowExecuted(bool show)
{
    setValue(executionGroup, Keys::isExecutedFilter, show);
}

bool ExecutionSettings::showExecuted() const
{
    return value(executionGroup, Keys::isExecutedFilter, false).toBool();
}

void ExecutionSettings::setHideOverdue(bool hide)
{
    setValue(executionGroup, Keys::isOverdueFilter, hide);
}

bool ExecutionSettings::hideOverdue() const
{
    return value(executionGroup, Keys::isOverdueFilter, true).toBool();
}

void ExecutionSettings::setCompletedAtDates(const QString &from, const QString &to)
{
    auto settings = openGroup(executionGroup);
    settings->setValue(Keys::filterCompletedAtFromDate, from);
    settings->setValue(Keys::filterCompletedAtToDate, to);
}

QPair<QString, QString> ExecutionSettings::completedAtDates() const
{
    auto settings = openGroup(executionGroup);
    return {settings->value(Keys::filterCompletedAtFromDate).toString(),
            settings->value(Keys::filterCompletedAtToDate).toString()};
}

void ExecutionSettings::setNotificationGroupFilter(int value)
{
    setValue(executionGroup, Keys::filterNotificationGroup, value);
}

int ExecutionSettings::notificationGroupFilter() const
{
    return value(executionGroup, Keys::filterNotificationGroup, 0).toInt();
}

void ExecutionSettings::setNotificationUpdatedAtFilter(int value)
{
    setValue(executionGroup, Keys::filterNotificationUpdatedAt, value);
}

int ExecutionSettings::notificationUpdatedAtFilter() const
{
    return value(executionGroup, Keys::filterNotificationUpdatedAt, 0).toInt();
}

void ExecutionSettings::setNotificationUnseenFilter(int value)
{
    setValue(executionGroup, Keys::filterNotificationUnseen, value);
}

int ExecutionSettings::notificationUnseenFilter() const
{
    return value(executionGroup, Keys::filterNotificationUnseen, 0).toInt();
}

void ExecutionSettings::setNotificationTypeFilter(int value)
{
    setValue(executionGroup, Keys::filterNotificationType, value);
}

int ExecutionSettings::notificationTypeFilter() const
{
    return value(executionGroup, Keys::filterNotificationType, 0).toInt();
}

void ExecutionSettings::setNotificationIsVksFilter(int value)
{
    setValue(executionGroup, Keys::filterNotificationIsVks, value);
}

int ExecutionSettings::notificationIsVksFilter() const
{
    return value(executionGroup, Keys::filterNotificationIsVks, 0).toInt();
}

void ExecutionSettings::clearFilters()
{
    auto settings = openGroup(executionGroup);
    for (const QString &key : Keys::filterSet)
        settings->remove(key);
}

void ExecutionSettings::addRecordingTrack(const ComponentIdItem &key)
{
    m_recordingTracks.append(key);
}

void ExecutionSettings::removeRecordingTrack(const ComponentIdItem &key)
{
    m_recordingTracks.removeOne(key);
}

void ExecutionSettings::clearRecordingTracks()
{
    m_recordingTracks.clear();
}

QList<ComponentIdItem> ExecutionSettings::recordingTracks() const
{
    return m_recordingTracks;
}

void ExecutionSettings::setIntList(const QString &key, const QList<int> &values)
{
    if (values.isEmpty())
        remove(executionGroup, key);
    else
        setListValue(key, values);
}

// Every start saves the filters it has just restored: a list the file already holds, read back as the
// same numbers, is not written again, which would rewrite and sync the whole file.
void ExecutionSettings::setListValue(const QString &key, const QList<int> &values)
{
    const QVariant stored = value(executionGroup, key);
    if (stored.isValid() && intList(stored) == values)
        return;
    setValue(executionGroup, key, variantList(values));
}

QList<int> ExecutionSettings::intListValue(const QString &key) const
{
    return intList(value(executionGroup, key));
}
