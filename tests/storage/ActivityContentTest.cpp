/*
 * Checks that activity executions, their tasks, variables and event step lists are stored under
 * the right numbers and guids, and that a number already held by one execution isn't taken over by
 * another. The helpers build records whose parts agree on local id and guid, and a test then
 * changes the one value it is about. Writes go through ExecutionDao or TaskDao, or by plain SQL
 * where rows are needed that a save wouldn't produce. Results are read back through the DAOs or
 * with SQL selects, and logged messages through MessageCatcher. Test functions don't build on each
 * other's rows, since init() asks for a fresh database before each.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "TaskFixture.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/dao/TaskDao.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QTest>

using namespace DatabaseFixture;

namespace {

// Sets the two ids only; other members keep their defaults, so a value found later in the stored
// header must have come from the save.
ExecutionData header(int id, const QString &sId)
{
    ExecutionData execution;
    execution.id = id;
    execution.sId = sId;
    return execution;
}

/** One activity execution with a header from a reply (standard entity id 0) and one chain. */
VaskReserveData activity(int executionId, const QString &sExecutionId, int standardEntityId)
{
    // The pair of local id and guid is repeated in the header, the chain, the updated fields and
    // the prefilled component, so a change to the pair has to be made in each of them. The
    // standard entity id goes into the record alone; headerTakesTheRecordsStandardEntityId depends
    // on that.
    VaskReserveData reserve;
    reserve.executionId = executionId;
    reserve.sExecutionId = sExecutionId;
    reserve.standardEntityId = standardEntityId;
    reserve.execution = header(executionId, sExecutionId);
    ChainData chain;
    chain.id = 3;
    chain.executionId = executionId;
    chain.sExecutionId = sExecutionId;
    reserve.chains = {chain};
    // The member is an optional, so it needs a value before its fields can be set through the
    // arrow.
    reserve.updatedFields = UpdatedFieldsData();
    reserve.updatedFields->executionId = executionId;
    reserve.updatedFields->sExecutionId = sExecutionId;
    reserve.prefilledComponents = {PrefilledComponentData(11, QStringLiteral("prefilled"), sExecutionId, executionId)};
    return reserve;
}

// The comparisons expect one value per row, so the select should name a single column.
QVariantList rowsOf(const QString &select)
{
    return column(select);
}

/** Each step as "local id, guid, standard entity id". */
QStringList stepIds(const QList<VaskReserveData> &steps)
{
    // The order of the steps is kept, so comparing two results compares order too: activity(1,
    // "d", 10) gives "1 d 10". The values are put in one call after another, so a guid must not
    // contain a percent sign followed by a digit, or a later call would replace it.
    QStringList result;
    for (const VaskReserveData &step : steps)
        result.append(QStringLiteral("%1 %2 %3").arg(step.executionId).arg(step.sExecutionId).arg(step.standardEntityId));
    return result;
}

} // namespace

class ActivityContentTest : public QObject
{
    Q_OBJECT

private:
    ExecutionDao m_executions;
    TaskDao m_tasks;

