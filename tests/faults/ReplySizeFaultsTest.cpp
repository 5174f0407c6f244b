#include "../interactors/TaskDetailsFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FaultSeed.h"
#include "MessageCatcher.h"
#include "RawHttpServer.h"
#include "StartedReplies.h"
#include "TestRegistry.h"

#include "network/NetworkText.h"
#include "network/ReplySizeLimit.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>

namespace {

const QString executionPath = QStringLiteral("/api/v1/executions/4/questions");
const QString tooLarge = QStringLiteral("Ответ сервера слишком велик.");
const QString unreadable = QStringLiteral("Ответ сервера не удалось прочитать.");
constexpr qint64 mebibyte = 1024 * 1024;

const QByteArray executionReply = R"({
  "execution": {"id": 4, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 4, "questions": [{"id": 7, "title": "question", "position": 1, "question_components": [
      {"id": 100, "type": "gallery", "position": 1, "header": "photos", "executionId": 4, "questionId": 7,
       "chainId": 40, "stageId": 1}]}]}]
})";

TaskItem task4()
{
    TaskItem item;
    item.executionId = 4;
    item.type = QStringLiteral("in_progress");
    return item;
}

/** A status line of this process, in kB; 0 when it cannot be read. */
qint64 statusKb(const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

/** Starts a new peak of the resident size at the current size; false where the system does not allow it. Not read
 * under AddressSanitizer. */
[[maybe_unused]] bool resetPeakResidentSize()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

/** Every row of every table, to tell that nothing stored changed. */
QList<QVariantList> databaseSnapshot()
{
    QList<QVariantList> rows;
    for (const QString &table : DatabaseFixture::tableNames()) {
        for (QVariantList row : DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
            row.prepend(table);
            rows.append(row);
        }
    }
    return rows;
}

} // namespace

class ReplySizeFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void hugeOrUnreadableReplyIsAnErrorAndStoresNothing_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("repeat");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<QString>("expected");

        const QString get = QStringLiteral("GET");
        const qint64 nesting = 50 * mebibyte;
        const QByteArray sixteen = "0123456789abcdef";
        QTest::newRow("50 MB of nesting") << get << QByteArray("[") << nesting << false << tooLarge;
        QTest::newRow("50 MB of nesting, no length") << get << QByteArray("[") << nesting << true << tooLarge;
        QTest::newRow("200 MB") << get << sixteen << 200 * mebibyte / 16 << false << tooLarge;
        QTest::newRow("200 MB, no length") << get << sixteen << 200 * mebibyte / 16 << true << tooLarge;
        QTest::newRow("nesting within the limit") << get << QByteArray("[") << 100000ll << false << unreadable;
        QTest::newRow("html page") << get << QByteArray("<html><body>maintenance</body></html>") << 1ll << false
                                   << unreadable;
        QTest::newRow("object cut short") << get << QByteArray(R"({"execution": {"id": 4)") << 1ll << false
                                          << unreadable;
        // A request with a body starts otherwise in the network stack than one without.
        for (const QString &method : {QStringLiteral("POST"), QStringLiteral("PUT")}) {
            for (const qint64 megabytes : {200, 800}) {
                QTest::addRow("%s %lld MB, no length", qPrintable(method), static_cast<long long>(megabytes))
                    << method << sixteen << megabytes * mebibyte / 16 << true << tooLarge;
            }
        }
    }

    // Against a server that writes as fast as the socket takes, so that the client's reading, not the
    // server's pace, is what bounds the memory.
    void hugeOrUnreadableReplyIsAnErrorAndStoresNothing()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QFETCH(qint64, repeat);
        QFETCH(bool, chunked);
        QFETCH(QString, expected);

        RawHttpServer server;
        QVERIFY(server.isListening());
        TaskDetailsFixture fixture(server.port());
        MessageCatcher catcher;
        RawHttpServer::Reply stored;
        stored.body = executionReply;
        server.setReply(stored);
        int storedCount = 0;
        QStringList storeErrors;
        fixture.interactor->getExecution(task4(), QStringLiteral("my"), [&](const TaskItem &) { ++storedCount; },
                                         [&](const QString &message) { storeErrors.append(message); },
                                         [&](const QString &message) { storeErrors.append(message); });
        TRY_VERIFY(storedCount + storeErrors.size() > 0);
        QVERIFY2(storeErrors.isEmpty(), qPrintable(storeErrors.join(QLatin1Char('|'))));
        QCOMPARE(storedCount, 1);
        const QList<QVariantList> before = databaseSnapshot();
        QVERIFY(!before.isEmpty());

        RawHttpServer::Reply reply;
        reply.body = body;
        reply.repeat = repeat;
        reply.chunked = chunked;
        // Qt's network thread learns the reply's read bound only once it has the request, and from then on
        // reads no more than that bound ahead. A pause of this thread in that instant (a busy machine) would
        // let a loopback server, faster than the client reads, pour the whole body in first, whatever the
        // client does: the body waits until the client has the head, and so its bound.
        reply.holdBody = true;
        server.setReply(reply);
        StartedReplies started;
