/*
 * Turns the server's filter set into the bodies of the task-list requests. A request for a body
 * first runs getFilters, whose reply refreshes the filters in the database and then reaches a
 * lambda that builds the body and hands it to the caller. The FilterGetter passed to makeFilters
 * decides which entry of the set, if it has one, ends up in the body. A failed fetch goes to the
 * caller's error callback and builds no body.
 */
#include "FilterRepository.h"

#include "interactors/filters/DistanceFilter.h"
#include "interactors/filters/TaskAndTestFilters.h"
#include "model/tasks/filters/FiltersItem.h"
#include "network/ApiRepository.h"
#include "storage/database/DatabaseManager.h"

#include <QDebug>

namespace {

/** The actuality of the executed tasks in the task-list request. */
constexpr int executedActuality = 10;

void appendFilter(OutgoingTaskFilters::Filters &target, const FiltersItem &filters, const FilterGetter &getter)
{
    // This check comes first because makeFilter may be called only when canMakeFilter holds for
    // the same set; a set without a matching entry adds nothing.
    if (!getter.canMakeFilter(filters))
        return;
    // A getter may still return null, and a null pointer must not enter the list.
    if (std::unique_ptr<OutgoingFilter> filter = getter.makeFilter(filters))
        target.push_back(std::move(filter));
}

} // namespace

FilterRepository::FilterRepository(ApiRepository *apiRepository, DatabaseManager *database)
    : m_apiRepository(apiRepository), m_database(database)
{
}

void FilterRepository::getFilters(const std::function<void(const FiltersItem &)> &success,
                                  const ErrorCallback &error)
{
    // The local copy lets the reply handler capture the database pointer instead of this, so the
    // handler does not need the repository to be alive, only the database.
    DatabaseManager *database = m_database;
    m_apiRepository->getFilters(
        [database, success](const FiltersItem &filters) {
            // The request goes out with the filters just fetched; only a list opened offline keeps the old ones.
            if (!database->taskDao()->refreshFilters(filters))
                qWarning() << "The task filters were not stored: the earlier ones stay";
            if (success)
                success(filters);
        },
        error);
}

void FilterRepository::getTasks(double latitude, double longitude, double zoom, const FiltersCallback &success,
                                const ErrorCallback &error)
{
    getFilters(
        [latitude, longitude, zoom, success](const FiltersItem &filters) {
            // The temporary DistanceFilter lasts until this statement ends, long enough because
            // makeFilters uses it at once and keeps no reference to it.
            OutgoingTaskFilters body(makeFilters(filters, DistanceFilter(latitude, longitude, zoom)), {}, {});
            if (success)
                success(body);
        },
        error);
}

void FilterRepository::getCompleteTasksFilter(const FiltersCallback &success, const ErrorCallback &error)
{
    getFilters(
        [success](const FiltersItem &filters) {
            // No distance filter: one around no particular place would hide most executed tasks.
            OutgoingTaskFilters body(makeFilters(filters, TaskAndTestFilters()), {}, {executedActuality});
            if (success)
                success(body);
        },
        error);
}

QList<FilterItem> FilterRepository::getFiltersFromDb()
{
    return m_database->taskDao()->getFilters();
}

OutgoingTaskFilters::Filters FilterRepository::makeFilters(const FiltersItem &filters, const FilterGetter &getter)
{
    OutgoingTaskFilters::Filters result;
    appendFilter(result, filters, getter);
    return result;
}

OutgoingTaskFilters::Filters FilterRepository::makeFilters(const FiltersItem &filters, const FilterGetter &first,
                                                           const FilterGetter &second)
{
    OutgoingTaskFilters::Filters result;
    appendFilter(result, filters, first);
    // The order of the getters is the order in the result: if only the second matches, its filter
    // stands alone at index 0.
    appendFilter(result, filters, second);
    return result;
}
