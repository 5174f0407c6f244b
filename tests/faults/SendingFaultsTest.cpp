#include "../interactors/SendAnswersFixture.h"
#include "../viewmodels/ExecutionScreenFixture.h"
#include "../viewmodels/MetaCall.h"
#include "EventWait.h"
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

enum class Fault { DroppedMidBody, DroppedMidChunkedBody, ServerError, NeverAnswers, Unconfirming, Refused };

// Nothing listens there: the local server takes connections on 127.0.0.1 only.
const QString refusingHost = QStringLiteral("127.0.0.2");
const QString serverHost = QStringLiteral("127.0.0.1");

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
        // Held until the client has given up at its short limit; the test lets it go afterwards.
        reply.held = true;
        break;
    case Fault::Unconfirming:
        reply.body = unconfirming;
        break;
    case Fault::Refused:
        // The request never reaches the server: the client is pointed where nothing listens.
        break;
    }
    return reply;
}

/** The server's acceptance of a photo upload under the id given. */
TestHttpServer::Reply photoTaken(int serverId)
{
    TestHttpServer::Reply reply;
    reply.body = "{\"id\":" + QByteArray::number(serverId) + ",\"url\":\"https:\\/\\/files.example\\/"
                 + QByteArray::number(serverId) + "\",\"size\":11}";
    return reply;
}

enum class Road { SendButton, Queue };

} // namespace

/**
 * The execution screen with own task 5 open, and own task 6 stored, answered and left for the queue;
 * each has a photo in its media folder. Requests keep their usual limits unless a row breaks the link.
 */
struct ScreenSendingFixture : ExecutionScreenFixture
{
    QString media5;
    QString media6;

    const int defaultJsonTimeoutMs = client.transport.manager.replyTimeoutMs();
    const int defaultUploadTimeoutMs = client.uploads.replyTimeoutMs();

