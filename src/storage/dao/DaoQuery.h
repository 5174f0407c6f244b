#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Statement helpers the data-access objects share: every failure is two warnings (what was done,
// then the error prefix with the driver's text), and IN lists are bound in chunks.
namespace DaoQuery {

/** "<verb> INTO table (`a`, `b`) VALUES (:a, :b)", the verb "INSERT OR REPLACE" when replace is set. */
QString insertStatement(bool replace, const QString &table, const QStringList &columns);

void logFailure(const QString &context, const QString &errorPrefix, const QSqlQuery &query);

/** Prepares, binds the named values and executes; a failure is logged. */
bool exec(QSqlQuery &query, const QString &statement, const QVariantMap &binds,
          const QString &context, const QString &errorPrefix);

/**
 * Runs head + one "?" per value + tail for each chunk of the values, so that a long list never
 * passes SQLite's host-parameter limit; onRow sees every row read. An empty list runs nothing.
 * Gives false when any chunk failed; the other chunks still run.
 */
bool execInChunks(const QString &head, const QString &tail, const QVariantList &values,
                  const QString &context, const QString &errorPrefix,
                  const std::function<void(const QSqlQuery &)> &onRow = {});

QVariantList toVariantList(const QList<int> &ids);

} // namespace DaoQuery
