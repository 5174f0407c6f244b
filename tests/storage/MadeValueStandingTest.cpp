#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "TestRegistry.h"

#include "engine/answers/text/GeneratorUinAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"

#include <QMetaEnum>
#include <QSqlQuery>

using namespace DatabaseFixture;
using namespace ExecutionFixture;

namespace {

/** Where execution 5 stands when a field makes a value for it. */
enum class Before
{
    /** Everything written was accepted; nothing newer is known on the server. */
    Taken,
    /** Taken, and the lists found the server's copy newer: a Send joins it. */
    NewerJoinable,
    /** An answer written since the acceptance, and the lists found the server's copy newer over it. */
    NewerOverUnsent,
    /** Marked ready, and held for the inspector after a failure of the phone's own. */
    HeldForInspector,
    /** Left by an older release that could not tell what it had sent. */
    Untold,
};

struct Expected
{
    bool unsent;
    UnsentExecutions::Waiting waiting;
    NewerServerCopies::Standing::Kind newer;
};

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(UnsentExecutions::Waiting)
Q_DECLARE_METATYPE(NewerServerCopies::Standing::Kind)

/**
 * A value the phone makes by itself for a field that holds none goes with the task as unsent work wherever the
 * execution stands, but over a server copy a Send joins: there it is derived, and the copy's value goes over it.
 */
class MadeValueStandingTest : public QObject
{
    Q_OBJECT

    Facade m_facade;
    LocalStorage *m_storage = &m_facade.storage;

    void storeStanding(Before before)
    {
        QVERIFY(m_storage->saveReserveData(twoChains()));
        // What opening writes: the chain, the question, and a row for each field, the number's empty.
        QList<AnsweredComponentData> rows;
        for (const int componentId : {11, 12}) {
            AnsweredComponentData row;
            row.id = componentId;
            row.chainId = 1;
            row.questionId = 101;
            row.executionId = 5;
            row.isVisible = true;
            row.componentType = ComponentType(componentId == 12 ? ComponentType::Uin : ComponentType::InputString);
            rows << row;
        }
        QVERIFY(m_storage->saveAnsweredChain(
            {AnsweredChainData(1, 0, 1, 5, QStringLiteral("chain"), QString(), QString(), 0, QString())},
            {AnsweredQuestionData(101, 1, 0, 5, QString(), QString(), false, 1, QString())}, rows));
        QVERIFY(m_storage->saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                      QSharedPointer<StringAnswer>::create(QStringLiteral("sent"), ValidationItem())));
        if (before == Before::Untold) {
            // What the update wrote for an execution of an older release: its revision, untold.
            QSqlQuery untold;
            QVERIFY(untold.exec(QStringLiteral("INSERT INTO untoldrevision (executionId, revision) SELECT executionId, "
                                               "revision FROM executionrevision WHERE executionId = 5")));
            QVERIFY(untold.numRowsAffected() == 1);
            return;
        }
        QVERIFY(UnsentExecutions::recordAccepted(5, m_storage->executionRevision(5).value_or(0)));
        QVERIFY(!UnsentExecutions::holdsUnsent(5));
        switch (before) {
        case Before::Taken:
        case Before::Untold:
            break;
        case Before::NewerJoinable:
            QVERIFY(NewerServerCopies::recordListedNewer({5}));
            break;
        case Before::NewerOverUnsent:
            QVERIFY(m_storage->saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                          QSharedPointer<StringAnswer>::create(QStringLiteral("again"), ValidationItem())));
            QVERIFY(UnsentExecutions::holdForNewerCopy(5, 1765000000));
            break;
        case Before::HeldForInspector: {
            QVERIFY(m_storage->setExecutionReadyToSend(5, true));
            bool fresh = false;
            QVERIFY(UnsentExecutions::recordHeld(5, QStringLiteral("Прикрепите файл заново"),
                                                 QStringLiteral("FileMissing"), &fresh));
            QVERIFY(fresh);
            break;
        }
        }
    }

private slots:
    void init() { freshDatabase(); }

    void aMadeValueWaitsUnlessAJoinableCopyTakesItsPlace_data()
    {
        using W = UnsentExecutions::Waiting;
        using K = NewerServerCopies::Standing::Kind;
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("unsent");
        QTest::addColumn<W>("waiting");
        QTest::addColumn<K>("newer");
        QTest::newRow("taken") << Before::Taken << true << W::ForSend << K::None;
        QTest::newRow("taken, the server's copy newer and joinable") << Before::NewerJoinable << false << W::Nothing
                                                                     << K::Reloadable;
        QTest::newRow("the server's copy newer over unsent work") << Before::NewerOverUnsent << true << W::ForSend
                                                                  << K::Blocked;
        QTest::newRow("held for the inspector") << Before::HeldForInspector << true << W::ForInspector << K::None;
        QTest::newRow("left untold by an older release") << Before::Untold << true << W::ForSend << K::None;
    }

    void aMadeValueWaitsUnlessAJoinableCopyTakesItsPlace()
    {
        QFETCH(Before, before);
        QFETCH(bool, unsent);
        QFETCH(UnsentExecutions::Waiting, waiting);
        QFETCH(NewerServerCopies::Standing::Kind, newer);
        storeStanding(before);
        const QHash<int, QString> heldBefore = UnsentExecutions::heldExecutions();

        const ComponentIdItem key(12, 1, 0, 101, 5);
        QVERIFY(UnsentExecutions::writeMade(5, [&] {
            return m_storage->saveAnswer(key, QSharedPointer<GeneratorUinAnswer>::create(QStringLiteral("18810123"),
                                                                                         ValidationItem()));
        }));
        QCOMPARE(m_storage->getAnsweredComponent(5, 1, 0, 12).value(0).stringAnswer, QStringLiteral("18810123"));
        QCOMPARE(UnsentExecutions::holdsUnsent(5), unsent);
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, waiting);
        // A hold stands: the inspector mended nothing, and the queue tries nothing again.
        QCOMPARE(UnsentExecutions::heldExecutions(), heldBefore);
        const NewerServerCopies::Standing standing = NewerServerCopies::standingOf(5);
        QCOMPARE(standing.kind, newer);
        // Never one of the page's answers: the joined copy's value goes over it.
        QVERIFY(standing.pageAnswers.isEmpty());
        // Untold, the server's listing of the task as done no longer takes the made value for what was sent.
        if (before == Before::Untold) {
            QVERIFY(UnsentExecutions::recordListedDone({qMakePair(5, 0)}));
            QVERIFY(UnsentExecutions::holdsUnsent(5));
        }
    }

    void aRefusedWriteChangesNothing()
    {
        storeStanding(Before::HeldForInspector);
        const UnsentExecutions::Standing before = UnsentExecutions::standingOf(5);
        QVERIFY(!UnsentExecutions::writeMade(5, [] { return false; }));
        const UnsentExecutions::Standing after = UnsentExecutions::standingOf(5);
        QCOMPARE(after.revision, before.revision);
        QCOMPARE(after.held, true);
    }
};

TELVARION_TEST(MadeValueStandingTest)

#include "MadeValueStandingTest.moc"
