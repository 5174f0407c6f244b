/*
 * Exercises the storage facade against a database with real tables: a whole reserve record is
 * saved, loaded, overwritten and refused part way, then the ready mark, the activity record and
 * the state rows follow. The record from twoChains() belongs to execution 5, and the expected
 * counts of 2 chains, 3 components and 2 states rest on it. Several tests look both through the
 * getters and at the table row counts, which tells a value that was not written from one that is
 * not read back.
 */
#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "storage/dao/StateDao.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QDateTime>

using namespace DatabaseFixture;
using namespace ExecutionFixture;

class LocalStorageContentTest : public QObject
{
    Q_OBJECT

private:
    // Must stay ahead of the pointers below: they are initialised from its members, and C++
    // initialises members in declaration order. The facade owns the objects and the pointers only
    // refer to them.
    Facade m_facade;
    DatabaseManager *m_database = &m_facade.database;
    StateDataRepository *m_states = &m_facade.states;
    LocalStorage *m_storage = &m_facade.storage;

private slots:
    // Qt Test calls this before each test function and again before each data row, so the row
    // counts below do not add up across tests.
    void init() { freshDatabase(); }

    void contentSavesAndLoadsBack()
    {
        const ReserveData saved = twoChains();
        MessageCatcher catcher;
        QVERIFY(m_storage->saveReserveData(saved));
        QVERIFY(catcher.contains(QStringLiteral("Saving ReserveData to DB with 2 chains")));
        QCOMPARE(catcher.count(QtWarningMsg), 0);

        const ReserveData loaded = m_storage->loadReserveData(5);
        QVERIFY(catcher.contains(QStringLiteral("Loaded ReserveData with 2 chains")));
        QCOMPARE(loaded.execution->id, 5);
        QCOMPARE(loaded.chains, saved.chains);
        QCOMPARE(loaded.questions, saved.questions);
        QCOMPARE(loaded.components, saved.components);
        // Stages and states are written but not read back with the content.
        QVERIFY(loaded.stages.isEmpty());
        QVERIFY(loaded.states.isEmpty());
        // Three ids are asked for while the record has two state rows, so an id without a row is
        // left out and does not spoil the result.
        QCOMPARE(m_storage->getStateData(101, 1, {1, 2, 3}), saved.states);
        QCOMPARE(rowCount(QStringLiteral("stagedata")), 1);

        // Saved again with a changed chain: one row per key, the new values win.
        ReserveData again = twoChains();
        again.chains[0].name = QStringLiteral("renamed");
        again.states[0].text = QStringLiteral("finished");
        QVERIFY(m_storage->saveReserveData(again));
        // The counts are those of a single save. Rows added instead of replaced would give 4
        // chains, 6 components and 4 states.
        QCOMPARE(rowCount(QStringLiteral("chaindata")), 2);
        QCOMPARE(rowCount(QStringLiteral("componentdata")), 3);
        QCOMPARE(rowCount(QStringLiteral("StateData")), 2);
        QCOMPARE(m_storage->loadReserveData(5).chains.first().name, QStringLiteral("renamed"));
        QCOMPARE(m_storage->getStateData(101, 1, {1}).value(0).text, QStringLiteral("finished"));
    }

    // The content is one save: when a table refuses its rows (here the last one written), every
    // table stays as it was before, and the caller hears of it.
    void aRefusedTableKeepsNothingOfTheSave_data()
    {
        // The later the refusing table comes in the save, the more rows already written have to be
        // undone, so the StateData row asks the most of the rollback.
        QTest::addColumn<QString>("refusingTable");
        QTest::newRow("first table") << QStringLiteral("stagedata");
        QTest::newRow("components") << QStringLiteral("componentdata");
        QTest::newRow("last table") << QStringLiteral("StateData");
    }