#if defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer freed blocks wait in its quarantine and every block has shadow beside it: the
        // peak says nothing of what the program holds.
        const bool measured = false;
#else
        const bool measured = resetPeakResidentSize();
#endif
        const qint64 residentBefore = statusKb("VmRSS");

        int successes = 0;
        QStringList errors;
        const auto onError = [&](const QString &message) { errors.append(message); };
        // The task page's opening, a notice's new submission and the taking of a task.
        if (method == QLatin1String("GET")) {
            fixture.interactor->getExecution(task4(), QStringLiteral("my"), [&](const TaskItem &) { ++successes; },
                                             onError, onError);
        } else if (method == QLatin1String("POST")) {
            fixture.interactor->createNewSubmission(QStringLiteral("n1"), QStringLiteral("f1"),
                                                    [&](const QString &) { ++successes; }, onError);
        } else {
            fixture.interactor->assignTask(task4(), false, QStringLiteral("my"), [&](const TaskItem &) { ++successes; },
                                           onError, onError);
        }
        QVERIFY(QTest::qWaitFor([&] { return started.anyHasHead() || successes + errors.size() > 0; },
                                EventWait::limitMs));
        server.releaseBody();
        QVERIFY(settlesOnce([&] { return successes + errors.size(); }, 120000));
        QCOMPARE(successes, 0);
        QCOMPARE(errors, QStringList{expected});
        QCOMPARE(databaseSnapshot(), before);

        // The body is never held whole, nor logged whole. What the network holds while the abort is
        // under way counts too, so the bound has room above the limit; it stays far below a body held
        // whole.
        const qint64 total = body.size() * repeat;
        const qint64 bound = 4 * ReplySizeLimit::maxJsonReplyBytes;
        if (measured) {
            const qint64 growth = (statusKb("VmHWM") - residentBefore) * 1024;
            std::printf("%s: %lld bytes sent, peak memory grew by %lld bytes\n", QTest::currentDataTag(),
                        static_cast<long long>(total), static_cast<long long>(growth));
            QVERIFY2(growth < bound, qPrintable(QString::number(growth)));
        }
        for (const MessageCatcher::Message &message : catcher.messages())
            QVERIFY2(message.text.size() < 4 * logPrefixLength, qPrintable(message.text.left(200)));
    }

    void uploadReplyIsBoundedToo()
    {
        RestClient client;
        MessageCatcher quiet;
        TestHttpServer::Reply reply;
        reply.body = "[";
        reply.repeat = 50 * mebibyte;
        reply.chunked = true;
        client.transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/upload"), reply);
        client.transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/garbled"), 201, "not json");

        for (const QString &path : {QStringLiteral("/upload"), QStringLiteral("/garbled")}) {
            JsonOutcome outcome;
            client.uploads.send(client.transport.server.baseUrl(), path, outcome.onSuccess(), outcome.onError(),
                                MultiPartNetworkManager::POST, oneFileForm(QStringLiteral("file"),
                                                                           QStringLiteral("a.txt"), "a"),
                                {}, {}, MultiPartNetworkManager::uploadTimeoutMs);
            // Streaming up to the size bound takes a while on a busy machine: a late give-up only.
            QVERIFY(settlesOnce([&outcome] { return outcome.calls(); }, 60000));
            QCOMPARE(outcome.errors, 1);
            QCOMPARE(outcome.message, path == QStringLiteral("/upload") ? tooLarge : unreadable);
        }
    }

    // Only a download with a length: Qt ends a chunked reply whose connection dropped as if it were
    // complete, and a file, unlike a JSON answer, cannot show that it was cut.
    void droppedDownloadLeavesNoFile()
    {
        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);
        TaskDetailsFixture fixture;
        MessageCatcher quiet;
        QTemporaryDir folder;
        int injections = 0;
        for (; injections < 10; ++injections) {
            TestHttpServer::Reply reply;
            reply.body = "0123456789abcdef";
            reply.repeat = 4096;
            reply.dropAfter = random.bounded(1, 4096 * 16);
            reply.headers = {{"Content-Type", "application/octet-stream"}};
            fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/cut.bin"), reply);

            const QString path = folder.filePath(QStringLiteral("cut%1.bin").arg(injections));
            int finished = 0;
            QStringList errors;
            fixture.downloader.download(
                fixture.url(QStringLiteral("/files/cut.bin")), path, [&] { ++finished; }, [](qint64, qint64) {},
                [&](const QString &message) { errors.append(message); });
            const QByteArray context = QStringLiteral("cut after %1 bytes (seed %2)")
                                           .arg(reply.dropAfter)
                                           .arg(seed)
                                           .toUtf8();
            QVERIFY2(settlesOnce([&] { return finished + errors.size(); }), context.constData());
            QVERIFY2(finished == 0 && errors.size() == 1,
                     (context + QStringLiteral(": %1 finished, errors %2")
                                    .arg(finished)
                                    .arg(errors.join(QLatin1Char('|')))
                                    .toUtf8())
                         .constData());
            QVERIFY2(!QFile::exists(path), context.constData());
        }
        std::printf("dropped downloads: %d faults injected, seed %u\n", injections, seed);
    }

    // A file is written as it arrives: however large and however fast it comes, the client holds no more
    // of it than of a JSON answer, and the whole of it lands on disk.
    void fileDownloadsAreWrittenAsTheyArrive_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("with a length") << false;
        QTest::newRow("no length") << true;
    }

    void fileDownloadsAreWrittenAsTheyArrive()
    {
        QFETCH(bool, chunked);
        RawHttpServer server;
        QVERIFY(server.isListening());
        TaskDetailsFixture fixture(server.port());
        MessageCatcher quiet;
        RawHttpServer::Reply reply;
        reply.body = "0123456789abcdef";
        reply.repeat = 200 * mebibyte / 16;
        reply.chunked = chunked;
        // As for an answer: the body waits until the client has the head, and with it its read bound.
        reply.holdBody = true;
        server.setReply(reply);
        StartedReplies started;

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("big.bin"));
#if defined(__SANITIZE_ADDRESS__)
        // What AddressSanitizer keeps beside every block says nothing of what the download holds.
        const bool measured = false;
