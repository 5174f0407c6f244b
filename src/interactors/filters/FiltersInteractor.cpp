#include "FiltersInteractor.h"

#include "network/ApiRepository.h"
#include "storage/settings/SettingsStore.h"

FiltersInteractor::FiltersInteractor(SettingsStore *settings, ApiRepository *apiRepository)
    : m_settings(settings), m_apiRepository(apiRepository)
{
}

ExecutionSettings *FiltersInteractor::execution() const
{
    return m_settings->execution();
}

QPair<int, int> FiltersInteractor::getSorting() const { return execution()->sorting(); }
void FiltersInteractor::setSorting(int first, int second) { execution()->setSorting(first, second); }

QList<int> FiltersInteractor::getPriorityFilter() const { return execution()->priorityFilter(); }
void FiltersInteractor::setPriorityFilter(const QList<int> &values) { execution()->setPriorityFilter(values); }
QList<int> FiltersInteractor::getExecBeforeFilter() const { return execution()->execBeforeFilter(); }
void FiltersInteractor::setExecBeforeFilter(const QList<int> &values) { execution()->setExecBeforeFilter(values); }
QList<int> FiltersInteractor::getPlannedFilter() const { return execution()->plannedFilter(); }
void FiltersInteractor::setPlannedFilter(const QList<int> &values) { execution()->setPlannedFilter(values); }
QList<int> FiltersInteractor::getStateFilter() const { return execution()->stateFilter(); }
void FiltersInteractor::setStateFilter(const QList<int> &values) { execution()->setStateFilter(values); }
QList<int> FiltersInteractor::getStageFilter() const { return execution()->stageFilter(); }
void FiltersInteractor::setStageFilter(const QList<int> &values) { execution()->setStageFilter(values); }
QList<int> FiltersInteractor::getCompletedAtFilter() const { return execution()->completedAtFilter(); }
void FiltersInteractor::setCompletedAtFilter(const QList<int> &values) { execution()->setCompletedAtFilter(values); }

int FiltersInteractor::getDistanceFilter() const { return execution()->distanceFilter(); }
void FiltersInteractor::setDistanceFilter(int metres) { execution()->setDistanceFilter(metres); }

QPair<QString, QString> FiltersInteractor::getCompletedAtDates() const { return execution()->completedAtDates(); }
void FiltersInteractor::setCompletedAtDates(const QString &from, const QString &to)
{
    execution()->setCompletedAtDates(from, to);
}

bool FiltersInteractor::showExecuted() const { return execution()->showExecuted(); }
void FiltersInteractor::setShowExecuted(bool show) { execution()->setShowExecuted(show); }
bool FiltersInteractor::hideOverdue() const { return execution()->hideOverdue(); }
void FiltersInteractor::setHideOverdue(bool hide) { execution()->setHideOverdue(hide); }

int FiltersInteractor::getNotificationGroupFilter() const { return execution()->notificationGroupFilter(); }
void FiltersInteractor::setNotificationGroupFilter(int value) { execution()->setNotificationGroupFilter(value); }
int FiltersInteractor::getNotificationUpdatedAtFilter() const { return execution()->notificationUpdatedAtFilter(); }
void FiltersInteractor::setNotificationUpdatedAtFilter(int value)
{
    execution()->setNotificationUpdatedAtFilter(value);
}
int FiltersInteractor::getNotificationUnseenFilter() const { return execution()->notificationUnseenFilter(); }
void FiltersInteractor::setNotificationUnseenFilter(int value) { execution()->setNotificationUnseenFilter(value); }
int FiltersInteractor::getNotificationTypeFilter() const { return execution()->notificationTypeFilter(); }
void FiltersInteractor::setNotificationTypeFilter(int value) { execution()->setNotificationTypeFilter(value); }
int FiltersInteractor::getNotificationIsVksFilter() const { return execution()->notificationIsVksFilter(); }
void FiltersInteractor::setNotificationIsVksFilter(int value) { execution()->setNotificationIsVksFilter(value); }

void FiltersInteractor::clearFilters()
{
    execution()->clearFilters();
}

void FiltersInteractor::getFiltersForTest(const std::function<void(const FiltersItem &)> &success,
                                          const ErrorCallback &error)
{
    m_apiRepository->getFilters(success, error);
}
