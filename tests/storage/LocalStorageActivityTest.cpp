/*
 * Stores activity executions, meaning content and tasks known by a string id besides their number,
 * and reads them back to pin down how the storage facade numbers, finds and protects them. Small
 * builders make records whose parts agree on both ids; a test saves them through the facade, then
 * checks the result with the facade's getters or with plain SQL on the tables. The facade lives as
 * long as the test object while the database is made anew before each test, so no test may count
 * on rows left by another.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TaskFixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace DatabaseFixture;

namespace {

/** One activity execution with a header from a reply (standard entity id 0), one chain and one state. */
VaskReserveData activity(int executionId, const QString &sExecutionId, int standardEntityId)
{
    // Number and string id are repeated in the record, header, chain, updated fields and prefilled
    // component, since the parts go to separate tables and are found again by these ids. The state
    // carries the number alone. The standard entity id is set on the record only, so the header
    // keeps the 0 it came with and a test can see which of the two the storage goes by.
    VaskReserveData reserve;
    reserve.executionId = executionId;
    reserve.sExecutionId = sExecutionId;
    reserve.standardEntityId = standardEntityId;
    ExecutionData header = ExecutionFixture::header(executionId);
    header.sId = sExecutionId;
    reserve.execution = header;
    ChainData chain = ExecutionFixture::chain(3, executionId);
    chain.sExecutionId = sExecutionId;
    reserve.chains = {chain};
    reserve.updatedFields = UpdatedFieldsData(QStringLiteral("31"), 10, 20, sExecutionId, executionId);
    reserve.prefilledComponents = {PrefilledComponentData(11, QStringLiteral("prefilled"), sExecutionId, executionId)};
    reserve.states = {StateData(executionId, 101, 1, QStringLiteral("state"), QStringLiteral("#FFFFFF"))};
    return reserve;
}

ServerVaskReserveData reply(const QString &guid)
{
    // Going through JSON text and the parser gives the tests a record in the shape a server reply
    // produces. Only the guid differs between replies, and it is what later shows up as
    // sExecutionId in the task rows.
    const QString json = QStringLiteral(R"({"name": "Step", "guid": "%1", "type": "document", "standard_entity_id": 5})")
                             .arg(guid);
    return ServerVaskReserveData::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

ServerEventTaskData activityTask(const QString &id)
{
    // The second argument follows from the id, so "t1" gives "k-t1" and two tasks made here do not
    // share it.
    return ServerEventTaskData(id, QStringLiteral("k-") + id, 100, boost::none, QStringLiteral("e1"), boost::none,
                               boost::none, QStringLiteral("Step"), QStringLiteral("form"), boost::none, false, false,
                               false);
}

} // namespace

class LocalStorageActivityTest : public QObject
{
    Q_OBJECT

private:
    ExecutionFixture::Facade m_facade;
    // A reference into m_facade, so m_facade has to stay declared above it: members are
    // initialised in the order of their declaration.
    LocalStorage &m_storage = m_facade.storage;

    // QVERIFY returns from the function it stands in. A failed save therefore marks the test as
    // failed but leaves only this helper, and the calling test runs on.
    void saveActivityTask(int executionId, const QString &sExecutionId, int standardEntityId)
    {
        TaskItem task = taskWithChildren(executionId, QStringLiteral("my"));
        task.sExecutionId = sExecutionId;
        task.standardEntityId = standardEntityId;
        QVERIFY(m_storage.saveTask(task));
    }

private slots:
    // Qt Test calls init() before each test function and before each data row, so local numbering
    // starts over every time.
    void init() { freshDatabase(); }

    void localIdsComeFromHeadersTasksOrTheNextFreeNumber()
    {
        // Asking reserves nothing. While no header or task holds "a", the next free number, -2, is
        // given again on each call; it moves on only once a stored row has taken it.
        QCOMPARE(m_storage.localExecutionId(QStringLiteral("a"), 7), -2);
        QCOMPARE(m_storage.localExecutionId(QStringLiteral("a"), 7), -2);
        // Content the server numbered leaves the local numbers where they are.
        QVERIFY(m_storage.saveReserveData(ExecutionFixture::twoChains(1)));
        QCOMPARE(m_storage.localExecutionId(QStringLiteral("a"), 7), -2);

        // Saved with number 0, the task is given a local number by the save itself. It takes -2,
        // which was free until now, so "t" is found at -2 and "a", still without a row, is now
        // offered -3.
        saveActivityTask(0, QStringLiteral("t"), 3);
        const int taskNumber = m_storage.localExecutionId(QStringLiteral("t"), 3);
        QCOMPARE(taskNumber, -2);
        QCOMPARE(m_storage.localExecutionId(QStringLiteral("a"), 7), -3);

        // A stored header settles the number: "g" was saved under 9, so 9 comes back and no local
        // number is drawn.
        QVERIFY(m_storage.saveVaskReserveDataList({activity(9, QStringLiteral("g"), 4)}));
        QCOMPARE(m_storage.localExecutionId(QStringLiteral("g"), 4), 9);
    }