    ScreenSendingFixture()
    {
        // An inspector is signed in, for whom the queue runs.
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("u"))));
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

    /**
     * What the fault needs beyond the server's reply, from now on: a client pointed where nothing listens, or
     * limits short enough that a held reply ends the request. Requests served well never meet the short limit.
     */
    void breakLink(Fault fault)
    {
        if (fault == Fault::Refused)
            client.api->setServerHost(refusingHost);
        if (fault == Fault::NeverAnswers) {
            client.transport.manager.setReplyTimeoutMs(shortTimeoutMs);
            client.uploads.setReplyTimeoutMs(shortTimeoutMs);
        }
    }

    /** The link is well again; a reply still held goes now, to a client that gave it up. */
    void mendLink()
    {
        client.api->setServerHost(serverHost);
        client.transport.manager.setReplyTimeoutMs(defaultJsonTimeoutMs);
        client.uploads.setReplyTimeoutMs(defaultUploadTimeoutMs);
        server().releaseHeld();
    }

    /** A photo of component 110 of the open execution 5, stored as not yet uploaded. */
    void addPhoto(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        REQUIRE_WRITTEN(attachments->addPhotoAttachment(ComponentIdItem(110, 1, 0, 10, 5), path, {}, {}).id > 0);
    }

    /** Execution 5's attachment rows: whether each is uploaded, and its server id. */
    QList<QPair<bool, int>> fileRows() const
    {
        QList<QPair<bool, int>> rows;
        for (const AttachmentItem &attachment : facade->storage.getFileAttachments(5))
            rows.append({attachment.uploaded, attachment.serverId});
        return rows;
    }

    /** The contents of the files the server received for execution 5, in arrival order. */
    QList<QByteArray> uploadedContents() const
    {
        QList<QByteArray> contents;
        for (const TestHttpServer::Request &request : client.transport.server.requests(QStringLiteral("POST"), photosPath)) {
            for (const TestHttpServer::Part &part : request.parts) {
                if (!part.fileName.isEmpty())
                    contents.append(part.content);
            }
        }
        return contents;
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
        const bool ended = QTest::qWaitFor([&] { return sent.count() > 0 || told().size() > toldBefore; },
                                           EventWait::limitMs);
        successes = sent.count();
        return ended;
    }

    /** The send button pressed on the open execution, to the end of its send; false when it never ended. */
    bool pressSendAndWait()
    {
        int successes = 0;
        return pressSend(successes);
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
        fixture.breakLink(Fault(fault));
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
                QVERIFY2(fixture.parts.events.filter(QStringLiteral("успешно отправлено")).isEmpty(),
                         where.constData());
            }
            QVERIFY2(fixture.taskList(executionId) == QStringLiteral("my"), where.constData());
            QVERIFY2(QFileInfo::exists(media), where.constData());
            QVERIFY2(fixture.parts.events.count("busy") == fixture.parts.events.count("idle"), where.constData());
            // A reply held past the client's limit goes now, to a request the client has given up.
            fixture.server().releaseHeld();
        }

        fixture.mendLink();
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
        // Only now, with the server's word, the mark and the photos go; the photos once the page that may still
        // write there has left the task.
        QVERIFY(!fixture.isReadyToSend(executionId));
        if (button) {
            QVERIFY(QFileInfo::exists(media));
            MetaCall::invoke(&fixture.model, "leaveExecution");
        }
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

    // A failed upload marks nothing that the server did not take; a file it took before keeps its id and is
    // never uploaded again. The answers wait until every file is on the server, and then go once.
    void failedUploadMarksNothingUploaded_data()
    {
        QTest::addColumn<bool>("firstTaken");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("reply");

        // A file gone from the device is found before anything goes up.
        QTest::newRow("file vanished") << false << -1 << QByteArray();
        const QPair<bool, const char *> uploads[] = {{false, "first upload"}, {true, "first taken, second upload"}};
        for (const auto &upload : uploads) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", upload.second, name);
            };
            row("dropped mid-body") << upload.first << int(Fault::DroppedMidBody) << QByteArray();
            row("500") << upload.first << int(Fault::ServerError) << QByteArray();
            row("refused connection") << upload.first << int(Fault::Refused) << QByteArray();
            row("time-out") << upload.first << int(Fault::NeverAnswers) << QByteArray();
            // Replies that name no stored file: the answers would refer to file 0.
            row("empty 200") << upload.first << int(Fault::Unconfirming) << QByteArray();
            row("no id") << upload.first << int(Fault::Unconfirming)
                         << QByteArray(R"({"url":"https:\/\/files.example\/900"})");
            row("id as text") << upload.first << int(Fault::Unconfirming)
                              << QByteArray(R"({"id":"900","url":"https:\/\/files.example\/900","size":11})");
        }
    }

    void failedUploadMarksNothingUploaded()
    {
        QFETCH(bool, firstTaken);
        QFETCH(int, fault);
        QFETCH(QByteArray, reply);
        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);
        const QByteArray where = QStringLiteral("seed %1").arg(seed).toLocal8Bit();

        ScreenSendingFixture fixture;
        MessageCatcher quiet;
        QTemporaryDir files;
        const QString first = files.filePath(QStringLiteral("first.jpg"));
        const QString second = files.filePath(QStringLiteral("second.jpg"));
        fixture.addPhoto(first, "first photo");
        fixture.addPhoto(second, "second photo");
        // The answers would be taken at once: only the files keep them back.
        fixture.server().setReply(QStringLiteral("POST"), answersPath, 200, accepted);

        if (fault < 0) {
            fixture.server().setReply(QStringLiteral("POST"), photosPath, photoTaken(900));
            QVERIFY(QFile::remove(second));
        } else {
            fixture.server().setReply(QStringLiteral("POST"), photosPath, faultyReply(Fault(fault), random, reply));
            if (firstTaken) {
                // The server takes the first file; its reply is held until the fault is set for the second.
                TestHttpServer::Reply taken = photoTaken(900);
                taken.held = true;
                fixture.server().setNextReply(QStringLiteral("POST"), photosPath, taken);
            } else {
                fixture.breakLink(Fault(fault));
            }
        }

        // The inspector presses Send on the open execution.
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        const int toldBefore = static_cast<int>(fixture.told().size());
        MetaCall::invoke(&fixture.model, "sendAnswers");
        if (firstTaken) {
            TRY_COMPARE(fixture.server().requests(QStringLiteral("POST"), photosPath).size(), 1);
            fixture.breakLink(Fault(fault));
            fixture.server().releaseHeld();
        }
        QVERIFY2(QTest::qWaitFor([&] { return sent.count() > 0 || fixture.told().size() > toldBefore; },
                                 EventWait::limitMs),
                 where.constData());
        QCOMPARE(sent.count(), 0);
        QCOMPARE(fixture.told().size(), toldBefore + 1);
        if (fault < 0) {
            // The question of the file gone from the device is named.
            const QString prefix = QStringLiteral("error: Возникла ошибка при отправке задачи на сервер: ");
            const QString error = fixture.told().last();
            QVERIFY2(error.startsWith(prefix) && AnswerFilesRecovery::isMissingFileText(error.mid(prefix.size())),
                     qPrintable(error));
            QCOMPARE(fixture.requestsTo(photosPath), 0);
        }
        using Row = QPair<bool, int>;
        QCOMPARE(fixture.fileRows(), (QList<Row>{firstTaken ? Row(true, 900) : Row(false, 0), Row(false, 0)}));
        QCOMPARE(fixture.requestsTo(answersPath), 0);
        QVERIFY(fixture.isReadyToSend(5));
        QCOMPARE(fixture.taskList(5), QStringLiteral("my"));

        // The link is well again and the file back: the next Send uploads only what the server has not got,
        // under the id the server gives it, and then the answers, once.
        fixture.mendLink();
        fixture.server().setReply(QStringLiteral("POST"), photosPath, photoTaken(901));
        QFile back(second);
        QVERIFY(back.open(QIODevice::WriteOnly));
        back.write("second photo");
        back.close();
        const int uploadsBefore = static_cast<int>(fixture.uploadedContents().size());
        QVERIFY(fixture.pressSendAndWait());
        QVERIFY2(sent.count() == 1, qPrintable(fixture.told().join(QLatin1Char('|'))));
        QCOMPARE(fixture.told().size(), toldBefore + 1);
        QCOMPARE(fixture.uploadedContents().mid(uploadsBefore),
                 firstTaken ? QList<QByteArray>{"second photo"} : (QList<QByteArray>{"first photo", "second photo"}));
        QCOMPARE(fixture.requestsTo(answersPath), 1);
        QVERIFY(!fixture.isReadyToSend(5));
        QCOMPARE(fixture.taskList(5), QStringLiteral("executed"));
        QCOMPARE(fixture.fileRows(), (QList<Row>{Row(true, firstTaken ? 900 : 901), Row(true, 901)}));
    }
};

TELVARION_TEST(SendingFaultsTest)

#include "SendingFaultsTest.moc"
