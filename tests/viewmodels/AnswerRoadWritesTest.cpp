#include "../storage/DatabaseFixture.h"
#include "ComponentFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <cstring>

namespace {

/** Counts the write transactions the program's connection commits while it lives. */
class CommitCounter
{
public:
    CommitCounter()
    {
        const QVariant handle = QSqlDatabase::database().driver()->handle();
        if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0)
            m_connection = *static_cast<sqlite3 *const *>(handle.constData());
        if (m_connection)
            sqlite3_commit_hook(m_connection, &CommitCounter::counted, this);
    }
    ~CommitCounter()
    {
        if (m_connection)
            sqlite3_commit_hook(m_connection, nullptr, nullptr);
    }
    CommitCounter(const CommitCounter &) = delete;
    CommitCounter &operator=(const CommitCounter &) = delete;

    bool isWatching() const { return m_connection != nullptr; }
    int count() const { return m_count; }

private:
    static int counted(void *self)
    {
        ++static_cast<CommitCounter *>(self)->m_count;
        return 0;
    }

    sqlite3 *m_connection = nullptr;
    int m_count = 0;
};

/** What storage holds of execution 5 beside its answers: chains, questions and the task's counters. */
QList<QList<QVariantList>> chainsAndCounters()
{
    QList<QList<QVariantList>> tables;
    for (const QString &select : {QStringLiteral("SELECT * FROM answeredchaindata ORDER BY rowid"),
                                  QStringLiteral("SELECT * FROM answeredquestiondata ORDER BY rowid"),
                                  QStringLiteral("SELECT * FROM TaskState ORDER BY rowid")}) {
        tables.append(DatabaseFixture::rows(select));
    }
    return tables;
}

} // namespace

/** What one saved answer writes to the device, and how often it makes the disk sync. */
class AnswerRoadWritesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void anAnswerThatChangesNothingElseIsOneCommit()
    {
        // The link to chain 2 stays closed: chain 1 is the only one opened, as in a long inspection.
        ReserveData reserve = ComponentFixture::numbers();
        reserve.chainToChains[0].conditionString = QStringLiteral(R"({"chain_comparisons":{"type":"value","value":false}})");
        ComponentFixture fixture;
        fixture.show(reserve);
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("first"));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("first"));
        const QList<QList<QVariantList>> before = chainsAndCounters();
        QVERIFY(!before.at(0).isEmpty());
        QVERIFY(!before.at(2).isEmpty());

        // B still waits for "yes", the counters stay: the answer is the only row to write.
        CommitCounter commits;
        QVERIFY(commits.isWatching());
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("second"));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("second"));
        QCOMPARE(commits.count(), 1);
        QCOMPARE(chainsAndCounters(), before);
        QVERIFY(fixture.messages.isEmpty());
    }

    void whatAnAnswerChangesIsStillWritten()
    {
        ComponentFixture fixture;
        fixture.show();
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("first"));
        QVERIFY(!fixture.shown(12));

        // "yes" shows B: its row changes, and so does what the rebuilt chains hold.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("yes"));
        QVERIFY(fixture.stored(12).isVisible);
        QVERIFY(fixture.shown(12));
        ComponentFixture::typeAndSave(fixture.shown(12), QStringLiteral("b"));
        QCOMPARE(fixture.stored(12).stringAnswer, QStringLiteral("b"));

        // The task's counters follow the answers even when someone else wrote the table in between.
        const QList<QList<QVariantList>> stored = chainsAndCounters();
        QSqlQuery clear;
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM TaskState")));
        ComponentFixture::typeAndSave(fixture.shown(12), QStringLiteral("b again"));
        QCOMPARE(chainsAndCounters().at(2), stored.at(2));
        QVERIFY(fixture.messages.isEmpty());
    }
};

TELVARION_TEST(AnswerRoadWritesTest)

#include "AnswerRoadWritesTest.moc"