    void ordinaryRowsDoNotJoinAnActivitysNumber()
    {
        // Number 1 now belongs to activity "a" in the task, content and answer tables. The
        // ordinary task and content below come with the same number but no string id, and both
        // have to be refused whole.
        saveActivityTask(1, QStringLiteral("a"), 7);
        QVERIFY(m_storage.saveVaskReserveDataList({activity(1, QStringLiteral("a"), 7)}));
        AnsweredComponentData answer;
        answer.id = 11;
        answer.chainId = 3;
        answer.executionId = 1;
        answer.sExecutionId = QStringLiteral("a");
        answer.uuid = QStringLiteral("u");
        QVERIFY(m_storage.saveAnsweredComponents({answer}));

        MessageCatcher catcher;
        QVERIFY(!m_storage.saveTask(taskWithChildren(1, QStringLiteral("my"))));
        QVERIFY(!m_storage.saveReserveData(ExecutionFixture::twoChains(1)));
        // One warning for the refused task and one for the refused content.
        QCOMPARE(catcher.count(QtWarningMsg), 2);

        // Refusal must leave the activity's rows as they were: the task is still that of "a", the
        // chain table holds only chain 3 from activity(), and the answer saved beforehand has not
        // been swept away by a replacement of execution 1.
        QCOMPARE(column(QStringLiteral("SELECT sExecutionId FROM taskdbitem WHERE executionId = 1")),
                 QVariantList{QStringLiteral("a")});
        QCOMPARE(column(QStringLiteral("SELECT id FROM chaindata")), QVariantList{3});
        QCOMPARE(column(QStringLiteral("SELECT sId FROM executiondata")), QVariantList{QStringLiteral("a")});
        QCOMPARE(rowCount(QStringLiteral("answeredcomponentdata")), 1);
    }

    void contentLoadsByItsStandardEntityId_data()
    {
        QTest::addColumn<int>("standardEntityId");
        QTest::newRow("event step") << 12;
        // A negative id has to work as a key just like a positive one, and must not be taken for a
        // missing id.
        QTest::newRow("notice submission") << -1;
    }

    void contentLoadsByItsStandardEntityId()
    {
        QFETCH(int, standardEntityId);
        VaskReserveData reserve = activity(4, QStringLiteral("a-1"), standardEntityId);
        // The list is present but empty, which differs from boost::none before the save. It writes
        // no rows, so after loading the difference is gone and the field reads back as none.
        reserve.processVariables = QList<ServerVariableData>();
        reserve.transferVariables = QList<ServerVariableData>{
            ServerVariableData(QStringLiteral("region"), QStringLiteral("string"), {})};
        QVERIFY(m_storage.saveVaskReserveDataList({reserve}));
        // The table is looked up first so that the count of 0 below speaks of a table that exists
        // and is empty.
        QVERIFY(tableNames().contains(QStringLiteral("processvariablesdata")));
        QCOMPARE(rowCount(QStringLiteral("processvariablesdata")), 0);

        const VaskReserveData loaded = m_storage.getVaskReserveData(4, QStringLiteral("a-1"), standardEntityId);
        QVERIFY(loaded.execution);
        QCOMPARE(loaded.executionId, 4);
        QCOMPARE(loaded.chains.size(), 1);
        QCOMPARE(loaded.prefilledComponents.size(), 1);
        QVERIFY(!loaded.processVariables);
        QCOMPARE(loaded.transferVariables->size(), 1);
        // States are filed by execution number without the string id, so the number 4 is enough to
        // find this one.
        QCOMPARE(m_storage.getStateData(101, 1, {4}).size(), 1);
    }

