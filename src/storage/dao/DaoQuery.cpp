/*
 * Builds INSERT texts and runs prepared statements with bound values. The text from
 * insertStatement names each mark after its column, and exec binds a map whose keys are those same
 * names, so the two fit together without a shared column order. Failures in exec and execInChunks
 * both end in logFailure, and the caller learns of them from the bool.
 */
#include "DaoQuery.h"

#include "app/utils/SqlUtils.h"

#include <QDebug>
#include <QSqlError>

namespace DaoQuery {

QString insertStatement(bool replace, const QString &table, const QStringList &columns)
{
    QStringList quoted;
    QStringList named;
    // Both lists grow in step, so the nth mark belongs to the nth column. The table name goes in
    // as given, without backticks.
    for (const QString &column : columns) {
        quoted.append(QLatin1Char('`') + column + QLatin1Char('`'));
        named.append(QLatin1Char(':') + column);
    }
    return (replace ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT"))
        + QStringLiteral(" INTO ") + table + QStringLiteral(" (") + quoted.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + named.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void logFailure(const QString &context, const QString &errorPrefix, const QSqlQuery &query)
{
    qWarning().noquote() << context;
    qWarning().noquote() << errorPrefix << query.lastError().text();
}

bool exec(QSqlQuery &query, const QString &statement, const QVariantMap &binds,
          const QString &context, const QString &errorPrefix)
{
    bool ok = query.prepare(statement);
    if (ok) {
        // Keys are bare column names: the colon is added here, so a key must not carry one.
        // Binding follows prepare because the marks are known only then.
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = query.exec();
    }
    if (!ok)
        logFailure(context, errorPrefix, query);
    return ok;
}

bool execInChunks(const QString &head, const QString &tail, const QVariantList &values,
                  const QString &context, const QString &errorPrefix,
                  const std::function<void(const QSqlQuery &)> &onRow)
{
    bool allOk = true;
    for (const QVariantList &chunk : sqlBindChunks(values)) {
        // Each chunk is prepared anew, since the last one may be shorter and need fewer marks.
        QSqlQuery query;
        bool ok = query.prepare(head + sqlPlaceholders(chunk.size()) + tail);
        if (ok) {
            for (const QVariant &value : chunk)
                query.addBindValue(value);
            ok = query.exec();
        }
        if (!ok) {
            logFailure(context, errorPrefix, query);
            allOk = false;
            continue;
        }
        // Without onRow no row is fetched.
        while (onRow && query.next())
            onRow(query);
    }
    return allOk;
}

QVariantList toVariantList(const QList<int> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (int id : ids)
        values.append(id);
    return values;
}

} // namespace DaoQuery
