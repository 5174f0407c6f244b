#include "../interactors/SendAnswersFixture.h"
#include "../viewmodels/ExecutionScreenFixture.h"
#include "../viewmodels/MetaCall.h"
#include "FakeDBusService.h"
#include "FaultSeed.h"
#include "MessageCatcher.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "interactors/progress/AnswerFilesRecovery.h"
#include "model/account/AgentDataHeader.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace {

const QString answersPath = QStringLiteral("/api/v1/executions/5/answers");
const QString queuedAnswersPath = QStringLiteral("/api/v1/executions/6/answers");
const QString photosPath = QStringLiteral("/api/v1/executions/5/images");
const QByteArray accepted = R"({"success":true})";
// Long enough that a dropped connection can cut it anywhere.
const QByteArray acceptedAtLength = R"({"success":true,"note":")" + QByteArray(4000, 'n') + R"("})";
constexpr int shortTimeoutMs = 300;

enum class Fault { DroppedMidBody, DroppedMidChunkedBody, ServerError, NeverAnswers, Unconfirming };

/** The server's reply that injects the fault; cut points come from the seeded generator. */
TestHttpServer::Reply faultyReply(Fault fault, QRandomGenerator &random, const QByteArray &unconfirming = {})
{
    TestHttpServer::Reply reply;
    reply.body = acceptedAtLength;
    switch (fault) {
    case Fault::DroppedMidChunkedBody:
        reply.chunked = true;
        Q_FALLTHROUGH();
    case Fault::DroppedMidBody:
        reply.dropAfter = random.bounded(1, acceptedAtLength.size());
        break;
    case Fault::ServerError:
        reply.status = 500;
        reply.body = "<html>Internal Server Error</html>";
        break;
    case Fault::NeverAnswers:
        // Longer than any test waits; the server lets go when it stops.
        reply.delayMs = 600000;
        break;
    case Fault::Unconfirming:
        reply.body = unconfirming;
        break;
    }
    return reply;
}

/** What one upload run of the execution screen's use case handed back. */
struct Uploads
{
    int finished = 0;
    QStringList errors;

    int calls() const { return finished + static_cast<int>(errors.size()); }
};

enum class Road { SendButton, Queue };

} // namespace

/** Own task 5 opened and waiting to be sent, with a reply time-out short enough for a test. */
struct UploadSendingFixture : SendAnswersFixture
{
    UploadSendingFixture()
    {
        client.transport.manager.setReplyTimeoutMs(shortTimeoutMs);
        openOwnTask();
        REQUIRE_WRITTEN(storage()->setExecutionReadyToSend(5, true));
    }

    AttachmentItem addPhoto(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return attachments->addPhotoAttachment(ComponentIdItem(11, 1, 0, 101, 5), path, {}, {});
    }

    QList<bool> uploadedFlags() const
    {
        QList<bool> flags;
        for (const AttachmentItem &attachment : facade->storage.getFileAttachments(5))
            flags.append(attachment.uploaded);
        return flags;
    }
};

/**
 * The execution screen with own task 5 open, and own task 6 stored, answered and left for the queue;
 * each has a photo in its media folder. Replies time out soon enough for a test.
 */
struct ScreenSendingFixture : ExecutionScreenFixture
{
    QString media5;
    QString media6;

