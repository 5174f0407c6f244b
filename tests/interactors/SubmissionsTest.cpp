#include "RequireWritten.h"
#include "TaskProgressFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString submissionPath = QStringLiteral("/api/v3/notices/N1/submissions/S1");
const QString newSubmissionPath = QStringLiteral("/api/v3/notices/N1/submissions");

/** The submission reply "exec-7f3a" with the given standard entity id, or without the key for an undefined value. */
QByteArray submissionWithStandardEntity(const QJsonValue &standardEntityId)
{
    QJsonObject reply = QJsonDocument::fromJson(noticeSubmissionReply()).object();
    if (standardEntityId.isUndefined())
        reply.remove(QStringLiteral("standard_entity_id"));
    else
        reply.insert(QStringLiteral("standard_entity_id"), standardEntityId);
    return QJsonDocument(reply).toJson();
}

} // namespace

class SubmissionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void openedSubmissionIsStoredAsExecuted()
    {
        TaskDetailsFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200, noticeSubmissionReply(true));
        QString executionId;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                     storing(&executionId, done), error);
        }));
        QCOMPARE(executionId, QStringLiteral("exec-7f3a"));
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT type FROM taskdbitem")),
                 QVariantList{QStringLiteral("executed")});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT sId FROM executiondata")),
                 QVariantList{executionId});
    }

    void newSubmissionKeepsItsListType()
    {
        TaskDetailsFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), newSubmissionPath, 200, noticeSubmissionReply(true));
        QString executionId;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->createNewSubmission(QStringLiteral("N1"), QStringLiteral("F1"),
                                                    storing(&executionId, done), error);
        }));
        const QVariantList types = DatabaseFixture::column(QStringLiteral("SELECT type FROM taskdbitem"));
        QCOMPARE(types.size(), 1);
        QVERIFY(types.first().toString() != QStringLiteral("executed"));
    }

    void receivedSubmissionOpensWithItsChains_data()
    {
        QTest::addColumn<QJsonValue>("standardEntityId");
        QTest::newRow("reply names standard entity 15") << QJsonValue(15);
        QTest::newRow("reply names standard entity 0") << QJsonValue(0);
        QTest::newRow("reply names none") << QJsonValue(QJsonValue::Undefined);
    }

    void receivedSubmissionOpensWithItsChains()
    {
        QFETCH(QJsonValue, standardEntityId);
        TaskProgressFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), newSubmissionPath, 200,
                                  submissionWithStandardEntity(standardEntityId));
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200,
                                  submissionWithStandardEntity(standardEntityId));
        QString sId;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->createNewSubmission(QStringLiteral("N1"), QStringLiteral("F1"), storing(&sId, done),
                                                    error);
        }));
        const int executionId = fixture.storage()->localExecutionId(sId, -1);

        // Opened again later: the same local execution and task row take the new content.
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                     [done](const QString &) { done(); }, error);
        }));
        QCOMPARE(fixture.storage()->localExecutionId(sId, -1), executionId);
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT id FROM executiondata")), QVariantList{executionId});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM taskdbitem")),
                 QVariantList{executionId});

        // The notice pages select the task by its string id alone and open it with standard entity -1.
        const QList<TaskItem> selected = fixture.tasks->getTaskBySExecutionId(sId, -1);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().type, QStringLiteral("executed"));
        REQUIRE_WRITTEN(fixture.progress.openExecution(selected.first().executionId, sId, -1));
        VaskReserveData opened;
        QVERIFY(fixture.progress.vaskReserveData(opened));
        QCOMPARE(opened.executionId, executionId);
        QCOMPARE(opened.sExecutionId, sId);
        QCOMPARE(opened.name, QStringLiteral("Уведомление о начале деятельности"));
        QCOMPARE(opened.chains.size(), DatabaseFixture::rowCount(QStringLiteral("chaindata")));
        QVERIFY(!opened.chains.isEmpty());
        QVERIFY(!fixture.progress.answeredChainItems().isEmpty());
    }

    void replyWithoutExecutionStoresNothing()
    {
        TaskDetailsFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200, noticeSubmissionReply(false));
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                     [done](const QString &) { done(); }, error);
        }, &message));
        QVERIFY(!message.isEmpty());
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("taskdbitem")), 0);
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("executiondata")), 0);
    }
};

TELVARION_TEST(SubmissionsTest)

#include "SubmissionsTest.moc"
