/*
 * Checks two kinds of server call made through the task progress sender: sending a task's answers,
 * as backups or for a paper template, and changing the plan of a meeting. Answers go out only
 * while their own execution is loaded; a call for another one fails at once without a request. A
 * meeting change is stored in the database before its success callback runs, and a refused one
 * leaves the stored row alone. TaskProgressFixture supplies the server, the database and the
 * sender, and the tests read both the recorded requests and the raw table.
 */
#include "AnswersBodyJson.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TaskProgressFixture.h"
#include "TestRegistry.h"

#include "model/tasks/VksMeetingRequest.h"

#include <QJsonDocument>
#include <QTest>

namespace {

const QString backupsPath = QStringLiteral("/api/v1/executions/5/backups");
const QString templatePath = QStringLiteral("/api/v1/executions/5/paper_templates/3");
const QString meetingPath = QStringLiteral("/api/v1/executions/5/meeting_plan");

/** Sends the backups or generates paper template 3 for the execution; gives the number of callbacks. */
void sendAnswersAs(const QString &kind, TaskProgressInteractor &interactor, int executionId, int &successes,
                   QStringList &errors)
{
    const auto failed = [&errors](const QString &message) { errors.append(message); };
    // Any kind other than "backups" takes the template branch, so a mistyped row name would send a
    // template.
    if (kind == QLatin1String("backups"))
        interactor.sendBackups(executionId, [&successes](bool) { ++successes; }, failed);
    else
        interactor.sendGeneratePaperTemplate(executionId, 3, [&successes](const QString &) { ++successes; }, failed);
}

// Reads the table by SQL rather than through the code under test. There is one entry per row, so
// comparing with a one-element list also shows that no second row was added.
QStringList meetingStatuses()
{
    QStringList statuses;
    for (const QVariant &status : DatabaseFixture::column(
             QStringLiteral("SELECT status FROM vksmeetingrequestdbitem WHERE executionId = 5")))
        statuses.append(status.toString());
    return statuses;
}

} // namespace

class PaperTemplatesAndBackupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void answersGoOnlyForTheLoadedExecution_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");

        // The two rows differ in HTTP method, path and reply shape; the rule about the loaded
        // execution is the same for both.
        QTest::newRow("backups") << QStringLiteral("backups") << QStringLiteral("POST") << backupsPath << QByteArray("{\"success\":true}");
        QTest::newRow("paper template") << QStringLiteral("template") << QStringLiteral("PUT") << templatePath
                                        << QByteArray("{\"document_url\":\"https://files.example/doc.pdf\"}");
    }

    void answersGoOnlyForTheLoadedExecution()
    {
        QFETCH(QString, kind);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);

        TaskProgressFixture fixture;
        fixture.server().setReply(method, path, 200, reply);
        int successes = 0;
        QStringList errors;
        // No task is open yet, so even execution 5 is refused. The error is counted right after
        // the call, without a wait, which means the refusal must be synchronous.
        sendAnswersAs(kind, fixture.sender, 5, successes, errors);
        QCOMPARE(errors.size(), 1);

        fixture.openOwnTask();
        // Now a task is open, but 6 is not its execution: having something loaded is not enough,
        // the ids must match.
        sendAnswersAs(kind, fixture.sender, 6, successes, errors);
        QCOMPARE(errors.size(), 2);
        // Gives a wrongly sent request time to reach the server; without the pause the count of 0
        // would hold even if one were on its way.
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(successes, 0);

        sendAnswersAs(kind, fixture.sender, 5, successes, errors);
        // The two refusals are already in errors, so they are subtracted: the value starts at 0 +
        // 2 - 2 = 0 and becomes 1 on the one expected callback, be it success or error.
        QVERIFY(settlesOnce([&] { return successes + int(errors.size()) - 2; }));
        QCOMPARE(successes, 1);
        QCOMPARE(fixture.server().lastRequest().path, path);
        // The body is the loaded execution's answers, as the answers sending writes them.
        const QJsonObject body = QJsonDocument::fromJson(fixture.server().lastRequest().body).object();
        const QJsonObject answers =
            QJsonObject::fromVariantMap(fixture.progress.answeredChains().toVariantMap());
        // The expected answers go through text and back, so both sides hold values as the JSON
        // parser makes them. Question uuids are taken out on both sides and play no part in the
        // comparison.
        QCOMPARE(withoutQuestionUuids(body.value(QStringLiteral("data")).toObject()),
                 withoutQuestionUuids(QJsonDocument::fromJson(QJsonDocument(answers).toJson()).object()));
    }

    void meetingPlanIsCachedBeforeSuccess()
    {
        TaskProgressFixture fixture;
        // The meeting request belongs to a cached task.
        TaskItem task;
        // Same execution as in the path and in the reply, so that the stored request finds its
        // task.
        task.executionId = 5;
        task.type = QStringLiteral("my");
        QVERIFY(fixture.tasks->saveTask(task));
        fixture.server().setReply(
            QStringLiteral("PUT"), meetingPath, 200,
            "{\"id\":44,\"execution_id\":5,\"actor_id\":9,\"status\":\"accepted\",\"meeting_time\":\"2026-12-12T10:00:00Z\"}");

        QStringList cachedAtSuccess;
        VksMeetingRequest received;
        QStringList errors;
        fixture.sender.meetingPlanUpdate(
            5, QStringLiteral("accepted"),
            [&](const VksMeetingRequest &request) {
                received = request;
                // Read inside the callback on purpose: a read after the wait would also pass if
                // the row were written later than the success call.
                cachedAtSuccess = meetingStatuses();
            },
            [&errors](const QString &message) { errors.append(message); });
        // The callback comes from the event loop, so the id is polled until the reply's 44
        // arrives.
        TRY_COMPARE(received.id, 44);
        QCOMPARE(cachedAtSuccess, QStringList{QStringLiteral("accepted")});
        QCOMPARE(fixture.server().lastRequest().method, QStringLiteral("PUT"));

        // A refused change stores nothing.
        fixture.server().setReply(QStringLiteral("PUT"), meetingPath, 500, "{\"message\":\"Занято\"}");
        fixture.sender.meetingPlanUpdate(5, QStringLiteral("declined"), [](const VksMeetingRequest &) {},
                                         [&errors](const QString &message) { errors.append(message); });
        // The exact list also shows that the first, accepted change reported no error.
        TRY_COMPARE(errors, QStringList{QStringLiteral("Занято")});
        // Still the status of the first change; "declined" must not be written ahead of the
        // server's consent.
        QCOMPARE(meetingStatuses(), QStringList{QStringLiteral("accepted")});
    }
};

TELVARION_TEST(PaperTemplatesAndBackupsTest)

#include "PaperTemplatesAndBackupsTest.moc"
