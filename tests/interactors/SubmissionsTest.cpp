#include "TaskDetailsFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

const QString submissionPath = QStringLiteral("/api/v3/notices/N1/submissions/S1");
const QString newSubmissionPath = QStringLiteral("/api/v3/notices/N1/submissions");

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
