/*
 * Builds insert statements and runs SQL on the default connection, with one shared way of binding
 * values and reporting errors. Callers pass binds as a map keyed by column name, or as lists for
 * IN clauses, and receive rows through a callback while the query is open. Failures are logged and
 * recorded through logFailure and come back as false. The list inserts and change open their own
 * transaction, whereas exec, run, select and execIn leave that to the caller.
 */
#include "DaoQueries.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/WriteFailure.h"
#include "common/utils/SqlUtils.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>

namespace DaoQueries {

namespace {

// Map keys are bare names: the key lat is bound to the placeholder :lat. Binding goes by name, so
// the map's order does not matter here.
void bindAll(QSqlQuery &query, const QVariantMap &binds)
{
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
}

} // namespace

// Must be called before the query is finished or used again, while lastError still describes the
// failure. An empty warning drops the first log line only; the error is logged and recorded either
// way.
void logFailure(const QString &warning, const QString &prefix, const QSqlQuery &query)
{
    if (!warning.isEmpty())
        qWarning().noquote() << warning;
    qWarning().noquote() << prefix << query.lastError().text();
    WriteFailure::record(query.lastError());
}

// On success the query stays open before its first row, so the caller can step through the results
// or ask for the inserted id. A statement that fails to prepare is not executed.
bool exec(QSqlQuery &query, const QString &statement, const QVariantMap &binds, const QString &warning,
          const QString &errorPrefix)
{
    bool ok = query.prepare(statement);
    if (ok) {
        bindAll(query, binds);
        ok = query.exec();
    }
    if (!ok)
        logFailure(warning, errorPrefix, query);
    return ok;
}

QString insertVerb(bool replace)
{
    return replace ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT");
}

// With replace set, table t and columns a and b, this gives INSERT OR REPLACE INTO t (`a`, `b`)
// VALUES (:a, :b) followed by the tail. The column names thus become the keys that the rows' maps
// must use.
QString insertStatement(bool replace, const QString &table, const QStringList &columns, const QString &tail)
{
    QStringList names;
    QStringList binds;
    for (const QString &column : columns) {
        names.append(QLatin1Char('`') + column + QLatin1Char('`'));
        binds.append(QLatin1Char(':') + column);
    }
    return insertVerb(replace) + QStringLiteral(" INTO ") + table + QStringLiteral(" (")
           + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + binds.join(QStringLiteral(", "))
           + QStringLiteral(") ") + tail;
}

// Same shape with ? marks, so a value is tied to its column only by position. insertRowsByPosition
// needs the same column list, in the same order.
QString positionalInsertStatement(bool replace, const QString &table, const QStringList &columns,
                                  const QString &tail)
{
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names.append(QLatin1Char('`') + column + QLatin1Char('`'));
        marks.append(QStringLiteral("?"));
    }
    return insertVerb(replace) + QStringLiteral(" INTO ") + table + QStringLiteral(" (")
           + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
           + QStringLiteral(") ") + tail;
}

// Empty text becomes a null variant of string type, which is bound as SQL NULL.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

