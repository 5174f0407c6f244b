/*
 * Runs the support use cases end to end: screenshots go up, issues come down with their
 * attachments, and the issue list is edited, all through the REST client against a local HTTP
 * server. A test builds its own fixture, sets the server's replies by method and path, calls the
 * interactor and spins the event loop until a callback has run. It then compares what the
 * callbacks received with the requests the server recorded and with the state the interactor
 * keeps. A reply has to be in place before the request that needs it, and some tests replace it
 * inside a callback to steer the next request.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "interactors/support/SupportInteractor.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/SupportRepository.h"

#include <QTest>

#include <memory>

namespace {

// Shared by the replies the tests set and by uploadRequests(), which compares the whole path for
// equality.
const QString uploadPath = QStringLiteral("/api/v1/support/attachments");

// One id fills both places of %1, because arg() replaces each occurrence of the marker:
// uploadReply(31) gives id 31 and url /files/31.jpg. A record that mixes the answers of two
// uploads therefore shows in the comparison.
QByteArray uploadReply(int id)
{
    return QStringLiteral(R"({"id":%1,"url":"/files/%1.jpg"})").arg(id).toUtf8();
}

/** Support use cases over the real REST client against a local server, with their own data folder. */
struct SupportFixture
{
    // Files downloaded for an issue land below this folder. As the first member it exists before
    // the others are built and is destroyed after them.
    TemporaryDataFolder dataFolder;
    RestClient client;
    SupportRepository store;
    FilePathsRepository paths;
    // Declared last because it takes pointers to objects owned by the members above. Members are
    // destroyed in reverse order, so the interactor goes before anything it points to.
    SupportInteractor interactor{&store, &paths, client.transport.settings.store.get(), client.repository.get()};

    TestHttpServer &server() { return client.transport.server; }

