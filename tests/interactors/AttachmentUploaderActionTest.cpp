/*
 * Exercises a single attachment upload against a local HTTP server that answers with prepared
 * replies. Each test builds an item over a file in a temporary folder, runs the action through
 * executeObserved, and then compares the reported callbacks, the requests the server saw and the
 * attachment the action holds afterwards. A reply has to be set before the action is executed, and
 * the Outcome has to outlive the action's callbacks, which write into it by reference.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "interactors/async/AttachmentUploaderAction.h"

#include <QTest>

namespace {

const QByteArray uploadReply = R"({"id":900,"url":"https://files.example/900","size":12})";

// Builds a local item of execution 4, the number that returns in the expected request paths. The
// component id is 100 by default, so a test can tell a kept value from a reset one.
AttachmentItem attachment(ComponentType::Kind kind, const QString &path, int componentId = 100)
{
    return AttachmentItem(7, path, QString(), ComponentType(kind), 0, 4, true, false, false, componentId,
                          AttachmentLocation(), 10, 3, QString());
}

/** What one execute reported. */
struct Outcome
{
    int finished = 0;
    QStringList errors;

    // Adds both kinds of ending, so an action that reported success and also an error would count
    // 2 rather than pass as settled.
    int calls() const { return finished + errors.size(); }
};

// The middle callback is ignored, as these tests look at endings alone.
void executeObserved(AsyncAction &action, Outcome &outcome)
{
    action.execute([&outcome] { ++outcome.finished; }, [] {},
                   [&outcome](const QString &message) { outcome.errors.append(message); });
}

} // namespace

class AttachmentUploaderActionTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;

    QString writeFile(const QString &name)
    {
        // The name is part of the content, so files with different names differ in their bytes
        // too.
        QFile file(m_files.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("content of " + name.toUtf8());
        return file.fileName();
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void uploadsByKind_data()
    {
        // The kind travels as an int and is cast back in the test, which spares the enum from
        // being registered as a meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");

        QTest::newRow("photo") << int(ComponentType::Photo) << QStringLiteral("/api/v1/executions/4/images");
        QTest::newRow("audio") << int(ComponentType::Audio) << QStringLiteral("/api/v1/executions/4/audios");
        // The trailing slash belongs to the video path alone; the fake server's reply is
        // registered under exactly this string.
        QTest::newRow("video") << int(ComponentType::Video) << QStringLiteral("/api/v1/executions/4/videos/");
        QTest::newRow("document") << int(ComponentType::Document)
                                  << QStringLiteral("/api/v1/executions/4/document_file");
    }

    void uploadsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);

        RestClient client;
        client.transport.server.setReply(QStringLiteral("POST"), path, 200,
                                         uploadReply);
        const AttachmentItem local = attachment(ComponentType::Kind(kind), writeFile(QStringLiteral("file.bin")));
        AttachmentUploaderAction action(local, client.repository.get());
        // Before execution the result is a default item, the same value a failed upload leaves
        // behind.
        QCOMPARE(action.uploadedAttachment(), AttachmentItem());

        Outcome outcome;
        executeObserved(action, outcome);
        QVERIFY(settlesOnce([&] { return outcome.calls(); }));
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(client.transport.server.lastRequest().path, path);

        const AttachmentItem uploaded = action.uploadedAttachment();
        // The local id and file path survive, while the server id and address come from the reply:
        // id 900 becomes serverId 900.
        QCOMPARE(uploaded.id, local.id);
        QCOMPARE(uploaded.fileUrl, local.fileUrl);
        QCOMPARE(uploaded.serverUrl, QStringLiteral("https://files.example/900"));
        QCOMPARE(uploaded.serverId, 900);
        QVERIFY(uploaded.uploaded);
        QVERIFY(!uploaded.fromServer);
        // The reply names no component: the attachment's own stays.
        QCOMPARE(uploaded.componentId, 100);
        // The reply says size 12, yet the resulting item reports 0, and its distance is -1.
        QCOMPARE(uploaded.size(), qint64(0));
        QCOMPARE(uploaded.distance(), -1);
    }

    void failedUploadKeepsNoAttachment()
    {
        RestClient client;
        client.transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/4/audios"), 500,
                                         R"({"message":"Нет места"})");
        AttachmentUploaderAction action(attachment(ComponentType::Audio, writeFile(QStringLiteral("a.wav"))),
                                        client.repository.get());
        Outcome outcome;
        executeObserved(action, outcome);
        QVERIFY(settlesOnce([&] { return outcome.calls(); }));
        // The error text is the message field of the JSON body, not the status 500.
        QCOMPARE(outcome.errors, QStringList{QStringLiteral("Нет места")});
        QCOMPARE(action.uploadedAttachment(), AttachmentItem());
    }

    void kindWithoutUploadFails()
    {
        RestClient client;
        AttachmentUploaderAction action(attachment(ComponentType::PaperTemplates, writeFile(QStringLiteral("t.pdf"))),
                                        client.repository.get());
        Outcome outcome;
        executeObserved(action, outcome);
        // No wait comes before this check: an unsupported kind is reported inside execute, before
        // a request is made.
        QCOMPARE(outcome.errors, QStringList{QStringLiteral("Dont have this ComponentType: PAPER_TEMPLATES")});
        QCOMPARE(client.transport.server.requestCount(), 0);
    }

    void deletedUploadReportsNothing()
    {
        RestClient client;
        TestHttpServer::Reply slow;
        slow.body = R"({"id":1,"url":"u"})";
        // Held until the action is gone.
        slow.held = true;
        client.transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/4/images"), slow);

        // Held by pointer so that the test can destroy the action in the middle of its request.
        auto action = std::make_unique<AttachmentUploaderAction>(
            attachment(ComponentType::Photo, writeFile(QStringLiteral("p.jpg"))), client.repository.get());
        Outcome outcome;
        executeObserved(*action, outcome);
        // The request must have reached the server before the action is deleted, or the test would
        // cover an upload that never started.
        TRY_COMPARE(client.transport.server.requestCount(), 1);
        action.reset();
        client.transport.server.releaseHeld();
        // Silence cannot be awaited, so a fixed pause gives a late reply time to reach a callback.
        QTest::qWait(600);
        QCOMPARE(outcome.calls(), 0);
    }
};

TELVARION_TEST(AttachmentUploaderActionTest)

#include "AttachmentUploaderActionTest.moc"
