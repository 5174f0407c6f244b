/*
 * Checks both steps an execution header goes through: JSON is read into ServerVaskExecutionData,
 * and makeVaskExecutionData turns that into the stored ExecutionData. The first slots fix which
 * keys are read and what a value of the wrong type becomes. The last slot builds a header
 * directly, without JSON, so it tests the conversion alone.
 */
#include "TestRegistry.h"

#include "model/reply/vask/ServerVaskExecutionData.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// A broken literal would otherwise read as an empty object and look just like the defaults many
// rows expect, so qFatal ends the run instead.
QJsonObject parseObject(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        qFatal("Broken inline header: %s", text.constData());
    return document.object();
}
} // namespace

// The header of a vask execution reply and the stored header made from it.
class VaskExecutionHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    // The last line of the JSON sends keys the reader must pass over, so that ignoring them can be
    // told apart from their not being sent.
    void headerReadsEveryKey()
    {
        const ServerVaskExecutionData header = ServerVaskExecutionData::fromJson(parseObject(
            R"({"id": "exec-7f3a", "info": {"source": "epgu", "tries": [1, 2]}, "backup": true,)"
            R"( "status": "in_progress", "actor_id": "actor-12", "created_at": "2024-04-01T09:00:00Z",)"
            R"( "issue_task": {"id": 555, "created_at": "2024-03-30", "issue_type": {"id": 4, "name": "Уведомление",)"
            R"( "deadline": "P10D", "created_at": "2023-01-01", "fact_table_id": 77}},)"
            R"( "project_id": "proj-3", "completed_at": 1711962000, "rollbackable": true, "is_can_cancel": true,)"
            R"( "stage_id": 2, "issue_task_id": 555, "project": 9, "firstChainId": 40, "isStale": true})"));

        // JSON numbers inside the info map arrive as doubles, hence 1.0 and 2.0.
        const ServerVaskExecutionData expected(
            QStringLiteral("exec-7f3a"),
            QVariantMap{{"source", "epgu"}, {"tries", QVariantList{1.0, 2.0}}}, true, QStringLiteral("in_progress"),
            QStringLiteral("2024-04-01T09:00:00Z"), QStringLiteral("actor-12"),
            ServerIssueTaskData(555, QStringLiteral("2024-03-30"),
                                ServerIssueTypeData(4, QStringLiteral("Уведомление"), QStringLiteral("P10D"),
                                                    QStringLiteral("2023-01-01"), 77)),
            QStringLiteral("proj-3"), 1711962000, true, true, 2, 555);
        QCOMPARE(header, expected);
        // Of the inherited members only the two ids are read.
        QCOMPARE(header.id, 0);
        // These were sent as 40 and true, so 0 and false show that the reader skips them.
        QCOMPARE(header.firstChainId, 0);
        QVERIFY(!header.isStale);
    }

    // Text ids are taken from strings alone, so the number 900 gives an empty id. The stage id
    // needs a whole JSON number: "12" and 12.5 both give 0. The completion time is more lenient
    // and also accepts digits in a string. Q_INT64_C keeps the literal's type equal to the
    // column's, which Qt Test checks when a row is filled.
    void valuesOfAnotherTypeGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sId");
        QTest::addColumn<int>("stageId");
        QTest::addColumn<qint64>("completedAt");

        QTest::newRow("ids as numbers") << QByteArray(R"({"id": 900, "actor_id": 12, "project_id": 3})") << QString()
                                        << 0 << Q_INT64_C(0);
        QTest::newRow("stage id as text") << QByteArray(R"({"id": "e", "stage_id": "12"})") << "e" << 0 << Q_INT64_C(0);
        QTest::newRow("stage id as number") << QByteArray(R"({"stage_id": 12})") << QString() << 12 << Q_INT64_C(0);
        QTest::newRow("stage id fractional") << QByteArray(R"({"stage_id": 12.5})") << QString() << 0 << Q_INT64_C(0);
        QTest::newRow("completion as digits") << QByteArray(R"({"completed_at": "5000000000"})") << QString() << 0
                                              << Q_INT64_C(5000000000);
        QTest::newRow("completion as a word") << QByteArray(R"({"completed_at": "soon"})") << QString() << 0
                                              << Q_INT64_C(0);
    }

    void valuesOfAnotherTypeGiveDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, sId);
        QFETCH(int, stageId);
        QFETCH(qint64, completedAt);

        const ServerVaskExecutionData header = ServerVaskExecutionData::fromJson(parseObject(json));
        QCOMPARE(header.sId, sId);
        // The one row that sends an actor and a project sends them as numbers, so both texts are
        // empty in the whole table.
        QVERIFY(header.sActorId.isEmpty());
        QVERIFY(header.sProjectId.isEmpty());
        QCOMPARE(header.stageId, stageId);
        QCOMPARE(header.completedAt, completedAt);
        QVERIFY(!header.info.isValid());
    }

    // The optional records whether the key was there, not whether its value was usable: null and
    // 10 both give a present null string, and a missing key gives none.
    void issueTypeDeadlineIsAbsentOnlyWithoutItsKey()
    {
        QVERIFY(!ServerIssueTypeData::fromJson(QJsonObject()).deadline);
        QCOMPARE(ServerIssueTypeData::fromJson(parseObject(R"({"deadline": null})")).deadline,
                 boost::optional<QString>(QString()));
        QCOMPARE(ServerIssueTypeData::fromJson(parseObject(R"({"deadline": 10})")).deadline,
                 boost::optional<QString>(QString()));
        // An issue type that is not an object is treated as if it had not been sent.
        QCOMPARE(ServerIssueTaskData::fromJson(parseObject(R"({"issue_type": 5})")), ServerIssueTaskData());
    }

    // The header's own values move into the stored one, with the text ids in separate members from
    // the numeric ids, which stay 0.
    void storedHeaderKeepsServerIdsStatusDatesAndFlags()
    {
        ServerVaskExecutionData header(QStringLiteral("exec-7f3a"), QVariantMap{{"a", 1}}, true, QStringLiteral("done"),
                                       QStringLiteral("2024-04-01"), QStringLiteral("actor-12"),
                                       ServerIssueTaskData(555, QString(), ServerIssueTypeData()),
                                       QStringLiteral("proj-3"), 1711962000, true, true, 2, 555);
        // Whatever the inherited members hold, the stored header takes none of them but the two ids.
        header.firstChainId = 40;
        header.firstAnsweredChainId = 3;
        header.isStale = true;

        // The 40, the 3 and the stale flag set above do not appear here, and the info map has no
        // counterpart.
        const ExecutionData expected(0, 555, 2, 0, 0, 0, 0, false, false, QStringLiteral("exec-7f3a"), true,
                                     QStringLiteral("done"), QStringLiteral("2024-04-01"), QStringLiteral("actor-12"),
                                     QStringLiteral("proj-3"), 1711962000, true, true, 0, boost::none);
        QCOMPARE(makeVaskExecutionData(header), expected);
        // An empty header must convert to a default one, without picking up values on the way.
        QCOMPARE(makeVaskExecutionData(ServerVaskExecutionData()), ExecutionData());
    }
};

TELVARION_TEST(VaskExecutionHeaderTest)
#include "VaskExecutionHeaderTest.moc"