    /** A screenshot in the temporary folder. */
    QString screenshot(const QString &name, const QByteArray &content = "image")
    {
        // The name is also the file name the server sees in the upload, which is how
        // newFilesUploadOneAfterAnother() tells the files apart.
        const QString path = client.transport.settings.dir.filePath(name);
        QFile file(path);
        // WriteOnly truncates, so a second call with the same name leaves only the newer content.
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    // Counts by path alone, whatever the server answered, so a refused upload counts too: one 201
    // followed by one 500 gives 2.
    int uploadRequests() const
    {
        int count = 0;
        for (const TestHttpServer::Request &request : client.transport.server.requests())
            count += request.path == uploadPath ? 1 : 0;
        return count;
    }

    /** Loads the issue; tells whether exactly one callback ran. */
    bool loadIssue(int id, QString *message)
    {
        return settles([&](auto done, auto error) { interactor.loadIssue(id, done, error); }, message);
    }
};

// A file that cannot be opened gives an empty array, so a comparison with non-empty bytes also
// proves that the file exists.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and takes a slot named like a
// test plus "_data" as the table of that test.
class SupportInteractorTest : public QObject
{
    Q_OBJECT

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The second item already has a url, so it is neither sent nor listed in the result; the other
    // three go up in list order. Ids 31, 32 and 33 can only match a, b and c when each upload
    // waits for the one before it, since the server holds a single reply for the path at a time.
    void newFilesUploadOneAfterAnother()
    {
        SupportFixture fixture;
        const QList<SupportAttachmentItem> items = {
            SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("a.jpg")), QString()),
            SupportAttachmentItem(9, fixture.screenshot(QStringLiteral("sent.jpg")), QStringLiteral("/files/9.jpg")),
            SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("b.jpg")), QString()),
            SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("c.jpg")), QString()),
        };
        // Each finished upload sets the reply of the next, so every record shows its own server id.
        int steps = 0;
        fixture.server().setReply(QStringLiteral("POST"), uploadPath, 201, uploadReply(31));
        // Keeps the records of each completion call, so a second call would show as a size of 2
        // instead of overwriting the first.
        QList<QList<SupportAttachmentItem>> completions;
        QString message;
        fixture.interactor.uploadAttachments(
            items,
            [&] {
                ++steps;
                // steps is already raised here: after the first upload the next reply carries 31 +
                // 1 = 32, after the second 33. The reply set after the third upload, with 34, is
                // not requested.
                fixture.server().setReply(QStringLiteral("POST"), uploadPath, 201, uploadReply(31 + steps));
            },
            [&](const QList<SupportAttachmentItem> &uploaded) { completions.append(uploaded); },
            [&](const QString &text) { message = text; });

        // An error ends the wait as well, so a failed batch is reported by its message below and
        // not by a timeout.
        QVERIFY(QTest::qWaitFor([&] { return !completions.isEmpty() || !message.isEmpty(); }, EventWait::limitMs));
        // Leaves time for a surplus callback to arrive before the counts are compared.
        QTest::qWait(50);
        QCOMPARE(message, QString());
        QCOMPARE(steps, 3);
        QCOMPARE(completions.size(), 1);
        // Each record keeps its local path and takes its id and url from the server's answer.
        QCOMPARE(completions.first(), QList<SupportAttachmentItem>({
            SupportAttachmentItem(31, items.at(0).filePath, QStringLiteral("/files/31.jpg")),
            SupportAttachmentItem(32, items.at(2).filePath, QStringLiteral("/files/32.jpg")),
            SupportAttachmentItem(33, items.at(3).filePath, QStringLiteral("/files/33.jpg")),
        }));
        QStringList sentNames;
        // value(0) gives a default part for a request without parts, so a missing file shows as an
        // empty name in the comparison.
        for (const TestHttpServer::Request &request : fixture.server().requests())
            sentNames.append(request.parts.value(0).fileName);
        QCOMPARE(sentNames, QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    }

    void uploadsThatSendNothing_data()
    {
        QTest::addColumn<bool>("secondWithoutPath");
        QTest::addColumn<QString>("message");

        // The first file could be sent, yet no request may reach the server: the paths have to be
        // checked for the whole list before the first upload starts. The ids are not zero in this
        // row, so it is the empty url that marks a file as still to be sent.
        QTest::newRow("second file without local path") << true << QStringLiteral("Путь к скриншоту не найден");
        QTest::newRow("every file on the server already") << false << QString();
    }

    void uploadsThatSendNothing()
    {
        QFETCH(bool, secondWithoutPath);
        QFETCH(QString, message);
        SupportFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), uploadPath, 201, uploadReply(31));
        const QString url = secondWithoutPath ? QString() : QStringLiteral("/files/1.jpg");
        const QList<SupportAttachmentItem> items = {
            SupportAttachmentItem(1, fixture.screenshot(QStringLiteral("a.jpg")), url),
            SupportAttachmentItem(2, secondWithoutPath ? QString() : fixture.screenshot(QStringLiteral("b.jpg")), url),
        };

        int completions = 0;
        // Starts with one blank record, so the list can be empty at the end only if the completion
        // callback assigned an empty one.
        QList<SupportAttachmentItem> uploaded = {SupportAttachmentItem()};
        QString reported;
        fixture.interactor.uploadAttachments(
            items, nullptr,
            [&](const QList<SupportAttachmentItem> &records) {
                ++completions;
                uploaded = records;
            },
            [&](const QString &text) { reported = text; });
        TRY_VERIFY(completions > 0 || !reported.isEmpty());
        // A request sent by mistake gets time to reach the server before it is counted.
        QTest::qWait(100);

        QCOMPARE(reported, message);
        // The two outcomes exclude each other: a row with a message expects no completion, a row
        // without one expects exactly one.
        QCOMPARE(completions, message.isEmpty() ? 1 : 0);
        if (completions == 1)
            QVERIFY(uploaded.isEmpty());
        QCOMPARE(fixture.uploadRequests(), 0);
    }

    // The first upload succeeds and its step callback switches the reply to 500, so b.jpg fails
    // and c.jpg is not sent. That makes one step, two requests and no completion, and the text is
    // the message field of the server's reply.
    void failedUploadEndsTheBatch()
    {
        SupportFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), uploadPath, 201, uploadReply(31));
        int steps = 0;
        int completions = 0;
        QString message;
        fixture.interactor.uploadAttachments(
            {SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("a.jpg")), QString()),
             SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("b.jpg")), QString()),
             SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("c.jpg")), QString())},
            [&] {
                ++steps;
                fixture.server().setReply(QStringLiteral("POST"), uploadPath, 500, R"({"message":"Файл не принят"})");
            },
            [&](const QList<SupportAttachmentItem> &) { ++completions; },
            [&](const QString &text) { message = text; });

        QVERIFY(QTest::qWaitFor([&] { return !message.isEmpty(); }, EventWait::limitMs));
        QTest::qWait(100);
        QCOMPARE(message, QStringLiteral("Файл не принят"));
        QCOMPARE(steps, 1);
        QCOMPARE(completions, 0);
        QCOMPARE(fixture.uploadRequests(), 2);
    }

    // Both addresses end in shot.png and differ only in their folder. If the local name came from
    // the last segment alone, the second download would replace the first and both records would
    // read "second bytes".
    void filesOfOneNameKeepTheirOwnContent()
    {
        SupportFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/a/shot.png"), 200, "first bytes");
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/b/shot.png"), 200, "second bytes");
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the first
        // address could not be taken for the second marker.
        fixture.server().setReply(
            QStringLiteral("GET"), QStringLiteral("/api/v1/support/issues/7"), 200,
            QStringLiteral(R"({"id":7,"ticket":"T-7","attachments":[{"id":41,"url":"%1"},{"id":42,"url":"%2"}]})")
                .arg(fixture.server().url(QStringLiteral("/files/a/shot.png")),
                     fixture.server().url(QStringLiteral("/files/b/shot.png")))
                .toUtf8());

        QString message;
        QVERIFY(fixture.loadIssue(7, &message));
        QCOMPARE(message, QString());
        const boost::optional<IssueItem> issue = fixture.interactor.currentIssue();
        QVERIFY(issue);
        QCOMPARE(issue->attachments.size(), 2);
        QCOMPARE(issue->attachments.at(0).id, 41);
        QCOMPARE(issue->attachments.at(1).url, fixture.server().url(QStringLiteral("/files/b/shot.png")));
        QCOMPARE(fileContent(issue->attachments.at(0).filePath), QByteArray("first bytes"));
        QCOMPARE(fileContent(issue->attachments.at(1).filePath), QByteArray("second bytes"));
        // Local copies are kept in a folder per issue, here the one of issue 7.
        QVERIFY(issue->attachments.at(0).filePath.startsWith(fixture.dataFolder.filePath(QStringLiteral("support/7/"))));
    }

    void failedLoadLeavesNoCurrentIssue_data()
    {
        QTest::addColumn<int>("issueStatus");
        QTest::addColumn<QString>("attachmentUrl");
        QTest::addColumn<QString>("message");

        QTest::newRow("request fails") << 500 << QString() << QStringLiteral("Нет доступа");
        QTest::newRow("attachment without address") << 200 << QString() << QStringLiteral("Путь к скриншоту не найден");
        QTest::newRow("download fails") << 200 << QStringLiteral("/files/broken.png")
                                          << QStringLiteral("Ошибка загрузки файла (InternalServerError). HTTP ошибка: 500");
    }

    // A first load succeeds so that there is a current issue to lose. The second load of the same
    // issue then fails in one of three places, and the old issue must not remain as if it were the
    // answer.
    void failedLoadLeavesNoCurrentIssue()
    {
        QFETCH(int, issueStatus);
        QFETCH(QString, attachmentUrl);
        QFETCH(QString, message);
        SupportFixture fixture;
        const QString issuePath = QStringLiteral("/api/v1/support/issues/7");
        fixture.server().setReply(QStringLiteral("GET"), issuePath, 200, R"({"id":7,"ticket":"T-7"})");
        QString reported;
        QVERIFY(fixture.loadIssue(7, &reported));
        QVERIFY(fixture.interactor.currentIssue());
        QCOMPARE(fixture.interactor.currentIssue()->attachments, QList<SupportAttachmentItem>());

        // Stays empty when the row has no address, so that the attachment in the reply has a blank
        // url.
        const QString url = attachmentUrl.isEmpty() ? QString() : fixture.server().url(attachmentUrl);
        if (!url.isEmpty())
            fixture.server().setReply(QStringLiteral("GET"), attachmentUrl, 500);
        // Replaces the successful reply set above for the same method and path.
        fixture.server().setReply(
            QStringLiteral("GET"), issuePath, issueStatus,
            issueStatus == 200
                ? QStringLiteral(R"({"id":7,"attachments":[{"id":41,"url":"%1"}]})").arg(url).toUtf8()
                : QByteArray(R"({"message":"Нет доступа"})"));
        QVERIFY(fixture.loadIssue(7, &reported));

        QCOMPARE(reported, message);
        QVERIFY(!fixture.interactor.currentIssue());
    }

    // The upload is still waiting for its delayed reply when the download is asked for. The
    // download is turned down and the running upload still finishes with its own record.
    void transferWhileABatchRunsIsRefused()
    {
        SupportFixture fixture;
        TestHttpServer::Reply slow;
        slow.status = 201;
        slow.body = uploadReply(31);
        slow.delayMs = 300;
        fixture.server().setReply(QStringLiteral("POST"), uploadPath, slow);
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/x.png"), 200, "x");

        QList<SupportAttachmentItem> uploaded;
        QString uploadError;
        fixture.interactor.uploadAttachments(
            {SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("a.jpg")), QString())}, nullptr,
            [&](const QList<SupportAttachmentItem> &records) { uploaded = records; },
            [&](const QString &text) { uploadError = text; });
        QString refusal;
        int downloads = 0;
        fixture.interactor.downloadAttachments(
            7, {SupportAttachmentItem(1, QString(), fixture.server().url(QStringLiteral("/files/x.png")))},
            [&](const QList<SupportAttachmentItem> &) { ++downloads; }, [&](const QString &text) { refusal = text; });

        // Compared without running the event loop first: the refusal has to arrive during the call
        // itself.
        QCOMPARE(refusal, GroupAsyncAction::busyMessage());
        QVERIFY(QTest::qWaitFor([&] { return !uploaded.isEmpty() || !uploadError.isEmpty(); }, EventWait::limitMs));
        QCOMPARE(uploadError, QString());
        // The wait ended without an error, so the list is not empty and first() is valid.
        QCOMPARE(uploaded.first().id, 31);
        QCOMPARE(downloads, 0);
    }

    // Uses an interactor of its own beside the fixture's, so it can be destroyed while the client
    // and the server live on. One counter serves all three callbacks, because none of them may
    // run.
    void uploadReplyAfterItsInteractorIsGoneCallsNothing()
    {
        SupportFixture fixture;
        TestHttpServer::Reply slow;
        slow.status = 201;
        slow.body = uploadReply(31);
        // Held until the interactor is gone.
        slow.held = true;
        fixture.server().setReply(QStringLiteral("POST"), uploadPath, slow);
        auto interactor = std::make_unique<SupportInteractor>(&fixture.store, &fixture.paths,
                                                              fixture.client.transport.settings.store.get(),
                                                              fixture.client.repository.get());
        int calls = 0;
        interactor->uploadAttachments({SupportAttachmentItem(0, fixture.screenshot(QStringLiteral("a.jpg")), QString())},
                                      [&] { ++calls; }, [&](const QList<SupportAttachmentItem> &) { ++calls; },
                                      [&](const QString &) { ++calls; });
        // The request has to be at the server before the interactor goes; otherwise the test could
        // pass without a reply ever being under way.
        QVERIFY(QTest::qWaitFor([&] { return fixture.uploadRequests() == 1; }, EventWait::limitMs));
        interactor.reset();
        fixture.server().releaseHeld();
        QTest::qWait(400);
        QCOMPARE(calls, 0);
    }

    // Each issue the server returns goes to the front of the kept list, and an older entry with
    // the same id gives way to it. The order runs 5,6 then 6,5 then 8,6,5 and finally 9,8,6,5.
    void issueListEdits()
    {
        SupportFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/support/issues"), 200,
                                  R"([{"id":5,"ticket":"T-5"},{"id":6,"ticket":"T-6"}])");
        fixture.server().setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/support/issues/6/cancel"), 200,
                                  R"({"id":6,"ticket":"T-6","state_name":"Отменена"})");
        fixture.server().setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/support/issues/8/cancel"), 200,
                                  R"({"id":8,"ticket":"T-8"})");
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/support/issues"), 201,
                                  R"({"id":9,"ticket":"T-9"})");
        // Reads the interactor's list anew at each call, so every check sees the state after the
        // latest edit.
        const auto tickets = [&] {
            QStringList list;
            for (const IssueItem &issue : fixture.interactor.issues())
                list.append(issue.ticket);
            return list;
        };

        QVERIFY(settles([&](auto done, auto error) { fixture.interactor.loadSupportIssues(done, error); }));
        QCOMPARE(tickets(), QStringList({"T-5", "T-6"}));
        QVERIFY(settles([&](auto done, auto error) { fixture.interactor.cancelIssue(6, done, error); }));
        QCOMPARE(tickets(), QStringList({"T-6", "T-5"}));
        QCOMPARE(fixture.interactor.issues().first().stateName, QStringLiteral("Отменена"));
        // An issue the list does not hold still goes first.
        QVERIFY(settles([&](auto done, auto error) { fixture.interactor.cancelIssue(8, done, error); }));
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor.sendReport(ReportRequest(), SupportSystemInfo(), done, error);
        }));
        QCOMPARE(tickets(), QStringList({"T-9", "T-8", "T-6", "T-5"}));
    }

    // Without a stored user the id is an empty string and not "0". The user is stored after the
    // interactor was built, so the value has to be read at each call.
    void agentIdComesFromTheStoredUser()
    {
        SupportFixture fixture;
        QCOMPARE(fixture.interactor.agentId(), QString());
        QVERIFY(fixture.client.transport.settings.store->setAgentInfo(412, QStringLiteral("a@b.c"), QString(), QString()));
        QCOMPARE(fixture.interactor.agentId(), QStringLiteral("412"));
    }
};

TELVARION_TEST(SupportInteractorTest)
#include "SupportInteractorTest.moc"