    // Starts from the fixture's task and overwrites its guid and standard entity id before turning
    // it into a database item. The result of the save is handed back, not checked here, because
    // noWriteJoinsAnotherExecutionsNumber expects a refusal.
    [[nodiscard]] bool saveTask(int executionId, const QString &sExecutionId, int standardEntityId)
    {
        TaskItem task = taskWithChildren(executionId, QStringLiteral("my"));
        task.sExecutionId = sExecutionId;
        task.standardEntityId = standardEntityId;
        return m_tasks.saveTasks({toTaskDbItem(task)});
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so a row's test
    // body can't see what the previous row stored.
    void init() { freshDatabase(); }

    void headerTakesTheRecordsStandardEntityId_data()
    {
        QTest::addColumn<int>("standardEntityId");
        QTest::newRow("event step") << 12;
        // A negative entity id has to be stored and found as it is, not taken for a missing one.
        QTest::newRow("notice submission") << -1;
    }

    void headerTakesTheRecordsStandardEntityId()
    {
        QFETCH(int, standardEntityId);
        MessageCatcher catcher;
        QVERIFY(m_executions.saveVaskReserveData(activity(4, QStringLiteral("a-1"), standardEntityId)));
        // The message counts the chains, and activity() makes one. The catcher has to exist before
        // the save to see it.
        QVERIFY(catcher.contains(QStringLiteral("Saving VaskReserveData to DB with 1 chains")));
        // The header was built without a standard entity id, so finding it by the record's id, 12
        // or -1, shows that the save copied the id into the header row.
        const QList<ExecutionData> found =
            m_executions.getExecutionsBySIdAndStandardEntity(QStringLiteral("a-1"), standardEntityId);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, 4);
    }

    void variablesTablesFollowTheRecord()
    {
        VaskReserveData reserve = activity(4, QStringLiteral("a-1"), 12);
        // An empty list is given on purpose: after the save the table must exist although no row
        // goes into it.
        reserve.processVariables = QList<ServerVariableData>();
        QVERIFY(m_executions.saveVaskReserveData(reserve));
        QVERIFY(tableNames().contains(QStringLiteral("processvariablesdata")));
        QCOMPARE(rowCount(QStringLiteral("processvariablesdata")), 0);

        // Both variables are called "sum". One row remains, of type float, so within one list the
        // later variable replaces the earlier one of the same name.
        const ServerVariableData first(QStringLiteral("sum"), QStringLiteral("int"), {});
        const ServerVariableData again(QStringLiteral("sum"), QStringLiteral("float"), {});
        QVERIFY(m_executions.saveTransferVariables(4, QStringLiteral("a-1"), {first, again}, true));
        QCOMPARE(rowsOf(QStringLiteral("SELECT type FROM transfervariablesdata")), QVariantList{QStringLiteral("float")});

        MessageCatcher catcher;
        // A table name that isn't one of the variables tables is refused with a message, even
        // though executiondata is a real table.
        QVERIFY(!m_executions.saveVariables(4, QStringLiteral("a-1"), {first}, QStringLiteral("executiondata"), true));
        QVERIFY(catcher.contains(QStringLiteral("No variables table")));
    }

    void recordWithoutUpdatedFieldsIsSavedWithAWarning()
    {
        VaskReserveData reserve = activity(4, QStringLiteral("a-1"), 12);
        reserve.updatedFields = boost::none;
        reserve.processVariables = QList<ServerVariableData>{ServerVariableData(QStringLiteral("v"), QStringLiteral("t"), {})};
        MessageCatcher catcher;
        QVERIFY(m_executions.saveVaskReserveData(reserve));

        // The missing fields cost exactly one warning and don't stop the save: the prefilled
        // component, the process variable and the chain are still stored.
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QVERIFY(catcher.contains(QStringLiteral("has no updated fields")));
        QCOMPARE(m_executions.getPrefilledComponentsByExecutionAndSId(4, QStringLiteral("a-1")).size(), 1);
        QCOMPARE(rowCount(QStringLiteral("processvariablesdata")), 1);
        QCOMPARE(rowCount(QStringLiteral("chaindata")), 1);
    }

