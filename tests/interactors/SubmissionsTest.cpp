/*
 * Follows a notice submission from the server's reply into the local tables and on to an opened
 * execution with its chains. Creating a submission (POST) and opening it from its list (GET) both
 * store an execution row and a task row, found again by the submission's string id with standard
 * entity -1. Receiving the same submission twice must reuse those rows and the local id. The
 * status in the reply decides whether the task counts as sent, unless answers written on the
 * device are still waiting. A reply without an execution must leave both tables empty.
 */
#include "RequireWritten.h"
#include "TaskProgressFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "storage/database/AccountDataShelf.h"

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
    // An undefined value stands for a reply that lacks the key altogether, which is a different
    // case from a reply that names entity 0.
    if (standardEntityId.isUndefined())
        reply.remove(QStringLiteral("standard_entity_id"));
    else
        reply.insert(QStringLiteral("standard_entity_id"), standardEntityId);
    return QJsonDocument(reply).toJson();
}

/** The submission reply "exec-7f3a" with the server's status word given. */
QByteArray submissionWithStatus(const QString &status)
{
    QJsonObject reply = QJsonDocument::fromJson(noticeSubmissionReply()).object();
    // This is a copy of the nested object, so it has to be inserted back into the reply after the
    // change, or the new status would be lost.
    QJsonObject execution = reply.value(QStringLiteral("execution")).toObject();
    execution.insert(QStringLiteral("status"), status);
    reply.insert(QStringLiteral("execution"), execution);
    return QJsonDocument(reply).toJson();
}

} // namespace

class SubmissionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Opened from its list, a submission is among the sent ones only when the server says it was sent: a
    // draft goes on as a draft.
    void openedSubmissionKeepsTheServersStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("executed");
        QTest::newRow("sent") << QStringLiteral("completed") << true;
        // A submission the server refused after sending has still been sent, so it belongs with
        // the completed one.
        QTest::newRow("refused after sending") << QStringLiteral("error") << true;
        QTest::newRow("in process") << QStringLiteral("in_process") << false;
        QTest::newRow("in progress") << QStringLiteral("in_progress") << false;
        QTest::newRow("a draft") << QStringLiteral("draft") << false;
        // The status word must be recognised whatever its case, or this draft would land among the
        // sent ones.
        QTest::newRow("a draft in capitals") << QStringLiteral("Draft") << false;
    }

    void openedSubmissionKeepsTheServersStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, executed);
        TaskDetailsFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200, submissionWithStatus(status));
        QString executionId;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                     storing(&executionId, done), error);
        }));
        QCOMPARE(executionId, QStringLiteral("exec-7f3a"));
        const QVariantList types = DatabaseFixture::column(QStringLiteral("SELECT type FROM taskdbitem"));
        QCOMPARE(types.size(), 1);
        // Compares two flags: for the unsent rows any type other than "executed" will do. With
        // "error" both sides are true, with "draft" both are false.
        QCOMPARE(types.first().toString() == QLatin1String("executed"), executed);
        // The list must hold exactly one value, so this also proves that a single execution was
        // stored.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT sId FROM executiondata")),
                 QVariantList{executionId});
    }

    // Answered on the phone, left and opened again from its list: the inspector's answers are not among
    // the sent ones, even when the server lists the submission as sent meanwhile, and are still counted as
    // unsent. Opened only, nothing is counted.
    void aSubmissionAnsweredAndOpenedAgainGoesOnWhereItWasLeft_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("statusAgain");
        QTest::addColumn<bool>("answered");
        QTest::newRow("a draft answered") << QStringLiteral("in_process") << QStringLiteral("in_process") << true;
        QTest::newRow("a draft answered, sent elsewhere meanwhile")
            << QStringLiteral("in_process") << QStringLiteral("completed") << true;
        QTest::newRow("a draft opened only") << QStringLiteral("in_process") << QStringLiteral("in_process") << false;
        QTest::newRow("sent, opened only") << QStringLiteral("completed") << QStringLiteral("completed") << false;
    }

    void aSubmissionAnsweredAndOpenedAgainGoesOnWhereItWasLeft()
    {
        QFETCH(QString, status);
        QFETCH(QString, statusAgain);
        QFETCH(bool, answered);
        TaskProgressFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200, submissionWithStatus(status));
        // Repeats the same request; what it brings depends on the reply set on the server just
        // before the call.
        const auto open = [&fixture](QString *sId) {
            return settles([&](auto done, auto error) {
                fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                         storing(sId, done), error);
            });
        };
        QString sId;
        QVERIFY(open(&sId));
        const QList<TaskItem> selected = fixture.tasks->getTaskBySExecutionId(sId, -1);
        QCOMPARE(selected.size(), 1);
        // The task row carries the local number of the execution, which opening and saving need
        // beside the server's string id.
        const int executionId = selected.first().executionId;
        REQUIRE_WRITTEN(fixture.progress.openExecution(executionId, sId, -1));
        QVERIFY(!fixture.progress.answeredChainItems().isEmpty());
        // Opening alone must not count as unsent work, or an untouched submission would look like
        // unsaved answers.
        QCOMPARE(AccountDataShelf::unsentWork().executions, 0);
        const AnsweredExecutionData opened = fixture.storage()->getExecutionAnswers(executionId);
        QVERIFY(!opened.components.isEmpty());
        const AnsweredComponentData &first = opened.components.first();
        // The key must name the component by its chain, position and question as well as the local
        // execution, so it is taken from the opened data and not written by hand.
        const ComponentIdItem key(first.id, first.chainId, first.answeredPosition, first.questionId, executionId);
        if (answered)
            QVERIFY(fixture.storage()->saveAnswer(
                key, QSharedPointer<StringAnswer>::create(QStringLiteral("written on the phone"), ValidationItem())));

        QCOMPARE(AccountDataShelf::unsentWork().executions, answered ? 1 : 0);
        // The same submission now comes back with the second status, as if it had changed on the
        // server between the two openings.
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200, submissionWithStatus(statusAgain));
        QVERIFY(open(&sId));
        const QList<TaskItem> again = fixture.tasks->getTaskBySExecutionId(sId, -1);
        QCOMPARE(again.size(), 1);
        // Local answers outrank the server's status. Answered and then "completed" gives false, so
        // the task stays unsent; opened only and "completed" gives true.
        QCOMPARE(again.first().type == QLatin1String("executed"), !answered && statusAgain == QLatin1String("completed"));
        // Receiving the submission again must neither drop the pending answer from the count nor
        // count it twice.
        QCOMPARE(AccountDataShelf::unsentWork().executions, answered ? 1 : 0);
        // The count alone would not show an overwritten text, so the stored answer itself is read
        // back.
        if (answered)
            QCOMPARE(fixture.storage()->getAnsweredComponent(executionId, first.chainId, first.answeredPosition,
                                                             first.id)
                         .value(0)
                         .stringAnswer,
                     QStringLiteral("written on the phone"));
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
        // Only "executed" is ruled out, as a submission just created has not been sent; the exact
        // type is left open.
        QVERIFY(types.first().toString() != QStringLiteral("executed"));
    }

    void receivedSubmissionOpensWithItsChains_data()
    {
        QTest::addColumn<QJsonValue>("standardEntityId");
        QTest::newRow("reply names standard entity 15") << QJsonValue(15);
        // Zero is a valid id in a reply and must not break the lookup, nor be mixed up with the -1
        // used locally.
        QTest::newRow("reply names standard entity 0") << QJsonValue(0);
        QTest::newRow("reply names none") << QJsonValue(QJsonValue::Undefined);
    }

    void receivedSubmissionOpensWithItsChains()
    {
        QFETCH(QJsonValue, standardEntityId);
        TaskProgressFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), newSubmissionPath, 200,
                                  submissionWithStandardEntity(standardEntityId));
        // The GET reply names the same standard entity as the POST reply, so reopening is tested
        // with the very data that created the rows.
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200,
                                  submissionWithStandardEntity(standardEntityId));
        QString sId;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->createNewSubmission(QStringLiteral("N1"), QStringLiteral("F1"), storing(&sId, done),
                                                    error);
        }));
        // Looked up with -1 even when the reply names entity 15: the stored execution must be
        // found by the key the notice pages use, not by the server's entity.
        const int executionId = fixture.storage()->localExecutionId(sId, -1);

        // Opened again later: the same local execution and task row take the new content.
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                     [done](const QString &) { done(); }, error);
        }));
        // A changed local number would cut off whatever was already saved under the first one.
        QCOMPARE(fixture.storage()->localExecutionId(sId, -1), executionId);
        // One value in each table shows that the second reply updated the rows and did not add a
        // pair beside them.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT id FROM executiondata")), QVariantList{executionId});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM taskdbitem")),
                 QVariantList{executionId});

        // The notice pages select the task by its string id alone and open it with standard entity -1.
        const QList<TaskItem> selected = fixture.tasks->getTaskBySExecutionId(sId, -1);
        QCOMPARE(selected.size(), 1);
        // The reply's submission is still in progress: it opens as a draft.
        QVERIFY(selected.first().type != QLatin1String("executed"));
        REQUIRE_WRITTEN(fixture.progress.openExecution(selected.first().executionId, sId, -1));
        VaskReserveData opened;
        // Reads the data of the execution opened just above, so it has to come after
        // openExecution.
        QVERIFY(fixture.progress.vaskReserveData(opened));
        QCOMPARE(opened.executionId, executionId);
        QCOMPARE(opened.sExecutionId, sId);
        QCOMPARE(opened.name, QStringLiteral("Уведомление о начале деятельности"));
        // The whole table can be counted because only one execution is stored; every chain in it
        // must belong to the opened submission.
        QCOMPARE(opened.chains.size(), DatabaseFixture::rowCount(QStringLiteral("chaindata")));
        // Without this the comparison above would also pass with no chains at all, as 0 equals 0.
        QVERIFY(!opened.chains.isEmpty());
        QVERIFY(!fixture.progress.answeredChainItems().isEmpty());
    }

    void replyWithoutExecutionStoresNothing()
    {
        TaskDetailsFixture fixture;
        // The HTTP status is 200, so the failure has to be found in the content of the reply.
        fixture.server().setReply(QStringLiteral("GET"), submissionPath, 200, noticeSubmissionReply(false));
        QString message;
        // Both outcomes settle; the message checked next shows that it was the error callback that
        // ran.
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor->getSubmissionAnswers(QStringLiteral("N1"), QStringLiteral("S1"),
                                                     [done](const QString &) { done(); }, error);
        }, &message));
        QVERIFY(!message.isEmpty());
        // Neither table may keep a row, since a task without its execution would appear in a list
        // but could not be opened.
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("taskdbitem")), 0);
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("executiondata")), 0);
    }
};

TELVARION_TEST(SubmissionsTest)

#include "SubmissionsTest.moc"
