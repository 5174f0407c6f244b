/*
 * Gives the filter screens one place to read and write the list and notification filters, which
 * live in the execution settings and not here. A getter reads straight from those settings. A
 * setter writes to them and passes the outcome to keptForRetry under one shared label, so the
 * label does not tell which filter was concerned. The network is used only by getFiltersForTest,
 * which leaves the settings alone.
 */
#include "FiltersInteractor.h"

#include "network/ApiRepository.h"
#include "storage/settings/SettingsStore.h"

// Both pointers are only borrowed: they are stored as given, and the objects must outlive this
// one.
FiltersInteractor::FiltersInteractor(SettingsStore *settings, ApiRepository *apiRepository)
    : m_settings(settings), m_apiRepository(apiRepository)
{
}

// The settings object is asked for again on every call and no pointer to it is kept, so a getter
// and a later setter both work on whatever the store returns at that moment. The result is used
// without a null test, so the store must always have one to return.
ExecutionSettings *FiltersInteractor::execution() const
{
    return m_settings->execution();
}

QPair<int, int> FiltersInteractor::getSorting() const { return execution()->sorting(); }
// Both numbers go down in a single call, so this class never writes one half of the sorting
// without the other.
void FiltersInteractor::setSorting(int first, int second) { keptForRetry(execution()->setSorting(first, second), "the list filters"); }

QList<int> FiltersInteractor::getPriorityFilter() const { return execution()->priorityFilter(); }
// This and the list setters below hand the whole list over as the new value: to add one choice, a
// caller reads the list, extends it and sets it again.
void FiltersInteractor::setPriorityFilter(const QList<int> &values) { keptForRetry(execution()->setPriorityFilter(values), "the list filters"); }
QList<int> FiltersInteractor::getExecBeforeFilter() const { return execution()->execBeforeFilter(); }
void FiltersInteractor::setExecBeforeFilter(const QList<int> &values) { keptForRetry(execution()->setExecBeforeFilter(values), "the list filters"); }
QList<int> FiltersInteractor::getPlannedFilter() const { return execution()->plannedFilter(); }
void FiltersInteractor::setPlannedFilter(const QList<int> &values) { keptForRetry(execution()->setPlannedFilter(values), "the list filters"); }
QList<int> FiltersInteractor::getStateFilter() const { return execution()->stateFilter(); }
void FiltersInteractor::setStateFilter(const QList<int> &values) { keptForRetry(execution()->setStateFilter(values), "the list filters"); }
QList<int> FiltersInteractor::getStageFilter() const { return execution()->stageFilter(); }
void FiltersInteractor::setStageFilter(const QList<int> &values) { keptForRetry(execution()->setStageFilter(values), "the list filters"); }
QList<int> FiltersInteractor::getCompletedAtFilter() const { return execution()->completedAtFilter(); }
void FiltersInteractor::setCompletedAtFilter(const QList<int> &values) { keptForRetry(execution()->setCompletedAtFilter(values), "the list filters"); }

int FiltersInteractor::getDistanceFilter() const { return execution()->distanceFilter(); }
void FiltersInteractor::setDistanceFilter(int metres) { keptForRetry(execution()->setDistanceFilter(metres), "the list filters"); }

QPair<QString, QString> FiltersInteractor::getCompletedAtDates() const { return execution()->completedAtDates(); }
// The two ends of the period are passed as text, unparsed and in the order from, to; this class
// does not compare them.
void FiltersInteractor::setCompletedAtDates(const QString &from, const QString &to)
{
    keptForRetry(execution()->setCompletedAtDates(from, to), "the list filters");
}

bool FiltersInteractor::showExecuted() const { return execution()->showExecuted(); }
void FiltersInteractor::setShowExecuted(bool show) { keptForRetry(execution()->setShowExecuted(show), "the list filters"); }
bool FiltersInteractor::hideOverdue() const { return execution()->hideOverdue(); }
void FiltersInteractor::setHideOverdue(bool hide) { keptForRetry(execution()->setHideOverdue(hide), "the list filters"); }

int FiltersInteractor::getNotificationGroupFilter() const { return execution()->notificationGroupFilter(); }
// The notification filters go into the same execution settings as the task filters and report
// under the same label.
void FiltersInteractor::setNotificationGroupFilter(int value) { keptForRetry(execution()->setNotificationGroupFilter(value), "the list filters"); }
int FiltersInteractor::getNotificationUpdatedAtFilter() const { return execution()->notificationUpdatedAtFilter(); }
void FiltersInteractor::setNotificationUpdatedAtFilter(int value)
{
    keptForRetry(execution()->setNotificationUpdatedAtFilter(value), "the list filters");
}
int FiltersInteractor::getNotificationUnseenFilter() const { return execution()->notificationUnseenFilter(); }
void FiltersInteractor::setNotificationUnseenFilter(int value) { keptForRetry(execution()->setNotificationUnseenFilter(value), "the list filters"); }
int FiltersInteractor::getNotificationTypeFilter() const { return execution()->notificationTypeFilter(); }
void FiltersInteractor::setNotificationTypeFilter(int value) { keptForRetry(execution()->setNotificationTypeFilter(value), "the list filters"); }
int FiltersInteractor::getNotificationIsVksFilter() const { return execution()->notificationIsVksFilter(); }
void FiltersInteractor::setNotificationIsVksFilter(int value) { keptForRetry(execution()->setNotificationIsVksFilter(value), "the list filters"); }

void FiltersInteractor::clearFilters()
{
    // One call to the settings does the clearing, so which values it covers is decided there; a
    // filter added to this class needs no line here.
    keptForRetry(execution()->clearFilters(), "the list filters");
}

void FiltersInteractor::getFiltersForTest(const std::function<void(const FiltersItem &)> &success,
                                          const ErrorCallback &error)
{
    // Goes straight to the server and hands both callbacks over unchanged. Unlike
    // FilterRepository::getFilters, it does not refresh the filters kept in the database.
    m_apiRepository->getFilters(success, error);
}
