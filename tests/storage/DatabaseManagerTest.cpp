/*
 * Checks how the program's database file is opened, deleted and queried through its statement
 * console, using a real file in the test data folder. Before each test, init deletes that file and
 * migrates a new one, so a test starts with the rows the migrations wrote and nothing from the
 * test before. The fixture helpers query the default connection, the same one that DatabaseManager
 * opens.
 */
#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "common/utils/FileUtils.h"
#include "storage/database/MigrationManager.h"

#include <QFileInfo>

using namespace DatabaseFixture;

class DatabaseManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshDatabase(); }
    // Without this the rows of the last test would stay in the file after the class has finished.
    void cleanupTestCase() { freshDatabase(); }

    void opensTheFileInTheDataFolderWithForeignKeysOn()
    {
        const QString path = writableDataDir(QStringLiteral("Vendrolix")).filePath(QStringLiteral("db_name.sqlite"));
        QCOMPARE(DatabaseManager::databasePath(), path);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QSqlDatabase::database().databaseName(), path);
        // SQLite keeps this switch per connection, not in the file, so it has to be set at every
        // opening; with it off the cascades of the schema would do nothing.
        QCOMPARE(column(QStringLiteral("PRAGMA foreign_keys")).value(0).toInt(), 1);
        // The page cache is bounded in bytes (a negative size is KiB), at most 8 MiB whatever the page size.
        const int cacheSize = column(QStringLiteral("PRAGMA cache_size")).value(0).toInt();
        QVERIFY2(cacheSize < 0 && cacheSize >= -8192, qPrintable(QString::number(cacheSize)));
    }

    void removalTakesEffectAtTheNextOpening()
    {
        // Names no columns, so it depends on screendata having exactly five; a migration that adds
        // one must also extend this statement.
        QVERIFY(exec(QStringLiteral("INSERT INTO screendata VALUES (1, 'tasks', '', '', '')")));

        QVERIFY(DatabaseManager::removeDatabase());
        QVERIFY(!QFileInfo::exists(DatabaseManager::databasePath()));
        // The open connection still answers from the deleted file.
        QCOMPARE(rowCount(QStringLiteral("screendata")), 1);

        DatabaseManager::openDatabase();
        QVERIFY(QFileInfo::exists(DatabaseManager::databasePath()));
        // A count of 1 here would mean that the connection still held the deleted file.
        QCOMPARE(rowCount(QStringLiteral("screendata")), 0);
        // A new migration has to be added to this list by hand, while the console test below takes
        // its count from MigrationManager::migrations.
        QCOMPARE(column(QStringLiteral("SELECT version FROM DbVersion")), (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    }

    void consoleRunsAStatementAndTellsWhetherItRan_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QStringList>("notLogged");

        QTest::newRow("select of a constant")
            << "SELECT 1" << true << QStringList{"Number of Rows: 1", "Number of columns: 1", "Elapsed time:"}
            << QStringList{"Query error:"};
        QTest::newRow("select of the version rows")
            << "SELECT version, inserted_at FROM DbVersion" << true
            << QStringList{QStringLiteral("Number of Rows: %1").arg(MigrationManager::migrations.size()), "Number of columns: 2"} << QStringList{"Query error:"};
        // The table is empty after init, so the update changes no row and still counts as having
        // run; a statement without a result set logs its time but no row count.
        QTest::newRow("update") << "UPDATE screendata SET name = 'x'" << true << QStringList{"Elapsed time:"}
                                << QStringList{"Number of Rows:", "Query error:"};
        QTest::newRow("syntax error") << "SELEC 1" << false << QStringList{"Query error:", "syntax error"}
                                      << QStringList{"Number of Rows:"};
    }

    void consoleRunsAStatementAndTellsWhetherItRan()
    {
        QFETCH(QString, statement);
        QFETCH(bool, ran);
        QFETCH(QStringList, logged);
        QFETCH(QStringList, notLogged);

        // Has to exist before the statement runs, because the result is judged by the messages it
        // catches.
        MessageCatcher catcher;
        QCOMPARE(DatabaseManager::executeQuery(statement), ran);
        for (const QString &text : logged)
            QVERIFY2(catcher.contains(text), qPrintable(text));
        for (const QString &text : notLogged)
            QVERIFY2(!catcher.contains(text), qPrintable(text));
    }
};

TELVARION_TEST(DatabaseManagerTest)
#include "DatabaseManagerTest.moc"
