/*
 * Checks how the DAO puts together the stored content of an activity: header, chains, updated
 * fields and variables. Each test first stores the same execution, 7 with platform id "g-1" and
 * standard entity 4, along with rows that belong to "g-2" under the same number 7. The loads must
 * then tell the two apart by platform id, and the asked entity decides whether the header is
 * found.
 */
#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "storage/dao/ExecutionDao.h"

using namespace DatabaseFixture;
using namespace ExecutionFixture;

class VaskContentLoadTest : public QObject
{
    Q_OBJECT

private:
    ExecutionDao m_dao;

    // Must run first in each test, as init leaves the database empty. The header is saved before
    // the chains, because a chain without a matching header is refused.
    void storeActivityExecution()
    {
        ExecutionData execution = header(7);
        execution.sId = QStringLiteral("g-1");
        execution.standardEntityId = 4;
        QVERIFY(m_dao.saveExecution(execution, true));
        ChainData first = chain(1, 7);
        first.sExecutionId = QStringLiteral("g-1");
        ChainData foreign = chain(2, 7);
        foreign.sExecutionId = QStringLiteral("g-2");
        // Each list is kept whole or not at all: the foreign chain, refused for want of its header, goes alone.
        QVERIFY(m_dao.saveChains({first}, true));
        QVERIFY(!m_dao.saveChains({foreign}, true));
        QVERIFY(
            m_dao.saveUpdatedFields(UpdatedFieldsData(QStringLiteral("31"), 10, 20, QStringLiteral("g-1"), 7), true));
        // Two variables belong to "g-1" and one to "g-2", all under number 7, so a read that
        // filtered by number alone would return three.
        QVERIFY(exec(QStringLiteral("INSERT INTO processvariablesdata VALUES (7, 'g-1', 'region', 'string'), "
                                    "(7, 'g-1', 'count', 'int'), (7, 'g-2', 'other', 'int')")));
    }

private slots:
    void init() { freshDatabase(); }

    void activityContentLoadsWithItsVariables()
    {
        storeActivityExecution();
        // Has to exist before the load, or the message would be logged before anything listens for
        // it.
        MessageCatcher catcher;
        const VaskReserveData loaded = m_dao.loadVaskReserveData(7, QStringLiteral("g-1"), 4);
        QVERIFY(catcher.contains(QStringLiteral("Loaded VaskReserveData with 1 chains")));

        QCOMPARE(loaded.chains.size(), 1);
        QCOMPARE(loaded.execution->sId, QStringLiteral("g-1"));
        QCOMPARE(loaded.executionId, 7);
        QCOMPARE(loaded.sExecutionId, QStringLiteral("g-1"));
        // With a header found, the entity asked for, 4, is not copied to the record and stays 0;
        // compare the load without a header below.
        QCOMPARE(loaded.standardEntityId, 0);
        // The document id is set but holds an empty string, which is not the same as unset.
        QCOMPARE(loaded.docId, boost::optional<QString>(QString()));
        QCOMPARE(loaded.updatedFields->actorId, QStringLiteral("31"));
        QVERIFY(loaded.processVariables);
        QCOMPARE(loaded.processVariables->size(), 2);
        QStringList variables;
        for (const ServerVariableData &variable : *loaded.processVariables)
            variables.append(variable.name + QLatin1Char(':') + variable.type);
        // Sorted so that the check does not depend on the order in which the rows are read.
        variables.sort();
        QCOMPARE(variables, (QStringList{QStringLiteral("count:int"), QStringLiteral("region:string")}));
        // No rows: unset, never an empty list.
        QVERIFY(!loaded.transferVariables);
    }

    // Asks for entity 5 while the header is stored with 4. The chains of "g-1" are then left out
    // too, and the record repeats the three ids asked for, entity included.
    void contentWithoutHeaderGivesAnEmptyRecordWithTheIds()
    {
        storeActivityExecution();
        const VaskReserveData loaded = m_dao.loadVaskReserveData(7, QStringLiteral("g-1"), 5);
        QVERIFY(!loaded.execution);
        QVERIFY(loaded.chains.isEmpty());
        QCOMPARE(loaded.executionId, 7);
        QCOMPARE(loaded.sExecutionId, QStringLiteral("g-1"));
        QCOMPARE(loaded.standardEntityId, 5);
    }

    void variablesAreReadOnlyFromTheirTwoTables()
    {
        storeActivityExecution();
        MessageCatcher catcher;
        // The table exists and holds this execution, but its name is not accepted: the result is
        // empty and one warning is logged.
        QVERIFY(m_dao.getVariables(7, QStringLiteral("g-1"), QStringLiteral("executiondata")).isEmpty());
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QCOMPARE(m_dao.getVariables(7, QStringLiteral("g-2"), QStringLiteral("processvariablesdata")).size(), 1);
    }
};

TELVARION_TEST(VaskContentLoadTest)
#include "VaskContentLoadTest.moc"
