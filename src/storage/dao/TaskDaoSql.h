#pragma once

#include "storage/dao/DaoQueries.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <boost/optional.hpp>

#include <functional>

// What the tables of the task data-access object share: the prefixes of their warnings and their
// writer of child rows. Their units of writes are SqlTransaction's, on the default connection.
namespace TaskDaoSql {

extern const QString insertError;
extern const QString insertIntoError;
extern const QString selectError;
extern const QString deleteError;

/**
 * The condition that picks the inspector's own task rows out of "taskdbitem task": a notice submission or an
 * activity step is stored there too, with the platform's id and source, and belongs to its own pages only.
 * Its marks are bound with ownTaskBinds, in this order.
 */
QString ownTaskCondition();
QVariantList ownTaskBinds();

/** Binds each value to the mark named as its column, in order; a missing value binds NULL. */
void bindColumns(QSqlQuery &query, const QStringList &columns, const QVariantList &values);

/**
 * Writes the rows of one child table: its CREATE statement, then one INSERT per row until the
 * first failure, which gives false. A row for which skip is true is not written. Runs inside the
 * caller's unit, which takes back what was written when it gives false.
 */
template<typename Row>
[[nodiscard]] bool writeChildRows(const QString &createStatement, const QString &table, const QStringList &columns,
                    bool replace, const QList<Row> &rows,
                    const std::function<QVariantList(const Row &)> &values, const QString &context,
                    const std::function<bool(const Row &)> &skip = {})
{
    QSqlQuery query;
    query.exec(createStatement);
    if (!query.prepare(DaoQueries::insertStatement(replace, table, columns))) {
        DaoQueries::logFailure(context, insertError, query);
        return false;
    }
    for (const Row &row : rows) {
        if (skip && skip(row))
            continue;
        bindColumns(query, columns, values(row));
        if (!query.exec()) {
            DaoQueries::logFailure(context, insertError, query);
            return false;
        }
    }
    return true;
}

/**
 * The flag of a "SELECT COUNT(*), flag ..." over the stored copy of a row: false when no row is
 * stored; none, with a warning, when the statement failed.
 */
boost::optional<bool> storedFlag(const QString &statement, const QVariantMap &binds);

/** writeChildRows for rows given as their values. */
[[nodiscard]] bool writeValueRows(const QString &createStatement, const QString &table, const QStringList &columns, bool replace,
                    const QList<QVariantList> &rows, const QString &context);

} // namespace TaskDaoSql