// A null QString would be bound as NULL, and SQLite treats NULLs in a unique key as different from
// one another. Giving non-null text instead lets two rows with a missing key still collide.
QVariant keyText(const QString &text)
{
    return text.isEmpty() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

namespace {

/**
 * Prepares the statement once and runs it for each row that bindRow binds. A list is kept whole or
 * not at all: a failed row takes back the rows before it.
 */
bool insertEach(const QString &create, const QString &statement, int count,
                const std::function<bool(QSqlQuery &, int)> &bindRow, const QString &warning)
{
    bool ok = true;
    SqlTransaction transaction;
    QSqlQuery query;
    query.exec(create);
    // Prepared after the create statement has run, since preparing fails while the table does not
    // exist.
    const bool prepared = query.prepare(statement);
    for (int index = 0; index < count; ++index) {
        // The order matters: nothing is bound to an unprepared statement, and a row that bindRow
        // refuses is not executed.
        if (!prepared || !bindRow(query, index) || !query.exec()) {
            logFailure(warning, QStringLiteral("INSERT INTO ERROR:"), query);
            ok = false;
            break;
        }
    }
    // Closes the statement before the transaction ends, so that it is not still active during the
    // commit or rollback. The failure was logged earlier because it needs the query's error.
    query.finish();
    if (!ok) {
        transaction.rollback();
        return false;
    }
    return transaction.commit();
}

} // namespace

bool insertRows(const QString &create, const QString &statement, int count,
                const std::function<QVariantMap(int)> &rowAt, const QString &warning)
{
    return insertEach(create, statement, count, [&rowAt](QSqlQuery &query, int index) {
        bindAll(query, rowAt(index));
        return true;
    }, warning);
}

// A QVariantMap iterates in ascending key order whatever the order of insertion, so columns must
// be sorted the same way. With columns lat, lon, time, a row's values land at positions 0, 1 and
// 2; with time listed first, the comparison of lat against time fails and the row is refused.
bool insertRowsByPosition(const QString &create, const QString &statement, const QStringList &columns, int count,
                          const std::function<QVariantMap(int)> &rowAt, const QString &warning)
{
    return insertEach(create, statement, count, [&rowAt, &columns](QSqlQuery &query, int index) {
        // The size is compared first, which also keeps columns.at(position) within range in the
        // loop.
        const QVariantMap row = rowAt(index);
        // A row that names other columns than the statement would put values in wrong places.
        bool bound = row.size() == columns.size();
        int position = 0;
        for (auto value = row.cbegin(); bound && value != row.cend(); ++value, ++position) {
            bound = value.key() == columns.at(position);
            query.bindValue(position, value.value());
        }
        if (!bound)
            qWarning().noquote() << "Row" << index << "does not name the columns" << columns.join(QLatin1Char(','));
        // A false result makes insertEach stop and roll back the rows already inserted.
        return bound;
    }, warning);
}

// onRow runs once per row with the query placed on it, and must not advance the query itself. No
// rows still counts as success.
bool select(const QString &statement, const QVariantMap &binds, const QString &warning, const RowReader &onRow)
{
    QSqlQuery query;
    bool ok = query.prepare(statement);
    if (ok) {
        bindAll(query, binds);
        ok = query.exec();
    }
    // Lets onRow's ColumnIndexes reads of this query go by position. It reads the record only when
    // a value is first asked for, so building it after a failed statement costs nothing.
    const ColumnIndexes columns(query);
    while (ok && query.next())
        onRow(query);
    if (!ok)
        logFailure(warning, QStringLiteral("SELECT ERROR:"), query);
    return ok;
}

// The head has to end with the opening of the list, such as "IN (", because only the closing
// bracket is added here.
bool selectIn(const QString &head, const QVariantList &fixed, const QVariantList &values, const QString &warning,
              const RowReader &onRow)
{
    return execIn(head, QStringLiteral(")"), fixed, values, warning, QStringLiteral("SELECT ERROR:"), onRow);
}

// Runs one statement per chunk of values, repeating the fixed ones each time. Placeholders for the
// fixed values must stand in the head, before the list, because binding is positional. An ORDER BY
// in the tail sorts only within a chunk. If a later chunk fails, the earlier ones have already
// run, so a caller that needs all or nothing must hold a transaction.
bool execIn(const QString &head, const QString &tail, const QVariantList &fixed, const QVariantList &values,
            const QString &warning, const QString &errorPrefix, const RowReader &onRow)
{
    // The fixed values use up part of the bind limit: with a limit of 10 and 2 fixed values, 8
    // places remain for a chunk.
    for (const QVariantList &chunk : sqlBindChunks(values, sqlMaxBoundValues - fixed.size())) {
        QSqlQuery query;
        if (query.prepare(head + sqlPlaceholders(chunk.size()) + tail)) {
            for (const QVariant &value : fixed)
                query.addBindValue(value);
            for (const QVariant &value : chunk)
                query.addBindValue(value);
            query.exec();
        }
        // Covers both failures at once, as a query that did not prepare or did not execute is not
        // active.
        if (!query.isActive()) {
            logFailure(warning, errorPrefix, query);
            return false;
        }
        const ColumnIndexes columns(query);
        // Without a callback, as for a DELETE, no rows are fetched.
        while (onRow && query.next())
            onRow(query);
    }
    return true;
}

// The query is local and closes on return, so it suits statements whose rows are not needed, and
// change can commit with no statement left open.
bool run(const QString &statement, const QVariantMap &binds, const QString &warning, const QString &errorPrefix)
{
    QSqlQuery query;
    return exec(query, statement, binds, warning, errorPrefix);
}

bool change(const QString &statement, const QVariantMap &binds, const QString &warning, const QString &errorPrefix)
{
    // A unit of its own: inside a caller's unit it commits into that one instead of ending it.
    SqlTransaction transaction;
    // The commit is attempted only when the statement succeeded, and its failure makes the whole
    // change false.
    return run(statement, binds, warning, errorPrefix) && transaction.commit();
}

QVariantList intsToVariants(const QList<int> &values)
{
    QVariantList variants;
    variants.reserve(values.size());
    for (const int value : values)
        variants.append(value);
    return variants;
}

} // namespace DaoQueries