    void contentStoredUnderStandardEntityZeroStillLoads()
    {
        // A header written before it took the record's standard entity id.
        QVERIFY(m_storage.saveVaskReserveDataList({activity(4, QStringLiteral("a-1"), 0)}));
        // Asked for with 12, the content stored under 0 is still found. The string id gets no such
        // leeway: "a-2" with the same number 4 yields no execution.
        const VaskReserveData loaded = m_storage.getVaskReserveData(4, QStringLiteral("a-1"), 12);
        QVERIFY(loaded.execution);
        QCOMPARE(loaded.chains.size(), 1);
        QVERIFY(!m_storage.getVaskReserveData(4, QStringLiteral("a-2"), 12).execution);
    }

    void recordWithoutUpdatedFieldsIsSavedAfterAWarning()
    {
        VaskReserveData reserve = activity(4, QStringLiteral("a-1"), 12);
        reserve.updatedFields = boost::none;
        MessageCatcher catcher;
        QVERIFY(m_storage.saveVaskReserveDataList({reserve}));
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        const VaskReserveData loaded = m_storage.getVaskReserveData(4, QStringLiteral("a-1"), 12);
        // The warning concerns the missing part alone; the other parts are stored, and the gap
        // reads back as none instead of a default value.
        QCOMPARE(loaded.prefilledComponents.size(), 1);
        QVERIFY(!loaded.updatedFields);
    }

    void eventContentSavesEveryList()
    {
        VaskEventTasksData event;
        event.documents = {activity(1, QStringLiteral("d"), 10)};
        event.entities = {activity(2, QStringLiteral("e"), 20)};
        event.xsdTabs = {activity(3, QStringLiteral("x"), 30)};
        // Two check lists show that a list is saved to its end: 1 + 1 + 1 + 2 gives the five
        // headers and five states counted below, and the last getter reads the second check list
        // itself.
        event.checkLists = {activity(4, QStringLiteral("c"), 40), activity(5, QStringLiteral("c2"), 41)};
        QVERIFY(m_storage.saveVaskEventTasksContent(event));
        QCOMPARE(rowCount(QStringLiteral("executiondata")), 5);
        QCOMPARE(rowCount(QStringLiteral("StateData")), 5);
        QCOMPARE(m_storage.getVaskReserveData(5, QStringLiteral("c2"), 41).chains.size(), 1);
    }

    void eventStepsBecomeTaskRows()
    {
        ServerActivityEventsData steps(
            ServerSubserviceProcessData(QStringLiteral("s"), QStringLiteral("g"), QStringLiteral("p"),
                                        QStringLiteral("ap"), {}, {activityTask(QStringLiteral("t1"))}),
            ServerEventData());
        // The row of "t1" has to be there before the event is saved, because the event only names
        // its active task by id and passes its autocomplete flag on to that row.
        QVERIFY(m_facade.database.taskDao()->saveActivityEvents(3, QStringLiteral("ap"), steps));

        ServerVaskEventTasksData event;
        event.activeTaskId = QStringLiteral("t1");
        event.autocomplete = true;
        event.documents = {reply(QStringLiteral("d"))};
        event.entities = {reply(QStringLiteral("e"))};
        event.xsdTabs = {reply(QStringLiteral("x"))};
        event.checkLists = {reply(QStringLiteral("c"))};
        QVERIFY(m_storage.saveEventTaskRows(event));

        QVERIFY(m_storage.getActivityTask(QStringLiteral("t1")).value(QStringLiteral("ap")).autocomplete);
        // Local numbers count down: the first step holds the highest.
        QCOMPARE(column(QStringLiteral("SELECT sExecutionId FROM taskdbitem ORDER BY executionId DESC")),
                 (QVariantList{QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("x"), QStringLiteral("c")}));

        // "c" already has a row from the event and must not get a second one. Only "k1" and "k2"
        // are new, so the four rows become six.
        ServerControlCheckListsObject first;
        first.checkLists = {reply(QStringLiteral("c")), reply(QStringLiteral("k1"))};
        ServerControlCheckListsObject second;
        second.checkLists = {reply(QStringLiteral("k2"))};
        QVERIFY(m_storage.saveActivityTaskRows({first, second}));
        QCOMPARE(rowCount(QStringLiteral("taskdbitem")), 6);
    }
};

TELVARION_TEST(LocalStorageActivityTest)
#include "LocalStorageActivityTest.moc"
