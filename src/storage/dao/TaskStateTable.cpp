/*
 * Writes done and total counts to TaskState as multi-row statements inside one transaction, and
 * reads them back into a map. The two directions are not symmetric: only the first part of a key
 * is written, so a read rebuilds each key from the execution id alone.
 */
#include "TaskStateTable.h"

#include "common/utils/SqlUtils.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskDaoSql.h"

#include <QSqlQuery>
#include <QVariant>

using namespace TaskDaoSql;

bool TaskStateTable::saveTaskStates(const QMap<VertexKey, VertexState> &states)
{
    // Has to match the column list of the INSERT and the values appended per state, since the
    // placeholders, the chunk size and the row count are all computed from it.
    constexpr int columns = 3;
    QVariantList values;
    values.reserve(states.size() * columns);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        values << it.key().first << it.value().doneCount << it.value().totalCount;

    // Whole rows per statement, in map order, so a later key of the same id still wins.
    const int rowsPerStatement = sqlMaxBoundValues / columns;
    SqlTransaction transaction;
    // A multiple of the column count keeps a row from being split between statements: with a limit
    // of 1000 bound values, 1000 / 3 gives 333 rows and chunks of 999 values.
    for (const QVariantList &chunk : sqlBindChunks(values, rowsPerStatement * columns)) {
        QSqlQuery query;
        bool ok = query.prepare(QStringLiteral("INSERT OR REPLACE INTO TaskState (`executionId`, `done`, "
                                               "`total`) VALUES ")
                                + sqlValuesPlaceholders(chunk.size() / columns, columns));
        if (ok) {
            for (const QVariant &value : chunk)
                query.addBindValue(value);
            ok = query.exec();
        }
        if (!ok) {
            DaoQueries::logFailure(QStringLiteral("Inserting taskState"), insertIntoError, query);
            return false;
        }
    }
    return transaction.commit();
}

QMap<VertexKey, VertexState> TaskStateTable::getTaskStates()
{
    QMap<VertexKey, VertexState> states;
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM TaskState"), {},
                        QStringLiteral("Reading tasks states from local DB"), selectError))
        return states;
    const ColumnIndexes columns(query);
    while (query.next()) {
        const int done = ColumnIndexes::value(query, QLatin1String("done")).toInt();
        const int total = ColumnIndexes::value(query, QLatin1String("total")).toInt();
        // The stored total fills both the second and the third argument, so a row with done 2 and
        // total 5 becomes VertexState(2, 5, 5, 0).
        states.insert(VertexKey(ColumnIndexes::value(query, QLatin1String("executionId")).toInt()),
                      VertexState(done, total, total, 0));
    }
    return states;
}
