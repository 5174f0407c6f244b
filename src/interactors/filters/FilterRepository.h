#pragma once

#include "model/tasks/filters/FilterItem.h"
#include "network/NetworkCallbacks.h"
#include "network/filters/OutgoingTaskFilters.h"

#include <QList>

#include <functional>

class ApiRepository;
class DatabaseManager;
class FilterGetter;
struct FiltersItem;

/**
 * Builds the filter bodies of the task-list requests from the server's filter set, fetched anew for
 * every body; each successful fetch refreshes the locally kept list filters.
 */
class FilterRepository
{
public:
    /** The body lives only for the call: pass it on, do not keep it. */
    using FiltersCallback = std::function<void(const OutgoingTaskFilters &)>;

    FilterRepository(ApiRepository *apiRepository, DatabaseManager *database);

    void getFilters(const std::function<void(const FiltersItem &)> &success, const ErrorCallback &error);
    /** At most one filter: the distance filter around the given map position, when the set has one. */
    void getTasks(double latitude, double longitude, double zoom, const FiltersCallback &success,
                  const ErrorCallback &error);
    /** The executed tasks: the stage-type filter when the set has one, and the actuality 10. */
    void getCompleteTasksFilter(const FiltersCallback &success, const ErrorCallback &error);

    QList<FilterItem> getFiltersFromDb();

    static OutgoingTaskFilters::Filters makeFilters(const FiltersItem &filters, const FilterGetter &getter);
    static OutgoingTaskFilters::Filters makeFilters(const FiltersItem &filters, const FilterGetter &first,
                                                    const FilterGetter &second);

private:
    ApiRepository *m_apiRepository;
    DatabaseManager *m_database;
};
