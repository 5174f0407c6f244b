/*
 * Runs MigrationManager against real SQLite databases, forwards, backwards and into failures. Most
 * upgrade tests share one path: init() supplies a database at the latest version, plain SQL takes
 * it back to the shape an older release left, a DbVersion row with the old number is added, and
 * migrate() has to bring schema and rows up to version 26. That works because the current version
 * is the one in the row added last, so one more row is enough to make the database look old. What
 * a later migration adds as a column must be dropped before that, or the migration stops on a
 * duplicate column.
 */
#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "storage/dao/TaskDao.h"
#include "storage/database/ExecutionTableStatements.h"
#include "storage/database/MigrationInit.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/Migration_MediaServerUrl.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace DatabaseFixture;

namespace {

// The run of spaces belongs to the text: error messages repeat a failing statement character by
// character, and the tests compare both the statement and such a message with this constant.
const QString addMediaServerUrl = QStringLiteral("ALTER TABLE activitydbitem              ADD mediaServerUrl text");

// A migration whose third statement is broken after its transaction has begun.
class BrokenMigration : public MigrationInterface
{
public:
    // Lies above the 26 versions in the manager's list, so it is not mistaken for one of them. The
    // migration is handed to up() directly.
    int version() const override { return 99; }
    MigrationStatements statements() const override
    {
        // Error texts count statements from 1: BEGIN is 1, the good table 2 and the broken one 3.
        // COMMIT is not reached, so the good table exists only inside the open transaction when
        // the failure comes.
        return {{QStringLiteral("BEGIN TRANSACTION;"), QStringLiteral("CREATE TABLE made_before_failure (a INTEGER);"),
                 QStringLiteral("CREATE TABLE broken ("), QStringLiteral("COMMIT; ")},
                {}};
    }
};

// A database of a version before the track points named their owner (and before the server's answers kept their
// uuids and times).
bool withoutTrackPointOwners()
{
    // These five columns come back through migrations after version 16, and ALTER TABLE ADD fails
    // on a column already there. Callers therefore run this before migrate() when they go back to
    // version 16 or lower. The chain stops at the first statement that fails and returns false.
    return exec(QStringLiteral("ALTER TABLE dailytracklocationdata DROP COLUMN accountId"))
        && exec(QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN uuid"))
        && exec(QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN startTime"))
        && exec(QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN endTime"))
        && exec(QStringLiteral("ALTER TABLE attachmententitydata DROP COLUMN serverUrl"));
}

// Lists the whole history, not only the current version: each migration adds a row, and old rows
// stay. Sorting by rowid gives the order of recording, which the times in the table could not
// guarantee.
QList<int> storedVersions()
{
    QList<int> versions;
    for (const QVariant &version : column(QStringLiteral("SELECT version FROM DbVersion ORDER BY rowid")))
        versions.append(version.toInt());
    return versions;
}

} // namespace

class MigrationManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test, and every data row of a test, starts from a database at the latest version, so
    // the damage done by one does not reach the next.
    void init() { freshDatabase(); }
    // The last test removes the default connection, so a fresh database is set up again for
    // whatever uses it afterwards.
    void cleanupTestCase() { freshDatabase(); }

    void listsTheInitialMigrationFirst()
    {
        const auto &migrations = MigrationManager::migrations;
        QCOMPARE(migrations.size(), 26);
        QVERIFY(migrations.at(0).dynamicCast<MigrationInit>());
        // A migration's version is its position plus one, up to position 25 with version 26.
        // Databases in use have these numbers stored, so a new migration belongs at the end: one
        // put in between would shift the numbers after it.
        QCOMPARE(migrations.at(0)->version(), 1);
        QCOMPARE(migrations.at(1)->version(), 2);
        QCOMPARE(migrations.at(1)->statements().first, QStringList{addMediaServerUrl});
        QCOMPARE(migrations.at(2)->version(), 3);
        QCOMPARE(migrations.at(3)->version(), 4);
        QCOMPARE(migrations.at(4)->version(), 5);
        QCOMPARE(migrations.at(5)->version(), 6);
        QCOMPARE(migrations.at(6)->version(), 7);
        QCOMPARE(migrations.at(7)->version(), 8);
        QCOMPARE(migrations.at(8)->version(), 9);
        QCOMPARE(migrations.at(9)->version(), 10);
        QCOMPARE(migrations.at(10)->version(), 11);
        QCOMPARE(migrations.at(11)->version(), 12);
        QCOMPARE(migrations.at(12)->version(), 13);
        QCOMPARE(migrations.at(13)->version(), 14);
        QCOMPARE(migrations.at(14)->version(), 15);
        QCOMPARE(migrations.at(15)->version(), 16);
        QCOMPARE(migrations.at(16)->version(), 17);
        QCOMPARE(migrations.at(17)->version(), 18);
        QCOMPARE(migrations.at(18)->version(), 19);
        QCOMPARE(migrations.at(19)->version(), 20);
        QCOMPARE(migrations.at(20)->version(), 21);
        QCOMPARE(migrations.at(21)->version(), 22);
        QCOMPARE(migrations.at(22)->version(), 23);
        QCOMPARE(migrations.at(23)->version(), 24);
        QCOMPARE(migrations.at(24)->version(), 25);
        QCOMPARE(migrations.at(25)->version(), 26);
        QCOMPARE(MigrationManager::latestVersion(), 26);

        // Iteration numbers of error texts follow these positions.
        const QStringList init = migrations.at(0)->statements().first;
        // Position 0 opens the transaction and position 63 commits it, with the tables in between.
        // As error texts count from 1, the DbVersion table at position 1 would be reported as
        // iteration 2.
        QCOMPARE(init.size(), 64);
        QCOMPARE(init.first(), QStringLiteral("BEGIN TRANSACTION;"));
        QVERIFY(init.at(1).contains(QLatin1String(" DbVersion ")));
        // The spaces around the name matter: without them, answeredcomponentdata or
        // selectedcomponentdata would match as well.
        QVERIFY(init.at(19).contains(QLatin1String(" componentdata ")));
        QVERIFY(init.at(62).contains(QLatin1String(" ProfileSchema ")));
        QCOMPARE(init.last(), QStringLiteral("COMMIT; "));
    }

    void freshDatabaseRunsEveryMigrationInOrder()
    {
        // Set up before the database is made again, so that it hears the messages of this run;
        // init() has already run the migrations once, unheard.
        MessageCatcher catcher;
        freshDatabase();

        QCOMPARE(storedVersions(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        QVERIFY(tableNames().contains(QStringLiteral("answeredgeopointdata")));
        QVERIFY(tableNames().contains(QStringLiteral("queuednoticedata")));
        const QStringList activityColumns = columnNames(QStringLiteral("activitydbitem"));
        // SQLite adds a new column at the end, so mediaServerUrl comes last although it was the
        // first change after the initial tables.
        QCOMPARE(activityColumns.size(), 27);
        QCOMPARE(activityColumns.last(), QStringLiteral("mediaServerUrl"));

        // Three info lines are expected for each migration, start, done and the new version, which
        // makes 78 for 26 migrations. The version is announced only after the success, and any
        // other info line during the opening would break the comparison too.
        QStringList lines;
        for (const MessageCatcher::Message &message : catcher.messagesOfType(QtInfoMsg))
            lines.append(message.text);
        const QStringList expected = {
            QStringLiteral("Up to migration 1 start."), QStringLiteral("Up to migration 1 done. Success: true"),
            QStringLiteral("DbVersion now is 1"),       QStringLiteral("Up to migration 2 start."),
            QStringLiteral("Up to migration 2 done. Success: true"), QStringLiteral("DbVersion now is 2"),
            QStringLiteral("Up to migration 3 start."), QStringLiteral("Up to migration 3 done. Success: true"),
            QStringLiteral("DbVersion now is 3"),       QStringLiteral("Up to migration 4 start."),
            QStringLiteral("Up to migration 4 done. Success: true"), QStringLiteral("DbVersion now is 4"),
            QStringLiteral("Up to migration 5 start."), QStringLiteral("Up to migration 5 done. Success: true"),
            QStringLiteral("DbVersion now is 5"),       QStringLiteral("Up to migration 6 start."),
            QStringLiteral("Up to migration 6 done. Success: true"), QStringLiteral("DbVersion now is 6"),
            QStringLiteral("Up to migration 7 start."), QStringLiteral("Up to migration 7 done. Success: true"),
            QStringLiteral("DbVersion now is 7"),       QStringLiteral("Up to migration 8 start."),
            QStringLiteral("Up to migration 8 done. Success: true"), QStringLiteral("DbVersion now is 8"),
            QStringLiteral("Up to migration 9 start."), QStringLiteral("Up to migration 9 done. Success: true"),
            QStringLiteral("DbVersion now is 9"),       QStringLiteral("Up to migration 10 start."),
            QStringLiteral("Up to migration 10 done. Success: true"), QStringLiteral("DbVersion now is 10"),
            QStringLiteral("Up to migration 11 start."), QStringLiteral("Up to migration 11 done. Success: true"),
            QStringLiteral("DbVersion now is 11"),
            QStringLiteral("Up to migration 12 start."), QStringLiteral("Up to migration 12 done. Success: true"),
            QStringLiteral("DbVersion now is 12"),       QStringLiteral("Up to migration 13 start."),
            QStringLiteral("Up to migration 13 done. Success: true"), QStringLiteral("DbVersion now is 13"),
            QStringLiteral("Up to migration 14 start."), QStringLiteral("Up to migration 14 done. Success: true"),
            QStringLiteral("DbVersion now is 14"),
            QStringLiteral("Up to migration 15 start."), QStringLiteral("Up to migration 15 done. Success: true"),
            QStringLiteral("DbVersion now is 15"),
            QStringLiteral("Up to migration 16 start."), QStringLiteral("Up to migration 16 done. Success: true"),
            QStringLiteral("DbVersion now is 16"),
            QStringLiteral("Up to migration 17 start."), QStringLiteral("Up to migration 17 done. Success: true"),
            QStringLiteral("DbVersion now is 17"),
            QStringLiteral("Up to migration 18 start."), QStringLiteral("Up to migration 18 done. Success: true"),
            QStringLiteral("DbVersion now is 18"),
            QStringLiteral("Up to migration 19 start."), QStringLiteral("Up to migration 19 done. Success: true"),
            QStringLiteral("DbVersion now is 19"),
            QStringLiteral("Up to migration 20 start."), QStringLiteral("Up to migration 20 done. Success: true"),
            QStringLiteral("DbVersion now is 20"),
            QStringLiteral("Up to migration 21 start."), QStringLiteral("Up to migration 21 done. Success: true"),
            QStringLiteral("DbVersion now is 21"),
            QStringLiteral("Up to migration 22 start."), QStringLiteral("Up to migration 22 done. Success: true"),
            QStringLiteral("DbVersion now is 22"),
            QStringLiteral("Up to migration 23 start."), QStringLiteral("Up to migration 23 done. Success: true"),
            QStringLiteral("DbVersion now is 23"),
            QStringLiteral("Up to migration 24 start."), QStringLiteral("Up to migration 24 done. Success: true"),
            QStringLiteral("DbVersion now is 24"),
            QStringLiteral("Up to migration 25 start."), QStringLiteral("Up to migration 25 done. Success: true"),
            QStringLiteral("DbVersion now is 25"),
            QStringLiteral("Up to migration 26 start."), QStringLiteral("Up to migration 26 done. Success: true"),
            QStringLiteral("DbVersion now is 26"),
        };
        QCOMPARE(lines, expected);
    }

    // The file already stands at version 26, so opening it again must neither log a migration nor
    // add a row to the history.
    void reopeningRunsNoMigration()
    {
        MessageCatcher catcher;
        DatabaseManager::openDatabase();
        QVERIFY(!catcher.contains(QStringLiteral("Up to migration")));
        QCOMPARE(storedVersions(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    }

    void storedOneRunsOnlyTheNewerOnes()
    {
        QVERIFY(withoutTrackPointOwners());
        // Migration 2 adds this column, so it has to be gone before a run that starts from version
        // 1. Tables of later migrations are left in place: the run has to get past those without
        // an error.
        QVERIFY(exec(QStringLiteral("ALTER TABLE activitydbitem DROP COLUMN mediaServerUrl")));
        QString error;
        // Adds a row behind the 26 already there. The last row counts, so the database now passes
        // for version 1.
        QVERIFY(MigrationManager::insertVersion(&error, 1));

        MessageCatcher catcher;
        QVERIFY(MigrationManager::migrate(&error));
        // The space after the number keeps "Up to migration 10" to "Up to migration 19" from
        // matching.
        QVERIFY(!catcher.contains(QStringLiteral("Up to migration 1 ")));
        // The history becomes 52 rows: 26 from the fresh database, the 1 added above, and 25 for
        // versions 2 to 26.
        QCOMPARE(storedVersions(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
        QVERIFY(columnNames(QStringLiteral("activitydbitem")).contains(QStringLiteral("mediaServerUrl")));
    }

    void storedTwoGainsThePolygonPointTable()
    {
        QVERIFY(withoutTrackPointOwners());
        // mediaServerUrl may stay here, unlike in the test before, because migration 2 does not
        // run again from version 2. The dropped table has to come back from one of the later ones.
        QVERIFY(exec(QStringLiteral("DROP TABLE answeredgeopointdata")));
        QString error;
        QVERIFY(MigrationManager::insertVersion(&error, 2));

        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        QVERIFY(tableNames().contains(QStringLiteral("answeredgeopointdata")));
    }

    /**
     * A database of version 16: the control check lists of activity cards an older release stored without a type
     * are typed as check lists, and a hold their sending met for want of an event is let go; every other row keeps
     * its type, and every other hold stays.
     */
    void storedSixteenTypesTheCardsCheckListsLeftUntyped_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<bool>("heldAfter");
        const QString activities = QStringLiteral("VASK_ACTIVITIES");
        const QString unaddressable = QStringLiteral("Unaddressable");
        // A null QVariant is bound as SQL NULL, while the row with an empty string stores ''. Both
        // count as untyped, and the first two rows check one each.
        const QVariant null(QVariant::String);
        QTest::newRow("card's list, type NULL, held") << "A1_cl1" << activities << null << unaddressable
                                                      << "checkLists" << false;
        QTest::newRow("card's list, type empty, held") << "A1_cl1" << activities << QVariant(QString("")) << unaddressable
                                                       << "checkLists" << false;
        QTest::newRow("card's list, not held") << "A1_cl1" << activities << null << QString() << "checkLists" << false;
        // The type is mended, but the hold stays: its cause is the missing file, which a new type
        // does not cure.
        QTest::newRow("card's list, held for a file gone") << "A1_cl1" << activities << null << "FileMissing"
                                                           << "checkLists" << true;
        // A type already set is not overwritten, and the hold with the same cause stays along with
        // it.
        QTest::newRow("typed otherwise") << "A1_cl1" << activities << QVariant(QString("document")) << unaddressable
                                         << "document" << true;
        QTest::newRow("an event's step") << "e1@@d1" << activities << null << unaddressable << QString() << true;
        // An underscore alone does not make a card's check list. This guid and the next one have
        // one, yet they belong to the event recorded as "e9_x" and have to stay untyped and held.
        QTest::newRow("a known event's step, one @") << "e9_x@d1" << activities << null << unaddressable << QString()
                                                     << true;
        QTest::newRow("a known event's own id") << "e9_x" << activities << null << unaddressable << QString() << true;
        QTest::newRow("no appeal before a _") << "cl1" << activities << null << unaddressable << QString() << true;
        // The same guid as in the first rows, so only the source differs here and in the last row.
        // Outside VASK_ACTIVITIES nothing may change.
        QTest::newRow("an ordinary task") << "A1_cl1" << "OUR_TASKS" << null << unaddressable << QString() << true;
        QTest::newRow("a notice's submission") << "A1_cl1" << "NOTICES" << null << unaddressable << QString() << true;
    }

    void storedSixteenTypesTheCardsCheckListsLeftUntyped()
    {
        QFETCH(QString, guid);
        QFETCH(QString, source);
        QFETCH(QVariant, type);
        QFETCH(QString, cause);
        QFETCH(QString, typedAfter);
        QFETCH(bool, heldAfter);
        // As the older release left it, written with plain SQL: the task row of execution -5, the event "e9_x" it
        // knows, the hold its queue recorded, and its version.
        QSqlQuery insert;
        // The type is bound rather than written into the text, so that NULL and the empty string
        // reach the table as two different values.
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO taskdbitem (executionId, type, sExecutionId, standardEntityId, "
                                              "vaskType, taskSource, autoId) VALUES (-5, 'my', :guid, 3, :type, "
                                              ":source, -5)")));
        insert.bindValue(QStringLiteral(":guid"), guid);
        insert.bindValue(QStringLiteral(":type"), type);
        insert.bindValue(QStringLiteral(":source"), source);
        QVERIFY(insert.exec());
        QVERIFY(exec(QStringLiteral("INSERT INTO activitytaskdbitem (appealId, id, executionId, isEvent) "
                                    "VALUES ('A1', 'e9_x', 'x1', 1)")));
        // An empty cause stands for a task that was never held, so no hold is written for it.
        if (!cause.isEmpty()) {
            QVERIFY(exec(QStringLiteral("INSERT INTO heldexecution (executionId, revision, reason, cause) "
                                        "VALUES (-5, 1, 'Не удалось получить appeals из бд. Откройте задание, "
                                        "проверьте ответы и нажмите «Отправить».', '%1')")
                             .arg(cause)));
        }
        QVERIFY(withoutTrackPointOwners());
        // The time 0 is older than that of the other rows, but it plays no part: the row is the
        // last one recorded, so the database passes for version 16.
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (16, 0)")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        // An empty typedAfter means the type stays as it was. NULL is read as an empty string on
        // both sides, through IFNULL in the query and toString() here, so untouched rows compare
        // equal.
        QCOMPARE(column(QStringLiteral("SELECT IFNULL(vaskType, '') FROM taskdbitem WHERE executionId = -5")),
                 QVariantList{typedAfter.isEmpty() ? type.toString() : typedAfter});
        // A hold can be left only where one was written, so the row without a cause expects an
        // empty table whatever heldAfter says.
        QCOMPARE(column(QStringLiteral("SELECT executionId FROM heldexecution")),
                 heldAfter && !cause.isEmpty() ? QVariantList{-5} : QVariantList());
    }

    void storedThreeMovesLocalNumbersOutOfTheServersRange()
    {
        QVERIFY(withoutTrackPointOwners());
        // A database of version 3: platform execution "g-7" was numbered 7, beside the server's 500123.
        const QStringList fixture = {
            QStringLiteral("INSERT INTO taskdbitem (executionId, type, sExecutionId, standardEntityId, autoId) "
                           "VALUES (7, 'my', 'g-7', 3, 7), (500123, 'my', NULL, 0, 8)"),
            QStringLiteral("INSERT INTO tasktrackdbitem (lat, lng, taskId) VALUES (55.1, 37.1, 7), (55.2, 37.2, 500123)"),
            QStringLiteral("INSERT INTO TaskState (executionId, done, total) VALUES (7, 1, 2), (500123, 3, 4)"),
            QStringLiteral("INSERT INTO executiondata (id, sId, standardEntityId) VALUES (7, 'g-7', 3), (500123, '-', 0)"),
            QStringLiteral("INSERT INTO chaindata (id, executionId, sExecutionId) VALUES (1, 7, 'g-7'), (1, 500123, '-')"),
            QStringLiteral("INSERT INTO answeredcomponentdata (id, chainId, questionId, executionId, answeredPosition, "
                           "sExecutionId) VALUES (11, 1, 2, 7, 0, 'g-7'), (11, 1, 2, 500123, 0, '-')"),
            QStringLiteral("INSERT INTO signrequests (id, executionId, componentId, chainId, answeredPosition, "
                           "questionId, status) VALUES (1, 7, 11, 1, 0, 2, 'new'), (2, 500123, 11, 1, 0, 2, 'new')"),
            QStringLiteral("INSERT INTO vaskReserveDataIds (vaskReserveDataType, vaskReserveDataId, vaskReserveDataGuid, "
                           "vaskReserveDataStandardEntityId, eventId, executionId) "
                           "VALUES ('vaskCheckLists', 7, 'g-7', 3, 'e', '78')"),
        };
        // A failing fixture statement is named in the output, as the loop alone would not tell
        // which of them it was.
        for (const QString &statement : fixture)
            QVERIFY2(exec(statement), qPrintable(statement));
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (3, 0)")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);

        // Sorts by the first selected column, so the negative local number comes before the
        // server's.
        const auto sorted = [](const QString &select) { return column(select + QStringLiteral(" ORDER BY 1")); };
        // Number 7 becomes -8 in both columns. The server's task keeps 500123, and its autoId 8
        // stays positive.
        QCOMPARE(rows(QStringLiteral("SELECT executionId, autoId FROM taskdbitem ORDER BY 1")),
                 (QList<QVariantList>{{-8, -8}, {500123, 8}}));
        QCOMPARE(sorted(QStringLiteral("SELECT taskId FROM tasktrackdbitem")), (QVariantList{-8, 500123}));
        QCOMPARE(sorted(QStringLiteral("SELECT executionId FROM TaskState")), (QVariantList{-8, 500123}));
        QCOMPARE(sorted(QStringLiteral("SELECT id FROM executiondata")), (QVariantList{-8, 500123}));
        QCOMPARE(sorted(QStringLiteral("SELECT executionId FROM chaindata")), (QVariantList{-8, 500123}));
        QCOMPARE(sorted(QStringLiteral("SELECT executionId FROM answeredcomponentdata")), (QVariantList{-8, 500123}));
        QCOMPARE(sorted(QStringLiteral("SELECT executionId FROM signrequests")), (QVariantList{-8, 500123}));
        // This table held only a row of the platform execution, so a single number is left, and it
        // has moved along with the rest.
        QCOMPARE(column(QStringLiteral("SELECT vaskReserveDataId FROM vaskReserveDataIds")), QVariantList{-8});
        // Lists each row whose foreign key points to nothing. Parents and children were renumbered
        // in separate tables, and one table forgotten would show up here.
        QVERIFY(column(QStringLiteral("SELECT * FROM pragma_foreign_key_check")).isEmpty());

        // The server's next task no longer meets the platform execution; new local numbers go below.
        TaskDao tasks;
        QCOMPARE(tasks.taskBySExecutionId(QStringLiteral("g-7"), 3).first().executionId, -8);
        // Exactly one point: the track of the execution moved with it and did not mix with the
        // point of 500123.
        QCOMPARE(tasks.trackByTaskId(-8).size(), 1);
        QVERIFY(tasks.taskByExecutionId(7).isEmpty());
        QCOMPARE(tasks.autoIdFor(QStringLiteral("g-7"), 3), -8);
        // A known guid keeps its number, while a new one gets the next below the lowest in use:
        // after -8 comes -9.
        QCOMPARE(tasks.autoIdFor(QStringLiteral("new"), 3), -9);
    }

    void storedFiveGainsTheIndexByQuestion()
    {
        QVERIFY(withoutTrackPointOwners());
        // A version 5 file with answers in it: the index is built over the rows already there.
        QVERIFY(exec(QStringLiteral("DROP INDEX answeredcomponentdata_by_question")));
        QVERIFY(exec(QStringLiteral("INSERT INTO answeredcomponentdata (id, chainId, questionId, executionId, "
                                    "answeredPosition) VALUES (11, 1, 2, 5, 0), (12, 1, 2, 5, 0)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (5, 0)")));
        // Asks SQLite how it would run the query without running it. The same text is used before
        // and after the migration, so the difference between the two plans comes from the new
        // index.
        const QString plan = QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM answeredcomponentdata WHERE executionId=5 "
                                            "AND chainId=1 AND answeredPosition=0 AND questionId=2");
        // Makes sure that the index is really gone; otherwise the check after the migration would
        // prove nothing. The last column of a plan row is its readable description, which names
        // the index used.
        QVERIFY(!rows(plan).value(0).last().toString().contains(QLatin1String("answeredcomponentdata_by_question")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        // The order of the columns counts, not just the set: SQLite uses an index from its first
        // column on, so a search by execution, chain and position without a question can use it
        // too.
        QCOMPARE(column(QStringLiteral("SELECT name FROM pragma_index_info('answeredcomponentdata_by_question')")),
                 (QVariantList{"executionId", "chainId", "answeredPosition", "questionId"}));
        QVERIFY2(rows(plan).value(0).last().toString().contains(QLatin1String("answeredcomponentdata_by_question")),
                 qPrintable(rows(plan).value(0).last().toString()));
        // Building the index must not drop or double the answers that were there.
        QCOMPARE(rowCount(QStringLiteral("answeredcomponentdata")), 2);
    }

    void storedSixKeepsItsFileRowsAndGivesNoIdTwice()
    {
        QVERIFY(withoutTrackPointOwners());
        // A version 6 file: attachment rows numbered "largest + 1", and no revisions yet.
        for (const QString &table : {QStringLiteral("answeredchaindata"), QStringLiteral("answeredquestiondata"),
                                     QStringLiteral("answeredcomponentdata"), QStringLiteral("answeredgeopointdata"),
                                     QStringLiteral("answeredtrackpointdata"), QStringLiteral("fileattachmentdata")}) {
            for (const QString &event : {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")})
                QVERIFY(exec(QStringLiteral("DROP TRIGGER %1_%2_revision").arg(table, event)));
        }
        // These two tables have only their insert trigger removed, which is why they are not part
        // of the loop above.
        QVERIFY(exec(QStringLiteral("DROP TRIGGER signrequests_insert_revision")));
        QVERIFY(exec(QStringLiteral("DROP TRIGGER executiondata_insert_revision")));
        QVERIFY(exec(QStringLiteral("DROP TABLE takenrevision")));
        QVERIFY(exec(QStringLiteral("DROP TABLE executionrevision")));
        // Made again from the plain table statement, so that the migration finds attachments in
        // the old form, numbered without a memory of deleted ids.
        QVERIFY(exec(QStringLiteral("DROP TABLE fileattachmentdata")));
        QVERIFY(exec(ExecutionTableStatements::fileattachmentdata));
        QVERIFY(exec(QStringLiteral("INSERT INTO executiondata (id, sId) VALUES (5, '-')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO fileattachmentdata (id, componentId, fileUrl, executionId, sExecutionId) "
                                    "VALUES (3, 11, 'a.jpg', 5, '-'), (7, 11, 'b.jpg', 5, '-')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (6, 0)")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        QCOMPARE(rows(QStringLiteral("SELECT id, fileUrl FROM fileattachmentdata ORDER BY id")),
                 (QList<QVariantList>{{3, "a.jpg"}, {7, "b.jpg"}}));
        // Row 7 holds the largest id. By the old rule, "largest + 1", the next file would get 3 +
        // 1 = 4 now, and after deleting the last file it could get an id that was in use before.
        QVERIFY(exec(QStringLiteral("DELETE FROM fileattachmentdata WHERE id = 7")));
        ExecutionFixture::Facade facade;
        // The last id given is still 7 although its row is gone, so the next file gets 8.
        QCOMPARE(facade.storage.getLastFileAttachmentId(), 7);
        AttachmentItem photo;
        photo.fileUrl = QStringLiteral("c.jpg");
        photo.executionId = 5;
        photo.componentId = 11;
        QCOMPARE(facade.storage.addFileAttachment(photo), 8);
        // Files stored before revisions were kept count as one write; the deletion and the addition, one more each.
        QCOMPARE(facade.storage.executionRevision(5), boost::optional<qint64>(3));
    }

    // A day's points an older release kept unsent stay, each with no owner named until its track's entry is found.
    void storedSixteenKeepsItsTrackPointsWithoutOwner()
    {
        QVERIFY(withoutTrackPointOwners());
        QVERIFY(exec(QStringLiteral("INSERT INTO dailytracklocationdata (trackId, lat, lon, time, speed, accuracy) "
                                    "VALUES (41, 55.1, 37.5, 1700000001, 1.5, 5), (42, 55.2, 37.6, 1700000002, 0, 3)")));
        // Read after the owner column is dropped and before migrate(), so it holds what the older
        // release had stored. The ids are part of it: the points must keep their own rows, not
        // just their values.
        const QList<QVariantList> before =
            rows(QStringLiteral("SELECT id, trackId, lat, lon, time, speed, accuracy FROM dailytracklocationdata"));
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (16, 0)")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        QCOMPARE(rows(QStringLiteral("SELECT id, trackId, lat, lon, time, speed, accuracy FROM dailytracklocationdata")),
                 before);
        // One result for each point, and 1 means that accountId is NULL. The migration must not
        // make up an owner.
        QCOMPARE(column(QStringLiteral("SELECT accountId IS NULL FROM dailytracklocationdata")), (QVariantList{1, 1}));
    }

    void storedTwentyThreeKnowsWhatTheTaskRowsKnew()
    {
        // A database of version 23: what the phone knew the server took was the latest completion of the task rows.
        QVERIFY(exec(QStringLiteral("DROP TABLE knowncompletion")));
        QVERIFY(exec(QStringLiteral("ALTER TABLE attachmententitydata DROP COLUMN serverUrl")));
        // Three cases in one statement: a task with a completion, one without, and a row whose
        // execution number is 0. The last has a completion too, but is expected to leave no trace
        // in knowncompletion.
        QVERIFY(exec(QStringLiteral("INSERT INTO taskdbitem (executionId, type, completionTime) VALUES "
                                    "(42, 'executed', 1765000300), (43, 'my', NULL), (0, 'new', 1765000999)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (23, 0)")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        // Taken as known and as told: the queue goes on as before the update, and nothing held is told again.
        QCOMPARE(rows(QStringLiteral("SELECT executionId, completion, heldAt, sentRevision IS NULL FROM knowncompletion "
                                     "ORDER BY executionId")),
                 (QList<QVariantList>{{42, 1765000300, 1765000300, 1}, {43, 0, 0, 1}}));
        QCOMPARE(UnsentExecutions::knownCompletion(42), 1765000300);
        // An execution the table does not know reads as 0, just like 43, which is known without a
        // completion.
        QCOMPARE(UnsentExecutions::knownCompletion(44), 0);
        QVERIFY(!UnsentExecutions::unheardSend(42));

        // A later row of a list or a page moves nothing of it.
        QVERIFY(exec(QStringLiteral("UPDATE taskdbitem SET completionTime = 1765000900 WHERE executionId = 42")));
        QCOMPARE(UnsentExecutions::knownCompletion(42), 1765000300);
    }

    void storedTwentyFourKeepsTheAddressOfEveryPictureStillNamingIt()
    {
        // A database of version 24: a photo choice's picture downloaded holds only its local file, one never
        // downloaded the server's address.
        QVERIFY(exec(QStringLiteral("ALTER TABLE attachmententitydata DROP COLUMN serverUrl")));
        // The first picture has only a local path, the second an http and the third an https
        // address, so both schemes are covered.
        QVERIFY(exec(QStringLiteral("INSERT INTO attachmententitydata (id, url, executionId, componentId, entityValueId) "
                                    "VALUES (1, '/data/media/42/attachmententity/download/32_42_1_3.jpg', 42, 32, 3), "
                                    "(2, 'http://server/files/2.jpg', 42, 32, 3), "
                                    "(3, 'https://server/files/3.jpg', 42, 32, 4)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (24, 0)")));

        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        QCOMPARE(rows(QStringLiteral("SELECT id, url, coalesce(serverUrl, '<none>') FROM attachmententitydata ORDER BY id")),
                 (QList<QVariantList>{{1, QStringLiteral("/data/media/42/attachmententity/download/32_42_1_3.jpg"),
                                       QStringLiteral("<none>")},
                                      {2, QStringLiteral("http://server/files/2.jpg"),
                                       QStringLiteral("http://server/files/2.jpg")},
                                      {3, QStringLiteral("https://server/files/3.jpg"),
                                       QStringLiteral("https://server/files/3.jpg")}}));
    }

    // The version is that of the row recorded last, whatever the times say.
    void currentVersionIsTheRowRecordedLast_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("expected");

        // A table without rows means version 0, which lies below the first migration.
        QTest::newRow("no row") << QString() << 0;
        QTest::newRow("same millisecond") << QStringLiteral("(1, 1000), (2, 1000)") << 2;
        // Row 2 has the older time but was recorded last, so the answer is 2. Sorting by time
        // would give 1 and run migration 2 on a database that already has its column.
        QTest::newRow("clock set back") << QStringLiteral("(1, 2000), (2, 1000)") << 2;
        // Going back adds a row instead of deleting any, so the largest number, 2, is not the
        // current version.
        QTest::newRow("rolled back to 1") << QStringLiteral("(1, 1000), (2, 1001), (1, 1002)") << 1;
    }

    void currentVersionIsTheRowRecordedLast()
    {
        // This local name hides the rows() helper inside the function, so the helper cannot be
        // called here.
        QFETCH(QString, rows);
        QFETCH(int, expected);

        // The fresh database brings 26 rows of its own, which have to go before the case is set
        // up. With an empty text the table stays empty.
        QVERIFY(exec(QStringLiteral("DELETE FROM DbVersion")));
        if (!rows.isEmpty())
            QVERIFY(exec(QStringLiteral("INSERT INTO DbVersion VALUES ") + rows));
        QCOMPARE(MigrationManager::currentVersion(), expected);
    }

    void sameMillisecondRecordsDoNotRerunTheSecondMigration()
    {
        // Gives all 26 rows the same time. If the version were chosen by time, an old row could
        // win, and migration 2 would fail on the column that is already there.
        QVERIFY(exec(QStringLiteral("UPDATE DbVersion SET inserted_at = 1000")));
        QString error;
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(storedVersions(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    }

    void failingMigrationAddsNoVersionAndKeepsTheDatabaseUsable()
    {
        // Stored 1 while the column of 2 is already there.
        QString error;
        // Unlike in storedOneRunsOnlyTheNewerOnes(), the column is not dropped first, so the very
        // first statement of migration 2 has to fail.
        QVERIFY(MigrationManager::insertVersion(&error, 1));

        MessageCatcher catcher;
        QVERIFY(!MigrationManager::migrate(&error));
        // Only the beginning is compared, as the rest is SQLite's own message. Iteration 1 is the
        // first and only statement of migration 2.
        QVERIFY2(error.startsWith(QStringLiteral("Error on 1 iteration\nstatement: '") + addMediaServerUrl
                                  + QStringLiteral("'\nmessage: '")),
                 qPrintable(error));
        QVERIFY(error.contains(QLatin1String("duplicate column")));
        // The final 1 is the row added above. No 2 follows it, and none of the later migrations
        // ran after the failure, so the next start tries again from the same place.
        QCOMPARE(storedVersions(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 1}));
        QCOMPARE(catcher.messagesOfType(QtWarningMsg).last().text, error);

        // The manager logs the same text at info level and goes on with the database as it is.
        catcher.clear();
        // Opening runs the migrations again and meets the same error. It has to be logged without
        // stopping the opening, and the insert below shows that the database can still be written
        // to.
        DatabaseManager::openDatabase();
        bool logged = false;
        for (const MessageCatcher::Message &message : catcher.messagesOfType(QtInfoMsg))
            logged = logged || message.text == error;
        QVERIFY(logged);
        QVERIFY(exec(QStringLiteral("INSERT INTO TaskState VALUES (1, 2, 3)")));
        QCOMPARE(rowCount(QStringLiteral("TaskState")), 1);
    }

    void failedStatementRollsBackTheOpenTransaction()
    {
        QString error;
        // up() takes the migration itself, so one outside the manager's list can be run.
        QVERIFY(!MigrationManager::up(&error, BrokenMigration()));
        QVERIFY2(error.startsWith(QStringLiteral("Error on 3 iteration\nstatement: 'CREATE TABLE broken ('\nmessage: '")),
                 qPrintable(error));
        // The table was created successfully, but within the transaction. In SQLite a rollback
        // undoes CREATE TABLE as well, so it must be gone.
        QVERIFY(!tableNames().contains(QStringLiteral("made_before_failure")));

        QSqlDatabase database = QSqlDatabase::database();
        // SQLite refuses to begin a transaction inside another, so this fails if the migration's
        // own was left open.
        QVERIFY(database.transaction());
        QVERIFY(exec(QStringLiteral("INSERT INTO TaskState VALUES (1, 2, 3)")));
        QVERIFY(database.commit());
        QCOMPARE(rowCount(QStringLiteral("TaskState")), 1);
    }

    void failureOutsideATransactionRollsNothingBack()
    {
        // Statements before the failing one stay, and no stray ROLLBACK complains.
        const MigrationStatements statements = {
            {QStringLiteral("CREATE TABLE kept (a INTEGER)"), QStringLiteral("CREATE TABLE broken (")}, {}};
        MessageCatcher catcher;
        QString error;
        QVERIFY(!MigrationManager::runStatements(&error, statements, false));
        QVERIFY(error.startsWith(QLatin1String("Error on 2 iteration")));
        QVERIFY(tableNames().contains(QStringLiteral("kept")));
        // A ROLLBACK with no open transaction is an error in SQLite, so the manager must not try
        // one here.
        QVERIFY(!catcher.contains(QStringLiteral("roll back")));
    }

    void unrollToOneTakesTheNewerOnesBack()
    {
        QString error;
        // Takes back versions 26 to 2 and leaves only the initial migration applied. The checks
        // below pick tables, columns and an index from several of them.
        QVERIFY2(MigrationManager::unrollTo(&error, 1), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 1);
        QVERIFY(!columnNames(QStringLiteral("activitydbitem")).contains(QStringLiteral("mediaServerUrl")));
        QVERIFY(!tableNames().contains(QStringLiteral("answeredgeopointdata")));
        QVERIFY(!tableNames().contains(QStringLiteral("queuednoticedata")));
        QVERIFY(!tableNames().contains(QStringLiteral("heldexecution")));
        QVERIFY(!tableNames().contains(QStringLiteral("keptshownvalue")));
        QVERIFY(!tableNames().contains(QStringLiteral("newerservercopy")));
        QVERIFY(!tableNames().contains(QStringLiteral("knowncompletion")));
        QVERIFY(!columnNames(QStringLiteral("attachmententitydata")).contains(QStringLiteral("serverUrl")));
        QVERIFY(column(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'answeredcomponentdata_by_question'"))
                    .isEmpty());

        // The next start applies them again.
        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), 26);
        QVERIFY(columnNames(QStringLiteral("activitydbitem")).contains(QStringLiteral("mediaServerUrl")));
    }

    void failedUnrollRecordsTheVersionStillApplied()
    {
        // Migration 2 can no longer be taken back, because the column it would drop is gone.
        QVERIFY(exec(QStringLiteral("ALTER TABLE activitydbitem DROP COLUMN mediaServerUrl")));
        QString error;
        QVERIFY(!MigrationManager::unrollTo(&error, 1));
        QVERIFY(error.startsWith(QLatin1String("Error on 1 iteration")));
        // Versions 26 to 3 were taken back before the failure, and 2 was not. The record must say
        // 2, neither the target 1 nor the starting 26, so that the next migrate() goes on with 3.
        QCOMPARE(MigrationManager::currentVersion(), 2);
    }

    void unwritableVersionTableStopsTheMigration()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("read-only.sqlite"));
        // The file has to be made beforehand, as SQLite does not create one when it opens
        // read-only. An empty file counts as a database without tables, so migrate() has to create
        // DbVersion, and cannot.
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        {
            // No connection name is given, so this replaces the default connection, the one the
            // manager works on. The block ends the life of the handle early: Qt complains when a
            // connection is removed while a QSqlDatabase still refers to it.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
            database.setDatabaseName(path);
            database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(database.open());
        }

        MessageCatcher catcher;
        QString error;
        QVERIFY(!MigrationManager::migrate(&error));
        QCOMPARE(error, QStringLiteral("Migration manager can not create version table."));
        QVERIFY(catcher.contains(QStringLiteral("Can not create DbVersion table!")));
        // Takes the read-only connection away before the temporary folder with its file goes, so
        // that no later code gets it as the default.
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }
};

TELVARION_TEST(MigrationManagerTest)
#include "MigrationManagerTest.moc"
