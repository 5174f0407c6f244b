#pragma once

#include "network/NetworkCallbacks.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class ApiRepository;
class ExecutionSettings;
class SettingsStore;
struct FiltersItem;

/**
 * The choices of the task and notification filter screens, kept in the user settings so that they
 * survive a restart; every call reads or writes the file at once.
 */
class FiltersInteractor
{
public:
    FiltersInteractor(SettingsStore *settings, ApiRepository *apiRepository);

    /** (-1, 0) until set. */
    QPair<int, int> getSorting() const;
    void setSorting(int first, int second);

    // An empty list removes its key.
    QList<int> getPriorityFilter() const;
    void setPriorityFilter(const QList<int> &values);
    QList<int> getExecBeforeFilter() const;
    void setExecBeforeFilter(const QList<int> &values);
    QList<int> getPlannedFilter() const;
    void setPlannedFilter(const QList<int> &values);
    QList<int> getStateFilter() const;
    void setStateFilter(const QList<int> &values);
    QList<int> getStageFilter() const;
    void setStageFilter(const QList<int> &values);
    QList<int> getCompletedAtFilter() const;
    /** An empty list removes the completion dates too. */
    void setCompletedAtFilter(const QList<int> &values);

    int getDistanceFilter() const;
    void setDistanceFilter(int metres);

    /** From, then to. */
    QPair<QString, QString> getCompletedAtDates() const;
    void setCompletedAtDates(const QString &from, const QString &to);

    bool showExecuted() const;
    void setShowExecuted(bool show);
    /** True until set. */
    bool hideOverdue() const;
    void setHideOverdue(bool hide);

    int getNotificationGroupFilter() const;
    void setNotificationGroupFilter(int value);
    int getNotificationUpdatedAtFilter() const;
    void setNotificationUpdatedAtFilter(int value);
    int getNotificationUnseenFilter() const;
    void setNotificationUnseenFilter(int value);
    int getNotificationTypeFilter() const;
    void setNotificationTypeFilter(int value);
    int getNotificationIsVksFilter() const;
    void setNotificationIsVksFilter(int value);

    /** Forgets every saved choice, so each reads its default again. */
    void clearFilters();

    /** The server's filter set as it comes; nothing is stored. */
    void getFiltersForTest(const std::function<void(const FiltersItem &)> &success, const ErrorCallback &error);

private:
    ExecutionSettings *execution() const;

    SettingsStore *m_settings;
    ApiRepository *m_apiRepository;
};
