/*
 * Pins down the schema the migrations leave behind: the tables and their order, the cascades from
 * parent to child rows, the foreign keys that refuse a write, and the ids that are not handed out
 * twice. The tests use plain SQL through the fixture helpers, so the rules are checked in SQLite
 * itself and not in the classes that access it. The two lists at the top are the expectation: one
 * covers the whole schema, the other the tables that reference an execution header. A migration
 * that adds a table has to extend the first, and also the second if the table references
 * executiondata.
 */
#include "DatabaseFixture.h"
#include "TestRegistry.h"

using namespace DatabaseFixture;

namespace {

// Every table in the order the migrations create it.
const QStringList allTables = {
    "DbVersion", "TaskState", "FilterItem", "FilterItemValue", "activitydbitem", "subjectdbitem", "objectdbitem",
    "inspectordbitem", "documentsfiledbitem", "mediafiledbitem", "dailytracklocationdata", "taskdbitem", "stagedata",
    "executiondata", "chaindata", "questiondata", "chaintochaindata", "componentconditiondata", "componentdata",
    "componentparamsdata", "entitydata", "entityvaluedata", "attachmententitydata", "selectedchaindata",
    "selectedquestiondata", "selectedcomponentdata", "readonlyanswerdata", "labeldata", "groupbydata",
    "notificationLabeldata", "answeredtrackpointdata", "updatedfieldsdata", "prefilledcomponentdata", "StateData",
    "activityactivetaskdbitem", "activityeventdbitem", "activitytaskdbitem", "taskfileattachmentdbitem",
    "taskmeasuredbitem", "taskdimensiondbitem", "tasktrackdbitem", "taskpolygondbitem", "vksmeetingrequestdbitem",
    "answeredchaindata", "answeredquestiondata", "answeredcomponentdata", "notificationdbitem",
    "pushnotificationdbitem", "notificationdimensiondbitem", "screendata", "documentsigners", "signrequests",
    "quickInputComponentData", "vaskReserveDataIds", "processvariablesdata", "transfervariablesdata", "Profile",
    "AvailableOrganization", "Subjects", "Companies", "ProfileSchema", "answeredgeopointdata", "queuednoticedata",
    // Rebuilt by a later migration, so that its ids are given once.
    "fileattachmentdata", "executionrevision", "takenrevision",
    // Added after them.
    "refusedexecution", "signrequestdocuments", "untoldrevision", "heldconferenceanswer", "heldexecution",
    "keptshownvalue", "newerservercopy", "newerservercopyanswer", "newerservercopyfile",
    "newerservercopyinstance", "knowncompletion", "sendtry",
};

// The tables whose rows belong to one execution (id and text id) and go with its header.
const QStringList executionChildTables = {
    "chaindata", "questiondata", "chaintochaindata", "componentconditiondata", "componentdata", "componentparamsdata",
    "entitydata", "entityvaluedata", "attachmententitydata", "selectedchaindata", "selectedquestiondata",
    "selectedcomponentdata", "readonlyanswerdata", "labeldata", "groupbydata", "notificationLabeldata",
    "answeredtrackpointdata", "answeredchaindata", "answeredquestiondata", "answeredcomponentdata",
    "fileattachmentdata", "documentsigners", "answeredgeopointdata",
};

// Inserts a row of the execution (5, textId) whose key and NOT NULL columns hold number.
bool insertExecutionRow(const QString &table, const QVariant &textId, int number)
{
    // The execution id is fixed at 5 to match the headers the test stores. The text id goes into
    // the statement as a quoted literal, so it must not contain a quote itself; a null variant
    // becomes the SQL word NULL.
    QStringList columns = {QStringLiteral("executionId"), QStringLiteral("sExecutionId")};
    QStringList values = {QStringLiteral("5"), textId.isNull() ? QStringLiteral("NULL")
                                                               : QLatin1Char('\'') + textId.toString() + QLatin1Char('\'')};
    for (const QVariant &name : column(QStringLiteral("SELECT name FROM pragma_table_info('%1') "
                                                      "WHERE (pk > 0 OR \"notnull\") AND name NOT IN "
                                                      "('executionId', 'sExecutionId')")
                                           .arg(table))) {
        columns.append(name.toString());
        // The number goes into text columns as well, which SQLite accepts. Callers pass a
        // different number for each row of a table so that the keys do not collide.
        values.append(QString::number(number));
    }
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
}

} // namespace

class DatabaseSchemaTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshDatabase(); }

    void freshDatabaseHoldsEveryTableEmpty()
    {
        // tableNames sorts by the rowid of sqlite_master, so this compares the order of creation
        // as well as the names: a missing, extra or moved table fails.
        QCOMPARE(tableNames(), allTables);
        for (const QString &table : allTables) {
            // DbVersion is left out because the migrations record their versions in it.
            if (table != QLatin1String("DbVersion"))
                QVERIFY2(rowCount(table) == 0, qPrintable(table));
        }
    }

    // Each case stores two parents, 'deleted' and 'kept', and one child row of each in every child
    // table; deleting the first parent must leave exactly the kept parent's child rows.
    void deletingAParentDeletesItsChildRows_data()
    {
        // The setup statements run in list order and parents come first: outside a transaction
        // SQLite checks foreign keys at the end of each statement, so a child stored before its
        // parent would be refused.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QStringList>("childTables");

        // Both parents' rows in taskmeasuredbitem and taskdimensiondbitem use dbId 1, which is
        // accepted only if dbId is not unique by itself; the task id tells them apart. The polygon
        // rows get ids 1 and 2 instead.
        QTest::newRow("task") << QStringList{
            "INSERT INTO taskdbitem (executionId) VALUES (7), (8)",
            "INSERT INTO taskfileattachmentdbitem (executionId, position) VALUES (7, 0), (8, 0)",
            "INSERT INTO taskmeasuredbitem (dbId, taskId) VALUES (1, 7), (1, 8)",
            "INSERT INTO taskdimensiondbitem (dbId, taskId) VALUES (1, 7), (1, 8)",
            "INSERT INTO tasktrackdbitem (lat, lng, taskId) VALUES (1, 1, 7), (1, 1, 8)",
            "INSERT INTO taskpolygondbitem (id, lat, lng, taskId) VALUES (1, 1, 1, 7), (2, 1, 1, 8)",
            "INSERT INTO vksmeetingrequestdbitem (executionId) VALUES (7), (8)",
        } << "DELETE FROM taskdbitem WHERE executionId = 7"
            << QStringList{"taskfileattachmentdbitem", "taskmeasuredbitem", "taskdimensiondbitem", "tasktrackdbitem",
                           "taskpolygondbitem", "vksmeetingrequestdbitem"};

        // The signing tables hang on the activity through appealId, not vaskId. The sign requests
        // here name no answered component; that link has its own test,
        // signRequestsKeepTheirAnsweredComponent.
        QTest::newRow("activity") << QStringList{
            "INSERT INTO activitydbitem (vaskId) VALUES ('a'), ('b')",
            "INSERT INTO subjectdbitem (vaskId, id) VALUES ('a', 1), ('b', 1)",
            "INSERT INTO objectdbitem (vaskId, id) VALUES ('a', 1), ('b', 1)",
            "INSERT INTO inspectordbitem (vaskId, id) VALUES ('a', 1), ('b', 1)",
            "INSERT INTO documentsfiledbitem (vaskId, id) VALUES ('a', 1), ('b', 1)",
            "INSERT INTO mediafiledbitem (vaskId, id) VALUES ('a', 1), ('b', 1)",
            "INSERT INTO documentsigners (appealId) VALUES ('a'), ('b')",
            "INSERT INTO signrequests (id, appealId, journalId, status) VALUES (1, 'a', 1, 'new'), (2, 'b', 1, 'new')",
        } << "DELETE FROM activitydbitem WHERE vaskId = 'a'"
            << QStringList{"subjectdbitem", "objectdbitem", "inspectordbitem", "documentsfiledbitem",
                           "mediafiledbitem", "documentsigners", "signrequests"};

        QTest::newRow("filter") << QStringList{
            "INSERT INTO FilterItem (id) VALUES (1), (2)",
            "INSERT INTO FilterItemValue (id, id_filterItem) VALUES (1, 1), (2, 2)",
        } << "DELETE FROM FilterItem WHERE id = 1" << QStringList{"FilterItemValue"};

        QTest::newRow("notification") << QStringList{
            "INSERT INTO notificationdbitem (notificationId) VALUES (1), (2)",
            "INSERT INTO notificationdimensiondbitem (dbId, notificationId) VALUES (1, 1), (1, 2)",
        } << "DELETE FROM notificationdbitem WHERE notificationId = 1" << QStringList{"notificationdimensiondbitem"};
    }

    void deletingAParentDeletesItsChildRows()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, deletion);
        QFETCH(QStringList, childTables);

        for (const QString &statement : setup)
            QVERIFY(exec(statement));
        QVERIFY(exec(deletion));
        // Each child table started with two rows, one per parent. A count of 2 would mean that
        // nothing cascaded, and 0 that the cascade also took the rows of the kept parent.
        for (const QString &table : childTables)
            QVERIFY2(rowCount(table) == 1, qPrintable(table));
    }

    // First compares the tables that reference executiondata with the expected list, then stores
    // three rows in each of them: one for header (5, x), one for (5, y) and one without a text id.
    // Deleting the first header must take only its own row, which shows that the link uses both
    // ids and not the number alone.
    void deletingAnExecutionDeletesOnlyItsOwnRows()
    {
        QStringList referencing;
        for (const QString &table : allTables) {
            if (!column(QStringLiteral("SELECT 1 FROM pragma_foreign_key_list('%1') "
                                       "WHERE lower(\"table\") = 'executiondata'")
                            .arg(table))
                     .isEmpty())
                referencing.append(table);
        }
        // Equal sizes plus the containment check below amount to equal sets, whatever the order. A
        // new table that references the header fails here until it is added to
        // executionChildTables.
        QCOMPARE(referencing.size(), executionChildTables.size());
        for (const QString &table : executionChildTables)
            QVERIFY2(referencing.contains(table), qPrintable(table));

        // Two headers may share an id when their text ids differ; a header needs its text id.
        QVERIFY(exec(QStringLiteral("INSERT INTO executiondata (id, sId) VALUES (5, 'x'), (5, 'y')")));
        QString error;
        QVERIFY(!exec(QStringLiteral("INSERT INTO executiondata (id) VALUES (6)"), &error));
        QVERIFY2(error.contains(QLatin1String("NOT NULL")), qPrintable(error));

        for (const QString &table : executionChildTables) {
            // The numbers 1, 2 and 3 keep the keys distinct, as all three rows share execution id
            // 5.
            QVERIFY2(insertExecutionRow(table, QStringLiteral("x"), 1), qPrintable(table));
            QVERIFY2(insertExecutionRow(table, QStringLiteral("y"), 2), qPrintable(table));
            // SQLite does not check a foreign key when one of its columns is NULL, so this row is
            // accepted without a matching header and no cascade reaches it.
            QVERIFY2(insertExecutionRow(table, QVariant(), 3), qPrintable(table));
        }
        QVERIFY(exec(QStringLiteral("DELETE FROM executiondata WHERE id = 5 AND sId = 'x'")));
        for (const QString &table : executionChildTables) {
            // Rowid order is the order of insertion here, so y comes before the row without a text
            // id. The SQLite driver returns NULL as a null string variant, hence the typed null in
            // the comparison.
            const QVariantList left = column(QStringLiteral("SELECT sExecutionId FROM %1 ORDER BY rowid").arg(table));
            QVERIFY2(left == (QVariantList{QStringLiteral("y"), QVariant(QVariant::String)}), qPrintable(table));
        }
    }

    // A sign request blocks the deletion of the answered component it points to, unlike the tables
    // above, whose rows go with their parent. The block also holds when the deletion arrives
    // indirectly, through the execution header.
    void signRequestsKeepTheirAnsweredComponent()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO executiondata (id, sId) VALUES (5, 'x')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO answeredcomponentdata (id, chainId, answeredPosition, questionId, "
                                    "executionId, sExecutionId) VALUES (9, 3, 0, 4, 5, 'x')")));
        // Repeats the whole key of the answered component stored above: id 9, chain 3, position 0,
        // question 4, execution 5. No appealId is given, so the request needs no activity row.
        QVERIFY(exec(QStringLiteral("INSERT INTO signrequests (id, executionId, componentId, chainId, "
                                    "answeredPosition, questionId, status) VALUES (1, 5, 9, 3, 0, 4, 'new')")));

        QString error;
        QVERIFY(!exec(QStringLiteral("DELETE FROM answeredcomponentdata"), &error));
        QVERIFY2(error.contains(QLatin1String("FOREIGN KEY")), qPrintable(error));
        // Deleting the header would cascade to the answered component, which the request holds
        // back. SQLite then undoes the whole statement, so the answer is still there for the count
        // below.
        QVERIFY(!exec(QStringLiteral("DELETE FROM executiondata"), &error));
        QVERIFY2(error.contains(QLatin1String("FOREIGN KEY")), qPrintable(error));
        QCOMPARE(rowCount(QStringLiteral("answeredcomponentdata")), 1);
    }

    void notificationDimensionsNeedAHistoryNotification()
    {
        // Id 1 exists among the push notifications but not in notificationdbitem. The refusal
        // below shows that the foreign key looks in notificationdbitem alone.
        QVERIFY(exec(QStringLiteral("INSERT INTO pushnotificationdbitem (notificationId) VALUES (1)")));
        QString error;
        QVERIFY(!exec(QStringLiteral("INSERT INTO notificationdimensiondbitem (dbId, notificationId) VALUES (1, 1)"),
                      &error));
        QVERIFY2(error.contains(QLatin1String("FOREIGN KEY")), qPrintable(error));
    }

    void autoincrementIdsAreNeverReused_data()
    {
        // A table listed here must accept a row made of defaults only, because the test inserts
        // one with DEFAULT VALUES.
        QTest::addColumn<QString>("table");
        for (const char *table : {"answeredtrackpointdata", "documentsigners", "vaskReserveDataIds",
                                  "dailytracklocationdata", "tasktrackdbitem", "ProfileSchema", "answeredgeopointdata"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }

    void autoincrementIdsAreNeverReused()
    {
        QFETCH(QString, table);
        QVERIFY(exec(QStringLiteral("INSERT INTO %1 (id) VALUES (10)").arg(table)));
        // With AUTOINCREMENT SQLite remembers the highest id given in a table of its own, which
        // this deletion does not reset. Without it, the emptied table would start again at 1
        // instead of going on from 10 to 11.
        QVERIFY(exec(QStringLiteral("DELETE FROM %1").arg(table)));
        QVERIFY(exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)));
        QCOMPARE(column(QStringLiteral("SELECT id FROM %1").arg(table)), (QVariantList{11}));
    }
};

TELVARION_TEST(DatabaseSchemaTest)
#include "DatabaseSchemaTest.moc"
