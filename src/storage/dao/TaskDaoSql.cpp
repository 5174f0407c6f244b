/*
 * Supplies the SQL pieces the task tables share: a row condition with its bind values, named
 * binding, a lookup of a stored flag and a writer for ready-made value lists. It opens no
 * transaction, so undoing partial writes is left to the caller.
 */
#include "TaskDaoSql.h"

#include "common/constants/TaskKinds.h"

#include <QDebug>
#include <QLatin1Char>
#include <QSqlDatabase>
#include <QSqlError>

namespace TaskDaoSql {

const QString insertError = QStringLiteral("INSERT ERROR:");
const QString insertIntoError = QStringLiteral("INSERT INTO ERROR:");
const QString selectError = QStringLiteral("SELECT ERROR:");
const QString deleteError = QStringLiteral("DELETE ERROR:");

QString ownTaskCondition()
{
    // COALESCE turns a NULL source into empty text; without it, NULL NOT IN (...) yields NULL and
    // rows without a source would drop out.
    return QStringLiteral("(task.sExecutionId IS NULL OR task.sExecutionId = '') "
                          "AND COALESCE(task.taskSource, '') NOT IN (?, ?)");
}

QVariantList ownTaskBinds()
{
    return {TaskSources::notices, TaskSources::vaskActivities};
}

void bindColumns(QSqlQuery &query, const QStringList &columns, const QVariantList &values)
{
    for (int i = 0; i < columns.size(); ++i)
        query.bindValue(QLatin1Char(':') + columns.at(i), values.value(i));
}

boost::optional<bool> storedFlag(const QString &statement, const QVariantMap &binds)
{
    QSqlQuery check;
    const bool prepared = check.prepare(statement);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        check.bindValue(QLatin1Char(':') + it.key(), it.value());
    // An ungrouped COUNT(*) gives one row even when nothing matches, so a missing row counts as a
    // failure, not as "not stored".
    if (!prepared || !check.exec() || !check.next()) {
        qWarning().noquote() << "Проверка наличия существующей записи не удалась:" << check.lastError().text();
        return boost::none;
    }
    return check.value(0).toInt() > 0 && check.value(1).toBool();
}

bool writeValueRows(const QString &createStatement, const QString &table, const QStringList &columns, bool replace,
                    const QList<QVariantList> &rows, const QString &context)
{
    // Row is named explicitly because a lambda cannot be deduced as a std::function parameter.
    return writeChildRows<QVariantList>(createStatement, table, columns, replace, rows,
                                 [](const QVariantList &row) { return row; }, context);
}

} // namespace TaskDaoSql