#else
        const bool measured = resetPeakResidentSize();
        QVERIFY(measured);
#endif
        const qint64 residentBefore = statusKb("VmRSS");
        int finished = 0;
        QStringList errors;
        fixture.downloader.download(
            QStringLiteral("http://127.0.0.1:%1/files/big.bin").arg(server.port()), path, [&] { ++finished; },
            [](qint64, qint64) {}, [&](const QString &message) { errors.append(message); });
        QVERIFY(QTest::qWaitFor([&] { return started.anyHasHead() || finished + errors.size() > 0; },
                                EventWait::limitMs));
        server.releaseBody();
        QVERIFY(settlesOnce([&] { return finished + errors.size(); }, 120000));
        QCOMPARE(errors, QStringList());
        QCOMPARE(finished, 1);
        if (measured) {
            const qint64 growth = (statusKb("VmHWM") - residentBefore) * 1024;
            std::printf("%s: %lld bytes downloaded, peak memory grew by %lld bytes\n", QTest::currentDataTag(),
                        static_cast<long long>(reply.repeat * 16), static_cast<long long>(growth));
            QVERIFY2(growth < ReplySizeLimit::maxJsonReplyBytes, qPrintable(QString::number(growth)));
        }
        QCOMPARE(QFileInfo(path).size(), reply.repeat * 16);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.seek(file.size() - 16));
        QCOMPARE(file.read(16), reply.body);
    }

    void fileDownloadsStayUnbounded()
    {
        TaskDetailsFixture fixture;
        MessageCatcher quiet;
        TestHttpServer::Reply reply;
        reply.body = "0123456789abcdef";
        reply.repeat = (ReplySizeLimit::maxJsonReplyBytes + 8 * mebibyte) / 16;
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/big.bin"), reply);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("big.bin"));
        int finished = 0;
        QStringList errors;
        fixture.downloader.download(
            fixture.url(QStringLiteral("/files/big.bin")), path, [&] { ++finished; }, [](qint64, qint64) {},
            [&](const QString &message) { errors.append(message); });
        QVERIFY(settlesOnce([&] { return finished + errors.size(); }, 60000));
        QCOMPARE(errors, QStringList());
        QCOMPARE(QFileInfo(path).size(), reply.repeat * 16);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.seek(file.size() - 16));
        QCOMPARE(file.read(16), reply.body);
    }
};

TELVARION_TEST(ReplySizeFaultsTest)

#include "ReplySizeFaultsTest.moc"
