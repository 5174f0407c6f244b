#pragma once

#include <boost/optional.hpp>

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The shapes every data-access object shares on the default connection: list writers that keep a list
// whole or not at all, readers that walk rows by column name, IN lists bound in chunks. Values are
// always bound, never written into a statement.

namespace DaoQueries {

using RowReader = std::function<void(const QSqlQuery &)>;

/** "INSERT OR REPLACE" when replace is set, "INSERT" otherwise. */
QString insertVerb(bool replace);

/** "<verb> INTO table (`a`, `b`) VALUES (:a, :b)" followed by tail. */
QString insertStatement(bool replace, const QString &table, const QStringList &columns,
                        const QString &tail = QStringLiteral(";"));

/** NULL for an empty text: an empty server execution id would name a header that never exists. */
QVariant textOrNull(const QString &text);

/**
 * A text a row is found by (an event's execution id, say): bound as '' when empty, never as NULL, which no
 * comparison matches. Lookups compare IFNULL(column, '') with it, so that rows an older release stored as NULL
 * are found by the same key.
 */
QVariant keyText(const QString &text);

template<typename T>
QVariant optionalOrNull(const boost::optional<T> &value, QVariant::Type nullType)
{
    return value ? QVariant::fromValue(*value) : QVariant(nullType);
}

/**
 * A present text is stored even when empty: the driver binds a null QString as NULL, which would
 * read back as absent.
 */
inline QVariant optionalOrNull(const boost::optional<QString> &value, QVariant::Type nullType)
{
    if (!value)
        return QVariant(nullType);
    return value->isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(*value);
}

/**
 * In one transaction: runs create, then statement once per row with the row's named binds. The first
 * failed row logs warning and the driver's text and ends the list; the rows before it are taken back,
 * so the list is stored whole or not at all.
 */
[[nodiscard]] bool insertRows(const QString &create, const QString &statement, int count,
                const std::function<QVariantMap(int)> &rowAt, const QString &warning);

/** "<verb> INTO table (`a`, `b`) VALUES (?, ?)" followed by tail. */
QString positionalInsertStatement(bool replace, const QString &table, const QStringList &columns,
                                  const QString &tail = QStringLiteral(";"));

/**
 * As insertRows, for a statement of positional marks: each row's values are bound by position in the
 * order of their names (the order of columns), which every row must name alike.
 */
[[nodiscard]] bool insertRowsByPosition(const QString &create, const QString &statement, const QStringList &columns, int count,
                          const std::function<QVariantMap(int)> &rowAt, const QString &warning);

/** Writes records into table, each turned into its named values by toRow; the columns are its keys. */
template<typename Record, typename ToRow>
[[nodiscard]] bool insertRecords(const QString &create, bool replace, const QString &table, const QList<Record> &records,
                   ToRow toRow, const QString &warning, const QString &tail = QStringLiteral(";"))
{
    const QStringList columns = toRow(Record()).keys();
    const QString statement = positionalInsertStatement(replace, table, columns, tail);
    return insertRowsByPosition(create, statement, columns, records.size(),
                                [&](int index) { return toRow(records.at(index)); }, warning);
}

/** The two warnings of a failed statement: what was done, then the error prefix with the driver's text. */
void logFailure(const QString &warning, const QString &prefix, const QSqlQuery &query);

/**
 * Prepares statement on query, binds the named values and executes it, inside whatever transaction
 * the caller holds; a failure is logged.
 */
[[nodiscard]] bool exec(QSqlQuery &query, const QString &statement, const QVariantMap &binds, const QString &warning,
          const QString &errorPrefix);

/**
 * Runs one statement with named binds and hands every row over; a failure logs warning (when not
 * empty) and "SELECT ERROR:" with the driver's text, and gives no row.
 */
bool select(const QString &statement, const QVariantMap &binds, const QString &warning, const RowReader &onRow);

/**
 * head + one "?" per value + ")", with fixed bound first and then the values, in chunks below SQLite's
 * limit of bound values. An empty list runs nothing, logs nothing and gives no row.
 */
bool selectIn(const QString &head, const QVariantList &fixed, const QVariantList &values, const QString &warning,
              const RowReader &onRow);

/**
 * head + one "?" per value + tail, as selectIn, for any statement (a DELETE with a sub-select, say);
 * onRow, when given, sees every row. Stops at the first failed chunk.
 */
[[nodiscard]] bool execIn(const QString &head, const QString &tail, const QVariantList &fixed, const QVariantList &values,
            const QString &warning, const QString &errorPrefix, const RowReader &onRow = {});

template<typename Record, typename FromRow>
QList<Record> selectList(const QString &statement, const QVariantMap &binds, const QString &warning,
                         FromRow fromRow)
{
    QList<Record> records;
    select(statement, binds, warning, [&](const QSqlQuery &query) { records.append(fromRow(query)); });
    return records;
}

/** "SELECT * FROM table WHERE ..." readers of one table, each row made into a record by fromRow. */
template<typename Record>
struct TableReader
{
    QString table;
    QString warning;
    Record (*fromRow)(const QSqlQuery &);

    QList<Record> where(const QString &condition, const QVariantMap &binds) const
    {
        return where(condition, binds, warning);
    }

    QList<Record> where(const QString &condition, const QVariantMap &binds, const QString &failureWarning) const
    {
        return selectList<Record>(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + condition,
                                  binds, failureWarning, fromRow);
    }

    /** condition ends in "IN (": the values are bound after fixed, in chunks. */
    QList<Record> whereIn(const QString &condition, const QVariantList &fixed, const QVariantList &values) const
    {
        QList<Record> records;
        selectIn(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + condition, fixed, values,
                 warning, [&](const QSqlQuery &query) { records.append(fromRow(query)); });
        return records;
    }
};

/**
 * Runs an UPDATE or DELETE with named binds; a failure logs warning (when not empty) and errorPrefix
 * with the driver's text.
 */
[[nodiscard]] bool run(const QString &statement, const QVariantMap &binds, const QString &warning, const QString &errorPrefix);

/** run() in a unit of its own: false, with nothing changed, when the statement or its commit failed. */
[[nodiscard]] bool change(const QString &statement, const QVariantMap &binds, const QString &warning,
            const QString &errorPrefix);

QVariantList intsToVariants(const QList<int> &values);

} // namespace DaoQueries
