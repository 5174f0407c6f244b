#include "../interactors/SendAnswersFixture.h"
#include "FakeDBusService.h"
#include "FaultSeed.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "interactors/async/AttachmentUploaderAction.h"
#include "interactors/async/GroupAsyncAction.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstdio>

namespace {

const QString answersPath = QStringLiteral("/api/v1/executions/5/answers");
const QString photosPath = QStringLiteral("/api/v1/executions/5/images");
const QByteArray accepted = R"({"success":true})";
// Long enough that a dropped connection can cut it anywhere.
const QByteArray acceptedAtLength = R"({"success":true,"note":")" + QByteArray(4000, 'n') + R"("})";
constexpr int shortTimeoutMs = 300;

enum class Fault { DroppedMidBody, DroppedMidChunkedBody, ServerError, NeverAnswers };

QString nameOf(Fault fault)
{
    switch (fault) {
    case Fault::DroppedMidBody: return QStringLiteral("connection dropped mid-body");
    case Fault::DroppedMidChunkedBody: return QStringLiteral("connection dropped mid-chunked-body");
    case Fault::ServerError: return QStringLiteral("HTTP 500");
    case Fault::NeverAnswers: return QStringLiteral("no answer (time-out)");
    }
    return QString();
}

/** The server's reply that injects the fault; cut points come from the seeded generator. */
TestHttpServer::Reply faultyReply(Fault fault, QRandomGenerator &random)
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
    }
    return reply;
}

/** One attachment upload run as the execution screen makes it: every row not yet on the server, then marked. */
struct UploadRun
{
    GroupAsyncAction group;
    std::vector<AttachmentUploaderAction *> actions;
    int finished = 0;
    QStringList errors;

    void start(LocalStorage *storage, ApiRepository *api, int executionId)
    {
        group.clear();
        actions.clear();
        for (const AttachmentItem &attachment : storage->getFileAttachments(executionId)) {
            if (attachment.uploaded && !attachment.serverUrl.isEmpty())
                continue;
            auto action = std::make_unique<AttachmentUploaderAction>(attachment, api);
            actions.push_back(action.get());
            group.add(std::move(action));
        }
        group.execute(
            [this, storage] {
                for (AttachmentUploaderAction *action : actions) {
                    AttachmentItem done = action->uploadedAttachment();
                    done.uploaded = true;
                    done.fromServer = true;
                    storage->saveFileAttachment(done);
                }
                ++finished;
            },
            [] {}, [this](const QString &message) { errors.append(message); });
    }

    int calls() const { return finished + static_cast<int>(errors.size()); }
};

} // namespace

/** Own task 5 opened and waiting to be sent, with a reply time-out short enough for a test. */
struct SendingFixture : SendAnswersFixture
{
    SendingFixture()
    {
        client.transport.manager.setReplyTimeoutMs(shortTimeoutMs);
        openOwnTask();
        storage()->setExecutionReadyToSend(5, true);
    }

    bool isReadyToSend()
    {
        for (const ExecutionData &execution : storage()->getExecutionsReadyToSend()) {
            if (execution.id == 5)
                return true;
        }
        return false;
    }

    QString taskList() const { return tasks->getTasksByExecutionId(5).value(0).type; }

    /** The answers bodies the server received, leaving out requests that came without one. */
    QList<QJsonObject> answerBodies() const
    {
        QList<QJsonObject> bodies;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path == answersPath && !request.body.isEmpty())
                bodies.append(bodyOf(request.body));
        }
        return bodies;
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

class SendingFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void failedSendingKeepsTheExecutionWaitingUntilTheServerTakesIt_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("injections");

        QTest::newRow("dropped mid-body") << int(Fault::DroppedMidBody) << 10;
        QTest::newRow("dropped mid-chunked-body") << int(Fault::DroppedMidChunkedBody) << 10;
        QTest::newRow("500 ten times in a row") << int(Fault::ServerError) << 10;
        QTest::newRow("never answers") << int(Fault::NeverAnswers) << 3;
    }

    void failedSendingKeepsTheExecutionWaitingUntilTheServerTakesIt()
    {
        QFETCH(int, fault);
        QFETCH(int, injections);
        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);
        const auto context = [&](int injection) {
            // A byte array, not qPrintable: the text must outlive this lambda.
            return QStringLiteral("%1, injection %2 (seed %3)")
                .arg(nameOf(Fault(fault)))
                .arg(injection + 1)
                .arg(seed)
                .toLocal8Bit();
        };

        SendingFixture fixture;
        MessageCatcher quiet;
        for (int injection = 0; injection < injections; ++injection) {
            fixture.server().setReply(QStringLiteral("POST"), answersPath, faultyReply(Fault(fault), random));
            Sent outcome;
            send(fixture.sender, 5, outcome);
            QVERIFY2(settlesOnce([&] { return outcome.calls(); }, 10000), context(injection).constData());
            QVERIFY2(outcome.successes == 0 && outcome.errors.size() == 1,
                     qPrintable(QStringLiteral("%1: %2 successes, errors %3")
                                    .arg(QString::fromLocal8Bit(context(injection)))
                                    .arg(outcome.successes)
                                    .arg(outcome.errors.join(QLatin1Char('|')))));
            QVERIFY2(!outcome.errors.first().isEmpty(), context(injection).constData());
            if (Fault(fault) == Fault::NeverAnswers)
                QCOMPARE(outcome.errors.first(), QStringLiteral("0. Таймаут"));
            QVERIFY2(fixture.isReadyToSend(), context(injection).constData());
            QVERIFY2(fixture.taskList() == QStringLiteral("my"), context(injection).constData());
        }

        fixture.server().setReply(QStringLiteral("POST"), answersPath, 200, accepted);
        Sent outcome;
        send(fixture.sender, 5, outcome);
        QVERIFY(settlesOnce([&] { return outcome.calls(); }));
        QCOMPARE(outcome.errors, QStringList());
        QCOMPARE(fixture.taskList(), QStringLiteral("executed"));

        // Every try carried the same answers, the successful one included. Qt itself sends a request again
        // when the connection drops before it has read the answer; such a repeat may come without its body,
        // which the server cannot take for answers.
        const QList<QJsonObject> bodies = fixture.answerBodies();
        QVERIFY(bodies.size() >= injections + 1);
        for (const QJsonObject &body : bodies)
            QCOMPARE(body, bodies.first());
        QVERIFY(!bodies.first().value(QStringLiteral("question_chains")).toArray().isEmpty());

        // Clearing the mark is the caller's, after the success.
        QVERIFY(fixture.isReadyToSend());
        fixture.storage()->setExecutionReadyToSend(5, false);
        QVERIFY(!fixture.isReadyToSend());
        std::printf("%s: %d faults injected, seed %u\n", qPrintable(nameOf(Fault(fault))), injections, seed);
    }

    void failedUploadMarksNothingUploaded_data()
    {
        QTest::addColumn<int>("fault");

        QTest::newRow("file vanished") << -1;
        QTest::newRow("dropped mid-body") << int(Fault::DroppedMidBody);
        QTest::newRow("500") << int(Fault::ServerError);
    }

    void failedUploadMarksNothingUploaded()
    {
        QFETCH(int, fault);
        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);

        SendingFixture fixture;
        MessageCatcher quiet;
        QTemporaryDir files;
        const QString first = files.filePath(QStringLiteral("first.jpg"));
        const QString second = files.filePath(QStringLiteral("second.jpg"));
        fixture.addPhoto(first, "first photo");
        fixture.addPhoto(second, "second photo");

        const QByteArray uploaded = R"({"id":900,"url":"https://files.example/900","size":11})";
        if (fault < 0) {
            fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploaded);
            QVERIFY(QFile::remove(second));
        } else {
            fixture.server().setReply(QStringLiteral("POST"), photosPath, faultyReply(Fault(fault), random));
        }

        UploadRun run;
        run.start(fixture.storage(), fixture.client.repository.get(), 5);
        QVERIFY2(settlesOnce([&] { return run.calls(); }), qPrintable(QStringLiteral("seed %1").arg(seed)));
        QCOMPARE(run.errors.size(), 1);
        QVERIFY(!run.errors.first().isEmpty());
        QCOMPARE(fixture.uploadedFlags(), (QList<bool>{false, false}));
        if (fault < 0) {
            QVERIFY(run.errors.first().contains(second));
            QCOMPARE(fixture.requestsTo(photosPath), 1);
        }

        // The next run, with the file back and the server well, uploads both and marks them.
        fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploaded);
        QFile back(second);
        QVERIFY(back.open(QIODevice::WriteOnly));
        back.write("second photo");
        back.close();
        UploadRun next;
        next.start(fixture.storage(), fixture.client.repository.get(), 5);
        QVERIFY(settlesOnce([&] { return next.calls(); }));
        QCOMPARE(next.errors, QStringList());
        QCOMPARE(fixture.uploadedFlags(), (QList<bool>{true, true}));
    }
};

TELVARION_TEST(SendingFaultsTest)

#include "SendingFaultsTest.moc"