    void aRefusedTableKeepsNothingOfTheSave()
    {
        QFETCH(QString, refusingTable);
        const ReserveData first = twoChains();
        QVERIFY(m_storage->saveReserveData(first));
        // Created after the first save, which it would otherwise refuse as well. In SQLite
        // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open, so
        // taking back the rows of earlier tables is up to the save itself.
        QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(refusingTable)));

        ReserveData changed = twoChains();
        changed.chains[0].name = QStringLiteral("renamed");
        // A fourth component makes a partial save visible: had its row stayed, the count below
        // would be 4 instead of 3.
        changed.components.append(component(19, ComponentType::InputString, 1, 101, 9));
        changed.states[0].text = QStringLiteral("finished");
        MessageCatcher catcher;
        QVERIFY(!m_storage->saveReserveData(changed));
        QVERIFY(catcher.contains(QStringLiteral("nothing of it was kept")));
        QCOMPARE(m_storage->loadReserveData(5).chains.first().name, first.chains.first().name);
        QCOMPARE(rowCount(QStringLiteral("componentdata")), 3);
        QCOMPARE(m_storage->getStateData(101, 1, {1}).value(0).text, first.states.first().text);

        QVERIFY(exec(QStringLiteral("DROP TRIGGER refuse")));
        // The same record now goes through, so the refusal came from the trigger and not from the
        // data, and a failed save does not block the next one.
        QVERIFY(m_storage->saveReserveData(changed));
        QCOMPARE(m_storage->loadReserveData(5).chains.first().name, QStringLiteral("renamed"));
        QCOMPARE(rowCount(QStringLiteral("componentdata")), 4);
    }

    void contentWithoutHeaderWritesNothing()
    {
        ReserveData reserve = twoChains();
        // The execution is the header of the record. Without it the save returns false after
        // exactly one warning, and the four tables counted below stay empty.
        reserve.execution = boost::none;
        MessageCatcher catcher;
        QVERIFY(!m_storage->saveReserveData(reserve));
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        for (const QString &table : {QStringLiteral("stagedata"), QStringLiteral("chaindata"),
                                     QStringLiteral("componentdata"), QStringLiteral("StateData")})
            QCOMPARE(rowCount(table), 0);
        // Nothing stored: the load gives an empty record without header.
        const ReserveData loaded = m_storage->loadReserveData(5);
        QVERIFY(!loaded.execution);
        QVERIFY(loaded.chains.isEmpty());
    }

    void readyToSendIsStampedEitherWay()
    {
        QVERIFY(m_storage->saveReserveData(twoChains()));
        // Whole seconds, rounded down, so a stamp made later within the same second still passes
        // the >= check. It is read before both calls and is a lower bound for either stamp.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000;
        QVERIFY(m_storage->setExecutionReadyToSend(5, true));
        QCOMPARE(m_storage->getExecutionsReadyToSend().size(), 1);

        QVERIFY(m_storage->setExecutionReadyToSend(5, false));
        const ExecutionData stored = m_storage->getExecutions(5).value(0);
        QVERIFY(!stored.isReadyToSend);
        // Taking the mark away clears the flag but leaves a time in place, so a set time alone
        // does not mean that the execution is ready.
        QVERIFY(stored.isReadyToSendAt);
        QVERIFY(*stored.isReadyToSendAt >= before);
        QVERIFY(m_storage->getExecutionsReadyToSend().isEmpty());

        // An execution without header is left alone.
        QVERIFY(!m_storage->setExecutionReadyToSend(6, true));
        QVERIFY(m_storage->getExecutions(6).isEmpty());
    }

    void activityContentTakesTheFieldsOfItsTask()
    {
        ExecutionData execution = header(7);
        execution.sId = QStringLiteral("g-1");
        execution.standardEntityId = 4;
        QVERIFY(m_database->executionDao()->saveExecution(execution, true));

        // Without a task row the record keeps what the load gave.
        VaskReserveData loaded = m_storage->getVaskReserveData(7, QStringLiteral("g-1"), 4);
        QCOMPARE(loaded.executionId, 7);
        // The header was stored with entity 4 and the lookup asks for 4, yet the record shows 0:
        // without a task row neither value is copied into it.
        QCOMPARE(loaded.standardEntityId, 0);
        QVERIFY(loaded.name.isEmpty());

        TaskDbItem task;
        // Deliberately not 7. The lookup passes 7, "g-1" and 4, so this row can only be found by
        // the string id and the entity, and the 70 in the result shows that the task's id replaces
        // the loaded one.
        task.executionId = 70;
        task.sExecutionId = QStringLiteral("g-1");
        task.standardEntityId = 4;
        task.name = QStringLiteral("Notice");
        task.type = QStringLiteral("vask");
        task.required = true;
        task.canPerform = true;
        task.docId = QStringLiteral("doc-3");
        QVERIFY(m_database->taskDao()->insertTaskRows({task}, true));

        loaded = m_storage->getVaskReserveData(7, QStringLiteral("g-1"), 4);
        QCOMPARE(loaded.executionId, 70);
        QCOMPARE(loaded.standardEntityId, 4);
        QCOMPARE(loaded.name, QStringLiteral("Notice"));
        QCOMPARE(loaded.type, QStringLiteral("vask"));
        QVERIFY(loaded.required);
        QVERIFY(loaded.canPerform);
        QCOMPARE(loaded.docId, boost::optional<QString>(QStringLiteral("doc-3")));
        QVERIFY(loaded.execution);
    }

    void statesKeepTheLastOfOneKey()
    {
        StateDao dao;
        // The first two entries share id 1, owner 7 and stage 1, so with replace on the later one
        // wins. The third has stage 2 and must not show up when stage 1 is read.
        QVERIFY(dao.saveStateData({StateData(1, 7, 1, QStringLiteral("first"), QStringLiteral("#000")),
                                   StateData(1, 7, 1, QStringLiteral("second"), QStringLiteral("#111")),
                                   StateData(2, 7, 2, QStringLiteral("other stage"), QString())},
                                  true));
        QCOMPARE(dao.getStateData(7, 1, {1, 2}),
                 (QList<StateData>{StateData(1, 7, 1, QStringLiteral("second"), QStringLiteral("#111"))}));
        // An empty id list means no rows, not all rows.
        QVERIFY(dao.getStateData(7, 1, {}).isEmpty());

        // Without replace the duplicate refuses the whole list, after a warning.
        MessageCatcher catcher;
        // Id 3 is new and would fit by itself, but id 1 collides with the stored row. Reading both
        // ids afterwards gives only the old row, so the entry ahead of the duplicate is not kept
        // either.
        QVERIFY(!dao.saveStateData({StateData(3, 7, 1, QString(), QString()), StateData(1, 7, 1, QString(), QString())},
                                   false));
        QVERIFY(catcher.contains(QStringLiteral("Inserting items")));
        QCOMPARE(dao.getStateData(7, 1, {1, 3}),
                 (QList<StateData>{StateData(1, 7, 1, QStringLiteral("second"), QStringLiteral("#111"))}));
    }
};

TELVARION_TEST(LocalStorageContentTest)
#include "LocalStorageContentTest.moc"
