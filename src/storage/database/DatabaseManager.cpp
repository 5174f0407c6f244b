#include "DatabaseManager.h"

#include "common/utils/FileUtils.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/StoredAnswersRevision.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

const QString driverName = QStringLiteral("QSQLITE");
const QString dataFolder = QStringLiteral("Vendrolix");
const QString fileName = QStringLiteral("db_name.sqlite");
constexpr int columnWidth = 20;
// The page cache in KiB (a negative cache_size): enough for an execution's tables, bounded whatever the
// page size, so that a large save never holds hundreds of megabytes of pages.
constexpr int pageCacheKibibytes = 8192;

// What the last migration attempt of the open database left: an error text, empty when none.
QString migrationError;
bool schemaBehind = false;
// The newest migration the open database is brought up to.
int newestApplied = std::numeric_limits<int>::max();

std::atomic<quint64> answerWrites{0};
std::atomic<quint64> chainWrites{0};

// Tables whose rows make up an execution's stored answers; an execution's row takes its answers with it.
void countAnswerWrite(void *, int, const char *, const char *table, sqlite3_int64)
{
    if (sqlite3_stricmp(table, "answeredcomponentdata") == 0) {
        ++answerWrites;
        return;
    }
    for (const char *name : {"answeredchaindata", "answeredquestiondata", "executiondata"}) {
        if (sqlite3_stricmp(table, name) == 0) {
            ++answerWrites;
            ++chainWrites;
            return;
        }
    }
}

// A rollback takes back rows the counters counted, without telling the update hook.
void countRollback(void *)
{
    ++answerWrites;
    ++chainWrites;
}

void watchAnswerWrites(const QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData())) {
        sqlite3_update_hook(connection, &countAnswerWrite, nullptr);
        sqlite3_rollback_hook(connection, &countRollback, nullptr);
    }
}

} // namespace

DatabaseManager::DatabaseManager()
{
    openDatabase();
}

QString DatabaseManager::databasePath()
{
    return writableDataDir(dataFolder).path() + QLatin1Char('/') + fileName;
}

void DatabaseManager::openDatabase()
{
    openDatabaseAsRelease(std::numeric_limits<int>::max());
}

void DatabaseManager::openDatabaseAsRelease(int newestVersion)
{
    newestApplied = newestVersion;
    const QString path = databasePath();
    {
        // Replaces the connection left by an earlier opening (after a removal, say).
        if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
            QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        QSqlDatabase database = QSqlDatabase::addDatabase(driverName);
        database.setDatabaseName(path);
        if (!database.open()) {
            qCritical().noquote() << "Database is not opened, lastError:" << database.lastError().text()
                                  << ", path:" << path;
            schemaBehind = false;
            migrationError.clear();
            return;
        }
        watchAnswerWrites(database);
        // A new connection may hold another file: nothing read through the last one is current.
        ++answerWrites;
        ++chainWrites;
        QSqlQuery pragma(database);
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        pragma.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(pageCacheKibibytes));
        if (!database.driver()->hasFeature(QSqlDriver::Transactions))
            qCritical() << "Database does not support transactions";
    }

    schemaBehind = true;
    catchUpSchema();
}

bool DatabaseManager::isSchemaBehind()
{
    return schemaBehind;
}

bool DatabaseManager::isSchemaBehindForLackOfSpace()
{
    return schemaBehind && isLackOfSpaceText(migrationError);
}

bool DatabaseManager::catchUpSchema()
{
    if (!schemaBehind)
        return true;
    QString error;
    if (!MigrationManager::migrateUpTo(&error, newestApplied)) {
        qInfo().noquote() << error;
        migrationError = error;
        return false;
    }
    schemaBehind = false;
    migrationError.clear();
    return true;
}

quint64 storedAnswersRevision()
{
    return answerWrites;
}

quint64 storedChainsRevision()
{
    return chainWrites;
}

void storedRowsRolledBack()
{
    countRollback(nullptr);
}

bool DatabaseManager::removeDatabase()
{
    const QString path = databasePath();
    if (QFile::remove(path) || !QFile::exists(path))
        return true;
    qWarning() << "The database file could not be deleted";
    return false;
}

bool DatabaseManager::executeQuery(const QString &statement)
{
    QSqlQuery query;
    QElapsedTimer timer;
    timer.start();
    const bool ok = query.exec(statement);
    const qint64 elapsed = timer.nsecsElapsed();
    printQueryResult(query);
    qInfo() << "Elapsed time:" << float(elapsed) / 1000000000.0f;
    if (!ok)
        qWarning().noquote() << "Query error:" << query.lastError().text();
    return ok;
}

void DatabaseManager::printQueryResult(QSqlQuery &query)
{
    if (!query.isSelect())
        return;
    QTextStream out(stdout);
    const QSqlRecord record = query.record();
    out << '\n';
    for (int column = 0; column < record.count(); ++column)
        out << record.fieldName(column).leftJustified(columnWidth) << '|';
    out << '\n';
    out << QStringLiteral("- ").repeated(30) << "-\n\n";
    int rows = 0;
    while (query.next()) {
        for (int column = 0; column < record.count(); ++column)
            out << query.value(column).toString().leftJustified(columnWidth) << '|';
        out << '\n';
        ++rows;
    }
    out.flush();
    qInfo() << "Number of Rows:" << rows;
    qInfo() << "Number of columns:" << record.count();
}
