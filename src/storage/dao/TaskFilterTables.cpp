/*
 * Keeps the cached filters in two tables, FilterItem for the filters and FilterItemValue for their
 * values, linked by id_filterItem. A refresh clears the filters and inserts the accepted ones
 * inside one transaction, each filter row before its values. Reading joins both tables and folds
 * the joined rows back into filters. The single insert methods open no transaction of their own.
 */
#include "TaskFilterTables.h"

#include "common/constants/FilterKeys.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDaoSql.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

using namespace TaskDaoSql;

bool TaskFilterTables::clearFilters()
{
    QSqlQuery query;
    return DaoQueries::exec(query, QStringLiteral("DELETE FROM FilterItem"), {}, QStringLiteral("Clear Filters"),
                            deleteError);
}

bool TaskFilterTables::insertFilter(const FilterItem &filter)
{
    QSqlQuery query;
    const bool ok = DaoQueries::exec(
        query,
        QStringLiteral("INSERT INTO FilterItem (`id`, `name`, `type`, `attribute`) "
                       "VALUES (:id, :name, :type, :attribute)"),
        {{QStringLiteral("id"), filter.id},
         {QStringLiteral("name"), filter.name},
         // Kind 0 is stored as the empty word, not as NULL.
         {QStringLiteral("type"), filter.type.isValid() ? filter.type.toString() : QStringLiteral("")},
         {QStringLiteral("attribute"), filter.filterAttribute}},
        QStringLiteral("Inserting Filters"), insertIntoError);
    // The values are tried only once the filter row is in. If they fail, the filter row is already
    // written, and only the caller's unit can take it back.
    return ok && insertFilterValues(filter.values, filter.id);
}

bool TaskFilterTables::insertFilterValues(const QList<FilterItemValue> &values, int filterId)
{
    const QString context = QStringLiteral("Inserting FilterValues");
    QSqlQuery query;
    // Prepared once and executed per value with fresh binds. OR REPLACE lets a value that collides
    // with a stored unique key overwrite that row instead of failing the insert. An empty list
    // writes nothing and gives true.
    if (!query.prepare(QStringLiteral("INSERT OR REPLACE INTO FilterItemValue (`id`, `id_filterItem`, "
                                      "`name`, `position`) VALUES (:id, :id_filterItem, :name, :position)"))) {
        DaoQueries::logFailure(context, insertIntoError, query);
        return false;
    }
    for (const FilterItemValue &value : values) {
        query.bindValue(QStringLiteral(":id"), value.id);
        // The owner comes from the parameter, so all the values passed in one call land under the
        // same filter.
        query.bindValue(QStringLiteral(":id_filterItem"), filterId);
        query.bindValue(QStringLiteral(":name"), value.name);
        query.bindValue(QStringLiteral(":position"), value.position);
        if (!query.exec()) {
            DaoQueries::logFailure(context, insertIntoError, query);
            return false;
        }
    }
    return true;
}

QList<FilterItem> TaskFilterTables::getFilters()
{
    QList<FilterItem> filters;
    QSqlQuery query;
    const bool ok = DaoQueries::exec(
        query,
        QStringLiteral("SELECT f.id f_id, f.name f_name, f.type, f.attribute, v.id v_id, v.name v_name, "
                       "v.position FROM FilterItem f inner join FilterItemValue v on f.id = v.id_filterItem"),
        {}, QStringLiteral("Reading filters from local DB"), selectError);
    if (!ok)
        return filters;

    const ColumnIndexes columns(query);

    while (query.next()) {
        const int filterId = ColumnIndexes::value(query, QLatin1String("f_id")).toInt();
        const FilterItemValue value(ColumnIndexes::value(query, QLatin1String("v_id")).toInt(),
                                    ColumnIndexes::value(query, QLatin1String("v_name")).toString(),
                                    ColumnIndexes::value(query, QLatin1String("position")).toInt());
        // Searches all filters gathered so far, so rows of one filter need not be adjacent: rows
        // (1, a), (2, b), (1, c) give filter 1 with a and c, then filter 2 with b.
        auto found = std::find_if(filters.begin(), filters.end(),
                                  [filterId](const FilterItem &filter) { return filter.id == filterId; });
        if (found != filters.end()) {
            found->values.append(value);
            continue;
        }
        // The first row seen for a filter supplies its name, type and attribute, and its value
        // starts the list.
        filters.append(FilterItem(filterId, ColumnIndexes::value(query, QLatin1String("f_name")).toString(),
                                  ColumnIndexes::value(query, QLatin1String("type")).toString(),
                                  ColumnIndexes::value(query, QLatin1String("attribute")).toInt(), {value}));
    }
    return filters;
}

bool TaskFilterTables::refreshFilters(const FiltersItem &filters)
{
    // Each early return below leaves without commit, so the clearing is not kept either and the
    // previous cache survives a failed insert.
    SqlTransaction transaction;
    if (!clearFilters())
        return false;
    for (const FilterItem &filter : filters.filters) {
        const QString name = filter.name.toLower();
        // insertFilter stands last so that it runs only for filters that pass both tests; the
        // others are skipped without failing the refresh. The lowered name serves the comparison
        // alone, and the filter is stored with its original spelling. If none passes, the cache
        // ends up empty and the refresh still commits.
        if (filter.type.value() == FilterType::List
            && (name == FilterKeys::importanceName || name == FilterKeys::filterName) && !insertFilter(filter))
            return false;
    }
    return transaction.commit();
}