    void eventIdentifiersComeBackIntoTheirLists()
    {
        VaskEventTasksData event;
        event.documents = {activity(1, QStringLiteral("d"), 10)};
        event.entities = {activity(2, QStringLiteral("e"), 20), activity(3, QStringLiteral("e2"), 21)};
        event.xsdTabs = {activity(4, QStringLiteral("x"), 30)};
        // The check list step has the entity id -1, which must come back as -1.
        event.checkLists = {activity(5, QStringLiteral("c"), -1)};
        QVERIFY(m_executions.saveVaskReserveDataIds(QStringLiteral("event"), QStringLiteral("77"), event));
        // A row of a type that belongs to none of the four lists, written under the same event and
        // execution id. Loading has to pass over it, so number 9 appears neither in the lists nor
        // among the earlier steps.
        QVERIFY(exec(QStringLiteral("INSERT INTO vaskReserveDataIds (vaskReserveDataType, vaskReserveDataId, eventId, "
                                    "executionId) VALUES ('vaskOther', 9, 'event', '77')")));

        VaskEventTasksData loaded;
        QList<int> earlier;
        m_executions.loadVaskReserveDataIds(QStringLiteral("event"), loaded, &earlier);
        QCOMPARE(stepIds(loaded.documents), QStringList{QStringLiteral("1 d 10")});
        QCOMPARE(stepIds(loaded.entities), (QStringList{QStringLiteral("2 e 20"), QStringLiteral("3 e2 21")}));
        QCOMPARE(stepIds(loaded.xsdTabs), QStringList{QStringLiteral("4 x 30")});
        QCOMPARE(stepIds(loaded.checkLists), QStringList{QStringLiteral("5 c -1")});
        // The steps were stored in one save under one execution id, so there is no earlier set to
        // report.
        QVERIFY(earlier.isEmpty());

        VaskEventTasksData other;
        m_executions.loadVaskReserveDataIds(QStringLiteral("other event"), other);
        QVERIFY(other.documents.isEmpty() && other.entities.isEmpty());
    }

    /**
     * The steps of an event are the event's whatever execution id the server listed it under: those an older
     * release stored under each execution id are found, the set it stored last first, each step once, and the steps
     * only an earlier set names are reported. A save stores the event's steps anew under the event alone.
     */
    void anEventsStepsAreFoundWhateverExecutionIdTheyWereStoredUnder_data()
    {
        QTest::addColumn<QStringList>("stored");
        // The expected documents are written as stepIds() gives them; the 7 at the end is the
        // standard entity id that the test body inserts with each row.
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QList<int>>("earlier");
        // Each stored row: "execution id of the event|local step id|guid"; NULL written for "null".
        QTest::newRow("one set, no execution id") << QStringList{"null|1|e@@a"} << QStringList{"1 e@@a 7"}
                                                  << QList<int>();
        // Nothing stands before the first bar, so the execution id becomes an empty SQL text here
        // and not NULL as in the row above.
        QTest::newRow("one set, an empty execution id") << QStringList{"|1|e@@a"} << QStringList{"1 e@@a 7"}
                                                        << QList<int>();
        // Step 2 was stored last, so its set comes first; step 1 is named by the earlier set alone
        // and is therefore reported.
        QTest::newRow("without, then with one") << QStringList{"null|1|e@@a", "x1|2|e@@b"}
                                                << QStringList{"2 e@@b 7", "1 e@@a 7"} << QList<int>{1};
        QTest::newRow("with one, then without") << QStringList{"x1|1|e@@a", "|2|e@@b"}
                                                << QStringList{"2 e@@b 7", "1 e@@a 7"} << QList<int>{1};
        // The two x1 rows form one set. The x2 step comes first, then steps 1 and 3 in the order
        // they were stored, both reported.
        QTest::newRow("with one, then another") << QStringList{"x1|1|e@@a", "x1|3|e@@c", "x2|2|e@@b"}
                                                << QStringList{"2 e@@b 7", "1 e@@a 7", "3 e@@c 7"} << QList<int>{1, 3};
        // Step 1 stands under x1 and x2. It counts as a step of the later set, after step 2, so
        // nothing is left to report.
        QTest::newRow("a step in both sets comes once, as the later set's")
            << QStringList{"x1|1|e@@a", "x2|2|e@@b", "x2|1|e@@a"} << QStringList{"2 e@@b 7", "1 e@@a 7"} << QList<int>();
    }

