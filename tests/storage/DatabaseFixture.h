#pragma once

#include "storage/database/DatabaseManager.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

// Helpers of the tests that work on the program's own database (default connection, test data folder).
namespace DatabaseFixture {

/** Deletes the database file and opens a freshly migrated one. */
inline void freshDatabase()
{
    QVERIFY(DatabaseManager::removeDatabase());
    DatabaseManager::openDatabase();
}

/** Runs a fixture statement; a failure names the statement and the driver's text. */
inline bool exec(const QString &statement, QString *error = nullptr)
{
    QSqlQuery query;
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text();
    else
        qWarning().noquote() << statement << "failed:" << query.lastError().text();
    return false;
}

/** The first column of every row a SELECT gives. */
inline QVariantList column(const QString &select)
{
    QVariantList values;
    QSqlQuery query;
    if (!query.exec(select))
        qWarning().noquote() << select << "failed:" << query.lastError().text();
    while (query.next())
        values.append(query.value(0));
    return values;
}

/** The rows of a query, each as its column values. */
inline QList<QVariantList> rows(const QString &select)
{
    QList<QVariantList> result;
    QSqlQuery query;
    if (!query.exec(select))
        qWarning().noquote() << select << "failed:" << query.lastError().text();
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row.append(query.value(column));
        result.append(row);
    }
    return result;
}

inline int rowCount(const QString &table)
{
    return column(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toInt();
}

inline QStringList columnNames(const QString &table)
{
    QStringList names;
    for (const QVariant &name : column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        names.append(name.toString());
    return names;
}

inline QStringList tableNames()
{
    QStringList names;
    for (const QVariant &name : column(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
        names.append(name.toString());
    return names;
}

} // namespace DatabaseFixture