    ScreenSendingFixture()
    {
        // An inspector is signed in, for whom the queue runs.
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("u"))));
        client.transport.manager.setReplyTimeoutMs(shortTimeoutMs);
        REQUIRE_WRITTEN(storage()->saveReserveData(ExecutionFixture::twoChains(6)));
        TaskItem queued;
        queued.executionId = 6;
        queued.taskSource = QStringLiteral("OUR_TASKS");
        queued.type = QStringLiteral("my");
        REQUIRE_WRITTEN(tasks->saveTask(queued));
        stateManager.addTask(6, 0);
        model.loadDataAndBuildChains(6, QStringLiteral("my"));
        REQUIRE_WRITTEN(storage()->saveAnswer(
            ComponentIdItem(11, 1, 0, 101, 6),
            QSharedPointer<StringAnswer>::create(QStringLiteral("queued answer"), ValidationItem())));
        openOwnTask();
        answer(1, 0, 10, 110, QStringLiteral("typed on screen"));
        media5 = writeFile(sender.newPhotoFilePath(ComponentIdItem(110, 1, 0, 10, 5)), "photo of 5");
        media6 = writeFile(sender.newPhotoFilePath(ComponentIdItem(11, 1, 0, 101, 6)), "photo of 6");
    }

    bool isReadyToSend(int executionId)
    {
        for (const ExecutionData &execution : storage()->getExecutionsReadyToSend()) {
            if (execution.id == executionId)
                return true;
        }
        return false;
    }

    QString taskList(int executionId) const { return tasks->getTasksByExecutionId(executionId).value(0).type; }

    /** The answers bodies the server received on the path, leaving out requests that came without one. */
    QList<QJsonObject> answerBodies(const QString &path) const
    {
        QList<QJsonObject> bodies;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path == path && !request.body.isEmpty())
                bodies.append(bodyOf(request.body));
        }
        return bodies;
    }

    QStringList told() const { return parts.told(); }

    /** The send button pressed on the open execution; false when neither success nor a word of failure came. */
    bool pressSend(int &successes)
    {
        QSignalSpy sent(&model, &TaskProgressViewModel::sendAnswersIsSuccess);
        const int toldBefore = static_cast<int>(told().size());
        MetaCall::invoke(&model, "sendAnswers");
        const bool ended = QTest::qWaitFor([&] { return sent.count() > 0 || told().size() > toldBefore; }, 10000);
        successes = sent.count();
        return ended;
    }

    /** One run of the background queue, at a tick of its timer, to its end; false when it did not end. */
    bool runQueue() { return tickAndWait(); }
};

class SendingFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void failedSendingKeepsTheExecutionWaitingUntilTheServerTakesIt_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("injections");

        const QPair<Road, const char *> roads[] = {{Road::SendButton, "send button"}, {Road::Queue, "queue"}};
        for (const auto &road : roads) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", road.second, name);
            };
            // A queue run tries an execution once; the third failing run would give it up.
            const int injections = road.first == Road::SendButton ? 10 : 2;
            row("dropped mid-body") << int(road.first) << int(Fault::DroppedMidBody) << QByteArray() << injections;
            row("dropped mid-chunked-body") << int(road.first) << int(Fault::DroppedMidChunkedBody) << QByteArray()
                                            << injections;
            row("500 time after time") << int(road.first) << int(Fault::ServerError) << QByteArray() << injections;
            row("never answers") << int(road.first) << int(Fault::NeverAnswers) << QByteArray()
                                 << (road.first == Road::SendButton ? 3 : 1);
            // 2xx replies that do not confirm the answers: none of them is the JSON true under "success".
            const QByteArray unconfirming[] = {R"({"success":false})", R"({"success":"true"})", "{}", "", "[]"};
            for (const QByteArray &body : unconfirming)
                row(body.isEmpty() ? "empty 200" : body.constData())
                    << int(road.first) << int(Fault::Unconfirming) << body << 1;
        }
    }

    void failedSendingKeepsTheExecutionWaitingUntilTheServerTakesIt()
    {
        QFETCH(int, road);
        QFETCH(int, fault);
        QFETCH(QByteArray, reply);
        QFETCH(int, injections);
        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);
        const auto context = [&](int injection) {
            // A byte array, not qPrintable: the text must outlive this lambda.
            return QStringLiteral("%1, injection %2 (seed %3)")
                .arg(QString::fromLatin1(QTest::currentDataTag()))
                .arg(injection + 1)
                .arg(seed)
                .toLocal8Bit();
        };

        ScreenSendingFixture fixture;
        MessageCatcher quiet;
        const bool button = Road(road) == Road::SendButton;
        const int executionId = button ? 5 : 6;
        const QString path = button ? answersPath : queuedAnswersPath;
        const QString media = button ? fixture.media5 : fixture.media6;
        const bool dropped = Fault(fault) == Fault::DroppedMidBody || Fault(fault) == Fault::DroppedMidChunkedBody;
        // Left for the queue, or to be sent from the screen; the queue keeps the mark while it fails.
        QVERIFY(fixture.sender.updateExecutionState(executionId, true));
        for (int injection = 0; injection < injections; ++injection) {
            const QByteArray where = context(injection);
            fixture.server().setReply(QStringLiteral("POST"), path, faultyReply(Fault(fault), random, reply));
            const int toldBefore = static_cast<int>(fixture.told().size());
            if (button) {
                int successes = 0;
                QVERIFY2(fixture.pressSend(successes), where.constData());
                QVERIFY2(successes == 0, where.constData());
                QVERIFY2(fixture.told().size() == toldBefore + 1, where.constData());
                const QString error = fixture.told().last();
                // A connection that drops is told as such (the answers are kept and go by themselves), or, when
                // Qt took the cut body for a whole one, as a reply that cannot be read; never as the server's fault.
                const QString lost = messageOf(InfoConnectionsModel::WARNING,
                                               "Соединение с сервером прервано. Данные сохранены на вашем устройстве "
                                               "и отправятся на сервер сразу же после появления доступа.");
                QVERIFY2((dropped && error == lost)
                             || error.contains(QStringLiteral("error: Возникла ошибка при отправке задачи на сервер: ")),
                         qPrintable(error));
                QVERIFY2(!error.contains(QStringLiteral("HTTP error")), qPrintable(error));
                if (Fault(fault) == Fault::NeverAnswers)
                    QVERIFY2(error.contains(QStringLiteral("Таймаут")), qPrintable(error));
                if (Fault(fault) == Fault::Unconfirming)
                    QVERIFY2(error.contains(QStringLiteral("Сервер не подтвердил приём ответов")), qPrintable(error));
                QVERIFY2(fixture.isReadyToSend(5), where.constData());
            } else {
                // A failed run keeps the mark for the next tick, and says nothing yet.
                QVERIFY2(fixture.runQueue(), where.constData());
                QVERIFY2(fixture.told().size() == toldBefore, qPrintable(fixture.told().join(QLatin1Char('|'))));
                QVERIFY2(fixture.isReadyToSend(6), where.constData());
                QVERIFY2(!fixture.parts.events.contains(
                             messageOf(InfoConnectionsModel::INFO, "Отложенное задание 6 успешно отправлено")),
                         where.constData());
            }
            QVERIFY2(fixture.taskList(executionId) == QStringLiteral("my"), where.constData());
            QVERIFY2(QFileInfo::exists(media), where.constData());
            QVERIFY2(fixture.parts.events.count("busy") == fixture.parts.events.count("idle"), where.constData());
        }

        fixture.server().setReply(QStringLiteral("POST"), path, 200, accepted);
        QVERIFY(fixture.isReadyToSend(executionId));
        const int errorsBefore = static_cast<int>(fixture.errors().size());
        if (button) {
            int successes = 0;
            QVERIFY(fixture.pressSend(successes));
            QCOMPARE(successes, 1);
        } else {
            QVERIFY(fixture.runQueue());
        }
        QCOMPARE(fixture.errors().size(), errorsBefore);
        QCOMPARE(fixture.taskList(executionId), QStringLiteral("executed"));
        // Only now, with the server's word, the mark and the photos go.
        QVERIFY(!fixture.isReadyToSend(executionId));
        QVERIFY(!QFileInfo::exists(media));

        // Every try carried the same answers, the successful one included. Qt itself sends a request again
        // when the connection drops before it has read the answer; such a repeat may come without its body,
        // which the server cannot take for answers.
        const QList<QJsonObject> bodies = fixture.answerBodies(path);
        QVERIFY(bodies.size() >= injections + 1);
        for (const QJsonObject &body : bodies)
            QCOMPARE(body, bodies.first());
        QVERIFY(!bodies.first().value(QStringLiteral("question_chains")).toArray().isEmpty());
        std::printf("%s: %d faults injected, seed %u\n", QTest::currentDataTag(), injections, seed);
    }

    // A failed upload marks nothing that the server did not take; a file it took before keeps its id.
    void failedUploadMarksNothingUploaded_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("reply");

        QTest::newRow("file vanished") << -1 << QByteArray();
        QTest::newRow("dropped mid-body") << int(Fault::DroppedMidBody) << QByteArray();
        QTest::newRow("500") << int(Fault::ServerError) << QByteArray();
        // Replies that name no stored file: the answers would refer to file 0.
        QTest::newRow("empty 200") << int(Fault::Unconfirming) << QByteArray();
        QTest::newRow("no id") << int(Fault::Unconfirming)
                               << QByteArray(R"({"url":"https:\/\/files.example\/900"})");
        QTest::newRow("id as text") << int(Fault::Unconfirming)
                                    << QByteArray(R"({"id":"900","url":"https:\/\/files.example\/900","size":11})");
    }

    void failedUploadMarksNothingUploaded()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, reply);
        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);

        UploadSendingFixture fixture;
        MessageCatcher quiet;
        QTemporaryDir files;
        const QString first = files.filePath(QStringLiteral("first.jpg"));
        const QString second = files.filePath(QStringLiteral("second.jpg"));
        fixture.addPhoto(first, "first photo");
        fixture.addPhoto(second, "second photo");

        const QByteArray uploaded = R"({"id":900,"url":"https:\/\/files.example\/900","size":11})";
        if (fault < 0) {
            fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploaded);
            QVERIFY(QFile::remove(second));
        } else {
            fixture.server().setReply(QStringLiteral("POST"), photosPath, faultyReply(Fault(fault), random, reply));
        }

        // The execution screen's own upload road, as its sending starts it.
        Uploads run;
        fixture.sender.uploadAttachments(
            5, QString(), {}, [&run] { ++run.finished; }, [&run](const QString &message) { run.errors << message; });
        QVERIFY2(settlesOnce([&] { return run.calls(); }), qPrintable(QStringLiteral("seed %1").arg(seed)));
        QCOMPARE(run.finished, 0);
        QCOMPARE(run.errors.size(), 1);
        QVERIFY(!run.errors.first().isEmpty());
        // Nothing here is taken: a vanished file is found before anything goes up, and the faults hit the first.
        const bool firstTaken = false;
        QCOMPARE(fixture.uploadedFlags(), (QList<bool>{firstTaken, false}));
        for (const AttachmentItem &attachment : fixture.storage()->getFileAttachments(5))
            QCOMPARE(attachment.serverId, attachment.uploaded ? 900 : 0);
        if (fault < 0) {
            // A file gone from the device is found before anything goes up, and its question is named.
            QVERIFY2(AnswerFilesRecovery::isMissingFileText(run.errors.first()), qPrintable(run.errors.first()));
            QCOMPARE(fixture.requestsTo(photosPath), 0);
        }
        const int uploadsBefore = fixture.requestsTo(photosPath);

        // The next run, with the file back and the server well, uploads both and marks them.
        fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploaded);
        QFile back(second);
        QVERIFY(back.open(QIODevice::WriteOnly));
        back.write("second photo");
        back.close();
        Uploads next;
        QTest::qWait(50);
        fixture.sender.uploadAttachments(
            5, QString(), {}, [&next] { ++next.finished; }, [&next](const QString &message) { next.errors << message; });
        QVERIFY(settlesOnce([&] { return next.calls(); }));
        QCOMPARE(next.errors, QStringList());
        QCOMPARE(fixture.uploadedFlags(), (QList<bool>{true, true}));
        // Only what the server had not taken went again.
        QCOMPARE(fixture.requestsTo(photosPath), uploadsBefore + (firstTaken ? 1 : 2));
        for (const AttachmentItem &attachment : fixture.storage()->getFileAttachments(5)) {
            QCOMPARE(attachment.serverId, 900);
            QCOMPARE(attachment.serverUrl, QStringLiteral("https://files.example/900"));
        }
    }
};

TELVARION_TEST(SendingFaultsTest)

#include "SendingFaultsTest.moc"