    void anEventsStepsAreFoundWhateverExecutionIdTheyWereStoredUnder()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, documents);
        QFETCH(QList<int>, earlier);
        // The rows below are inserted by plain SQL before any save through the DAO, so the table's
        // own statement is run first.
        QVERIFY(exec(ExecutionTableStatements::vaskReserveDataIds));
        for (const QString &row : stored) {
            const QStringList parts = row.split(QLatin1Char('|'));
            // NULL goes into the statement without quotes, any other text with them: "x1" becomes
            // 'x1' and an empty part becomes ''.
            const QString executionId = parts.at(0) == QLatin1String("null") ? QStringLiteral("NULL")
                                                                             : QStringLiteral("'%1'").arg(parts.at(0));
            QVERIFY(exec(QStringLiteral("INSERT INTO vaskReserveDataIds (vaskReserveDataType, vaskReserveDataId, "
                                        "vaskReserveDataGuid, vaskReserveDataStandardEntityId, eventId, executionId) "
                                        "VALUES ('vaskDocuments', %1, '%2', 7, 'event', %3)")
                             .arg(parts.at(1), parts.at(2), executionId)));
        }
        VaskEventTasksData loaded;
        QList<int> reported;
        m_executions.loadVaskReserveDataIds(QStringLiteral("event"), loaded, &reported);
        QCOMPARE(stepIds(loaded.documents), documents);
        QCOMPARE(reported, earlier);

        // Stored again under the execution id listed now, the steps given are the listed set, first; every step
        // stored before stays the event's, each once, reported as no longer listed, for the caller to keep only while
        // it waits.
        VaskEventTasksData listed;
        // Step 4 is new in each data row, since the stored ones use the numbers 1 to 3.
        listed.documents = {activity(4, QStringLiteral("e@@d"), 7)};
        QVERIFY(m_executions.saveVaskReserveDataIds(QStringLiteral("event"), QStringLiteral("x3"), listed));
        VaskEventTasksData again;
        reported.clear();
        m_executions.loadVaskReserveDataIds(QStringLiteral("event"), again, &reported);
        QStringList before = stepIds(loaded.documents);
        QStringList kept = stepIds(again.documents);
        // value(0) gives a null string for an empty list, so a failed load ends in a failed
        // comparison; removeFirst() below is reached only when there is an element.
        QCOMPARE(kept.value(0), QStringLiteral("4 e@@d 7"));
        kept.removeFirst();
        // Only the place of the newly listed step is fixed; the others are sorted on both sides
        // because their order isn't part of this check.
        std::sort(before.begin(), before.end());
        std::sort(kept.begin(), kept.end());
        QCOMPARE(kept, before);
        // Now the steps of the former latest set are reported too: in "without, then with one" the
        // first load reported step 1, this one reports 1 and 2.
        QList<int> beforeIds;
        for (const VaskReserveData &step : loaded.documents)
            beforeIds << step.executionId;
        std::sort(beforeIds.begin(), beforeIds.end());
        std::sort(reported.begin(), reported.end());
        QCOMPARE(reported, beforeIds);
        // The new step's rows carry the execution id passed to the save and no other.
        QCOMPARE(rowsOf(QStringLiteral("SELECT DISTINCT executionId FROM vaskReserveDataIds WHERE eventId = 'event' "
                                       "AND vaskReserveDataId = 4")),
                 QVariantList{QStringLiteral("x3")});

        // Given again, a step no longer listed is the listed set's once more, and reported no more.
        listed.documents.append(loaded.documents.first());
        QVERIFY(m_executions.saveVaskReserveDataIds(QStringLiteral("event"), QStringLiteral("x3"), listed));
        VaskEventTasksData third;
        reported.clear();
        m_executions.loadVaskReserveDataIds(QStringLiteral("event"), third, &reported);
        // The listed steps come first, in the order given. The total stays the same because the
        // returned step moves into the listed set and isn't added a second time: with three stored
        // steps it is four before and after.
        QCOMPARE(stepIds(third.documents).mid(0, 2), stepIds(listed.documents));
        QCOMPARE(stepIds(third.documents).size(), stepIds(again.documents).size());
        QVERIFY(!reported.contains(loaded.documents.first().executionId));
    }

    void newActivityNumbersSkipEveryTakenNumber()
    {
        // Local numbers count down from -2; the server's numbers never move them.
        QCOMPARE(m_tasks.autoIdFor(QStringLiteral("a"), 7), -2);
        // Asking for a number doesn't take it; it stays on offer until something is stored under
        // it.
        QCOMPARE(m_tasks.autoIdFor(QStringLiteral("a"), 7), -2);
        QVERIFY(m_executions.saveExecution(header(1, QString()), true));
        QVERIFY(saveTask(500123, QString(), 0));
        QCOMPARE(m_tasks.autoIdFor(QStringLiteral("a"), 7), -2);
        // A header stored under -2 takes that number, so another pair is offered -3.
        QVERIFY(m_executions.saveExecution(header(-2, QStringLiteral("a")), true));
        QCOMPARE(m_tasks.autoIdFor(QStringLiteral("b"), 7), -3);
        // The task is saved with number 0 and takes the number offered to its pair: ("b", 7) keeps
        // getting -3, while ("c", 7) has to go on to -4.
        QVERIFY(saveTask(0, QStringLiteral("b"), 7));
        QCOMPARE(m_tasks.autoIdFor(QStringLiteral("b"), 7), -3);
        QCOMPARE(m_tasks.autoIdFor(QStringLiteral("c"), 7), -4);
    }

    void noWriteJoinsAnotherExecutionsNumber()
    {
        // Pair ("a", 7) took number 1 for its task row and its content.
        QVERIFY(saveTask(1, QStringLiteral("a"), 7));
        QVERIFY(m_executions.saveVaskReserveData(activity(1, QStringLiteral("a"), 7)));
        // The answer belongs to chain 3 and component 11, the ids activity() uses, so it would be
        // at risk if a refused save first cleared the content of number 1.
        AnsweredComponentData answer;
        answer.id = 11;
        answer.chainId = 3;
        answer.executionId = 1;
        answer.sExecutionId = QStringLiteral("a");
        answer.uuid = QStringLiteral("u");
        QVERIFY(m_executions.saveAnsweredComponents({answer}, QStringLiteral("INSERT OR REPLACE")));

        // Both writes below use number 1, one without a guid and one for the pair ("b", 8). Each
        // must fail with one warning and leave the rows of "a" as they were.
        MessageCatcher catcher;
        QVERIFY(!saveTask(1, QString(), 0));
        VaskReserveData other = activity(1, QStringLiteral("b"), 8);
        // A chain id of its own makes a wrongly written chain visible; with 3 it would look like
        // the stored one.
        other.chains.first().id = 99;
        QVERIFY(!m_executions.saveVaskReserveData(other));
        QCOMPARE(catcher.count(QtWarningMsg), 2);

        QCOMPARE(rowsOf(QStringLiteral("SELECT sExecutionId FROM taskdbitem WHERE executionId = 1")),
                 QVariantList{QStringLiteral("a")});
        QCOMPARE(rowsOf(QStringLiteral("SELECT id FROM chaindata")), QVariantList{3});
        QCOMPARE(rowCount(QStringLiteral("answeredcomponentdata")), 1);
        // Number 1 is held by "a", so a caller without a guid counts as another execution, and "a"
        // itself doesn't.
        QVERIFY(m_executions.isExecutionOfAnotherServerId(1, QString()));
        QVERIFY(!m_executions.isExecutionOfAnotherServerId(1, QStringLiteral("a")));
    }
};

TELVARION_TEST(ActivityContentTest)
#include "ActivityContentTest.moc"
