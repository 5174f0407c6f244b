#include "DocumentsFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "model/account/AgentDataHeader.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kGet = QStringLiteral("GET");
const QString kPostMethod = QStringLiteral("POST");
const QString kAnswers = QStringLiteral("/api/v1/executions/5/answers");
const QString kProtocol = QStringLiteral("/files/protocol.pdf");
const QByteArray kProtocolBytes = "%PDF-1.4 protocol";

/**
 * The document component 41 of execution 5 with the queue of the execution screen, the system model's
 * end as the program runs it at exit, and a start of the queue as the program starts it.
 */
struct StartsFixture : DocumentsFixture
{
    TaskProgressViewModel queue{&parts.networkState, &progressInteractor, &stateManager, &contextInteractor,
                                parts.systemModel.get(), &parts.info, &router};

    /** The inspector's sign-in, accepted as a sign-in is: the queue sends only under one. */
    StartsFixture()
    {
        REQUIRE_WRITTEN(settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
        settings()->session()->renew();
    }

    /**
     * What every exit runs: a system model, wired as the program wires it, ends, and the files it downloaded
     * for viewing go with it.
     */
    void endOfRun()
    {
        SystemModel ending(&parts.networkState, &parts.version, &parts.info, &parts.downloads, settings(), &paths,
                           geoManager.get());
        ending.setAnswerFiles(&progressInteractor);
    }

    /** Execution 5 marked ready; the server takes its document and its answers; the queue starts. */
    void startQueue()
    {
        server().setReply(kPostMethod, documentUploadPath, 200,
                          R"({"id":901,"url":"https:\/\/files.example/901.pdf","size":17})");
        server().setReply(kPostMethod, kAnswers, 200, R"({"success":true})");
        QVERIFY(progressInteractor.updateExecutionState(5, true));
        emit queue.restartBackgroundSending();
    }

    /** The print form "Протокол" generated for the document component, served at kProtocol. */
    void offerProtocol()
    {
        server().setReply(kGet, printFormPath, 200,
                          QStringLiteral(R"({"id":5,"name":"Протокол","url":"%1","size":17})")
                              .arg(url(kProtocol))
                              .toUtf8());
        serveFile(kProtocol, kProtocolBytes);
    }

    /** The content of the file the first document upload carried. */
    QByteArray uploaded() const
    {
        for (const TestHttpServer::Part &part : requests(kPostMethod, documentUploadPath).value(0).parts) {
            if (!part.fileName.isEmpty())
                return part.content;
        }
        return QByteArray();
    }

    AttachmentItem row() { return storage()->getFileAttachments(5).value(0); }

    /** The messages shown that name question 101's file as missing. */
    int namedMissing() const
    {
        return errors().filter(QStringLiteral("Файл ответа на вопрос «question 101»")).size();
    }
};

} // namespace

class AnswerFilesAcrossStartsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aGeneratedDocumentIsSentAfterAnExitAndAStart()
    {
        StartsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        fixture.offerProtocol();
        QObject *document = fixture.document();

        call(document, "getPaperTemplate", {3, QStringLiteral("ap-1"), 1});
        TRY_COMPARE(document->property("attachmentsCount").toInt(), 1);
        const QString stored = fixture.row().fileUrl;
        QVERIFY2(!stored.startsWith(SystemModel::viewingFolder()), qPrintable(stored));

        fixture.endOfRun();
        QCOMPARE(fileContent(stored), kProtocolBytes);
        fixture.startQueue();
        TRY_COMPARE(fixture.requestsTo(kAnswers), 1);
        QCOMPARE(fixture.requests(kPostMethod, documentUploadPath).size(), 1);
        QCOMPARE(fixture.uploaded(), kProtocolBytes);
        // The document was there: nothing had to be fetched again.
        QCOMPARE(fixture.requestsTo(kProtocol), 1);
        QVERIFY(fixture.errors().isEmpty());
    }

    void anOlderRowInTheViewingFolderIsFetchedAgainOrNamed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("sent");

        const QString own = QStringLiteral("own");
        // Nothing listens there: the connection is refused.
        const QString refused = QStringLiteral("http://127.0.0.1:1/files/protocol.pdf");
        // An older version's exit cleared the viewing folder; a kill left the empty file a download began with;
        // this version's exit leaves a file a row holds.
        const QString removed = QStringLiteral("removed");
        const QString empty = QStringLiteral("empty");
        const QString whole = QStringLiteral("whole");
        QTest::newRow("older exit, address serves it") << own << 200 << kProtocolBytes << removed << true;
        QTest::newRow("kill left it empty, address serves it") << own << 200 << kProtocolBytes << empty << true;
        QTest::newRow("older exit, address gone") << own << 404 << QByteArray("gone") << removed << false;
        QTest::newRow("older exit, server fails") << own << 500 << QByteArray("failed") << removed << false;
        QTest::newRow("older exit, server gives an empty file") << own << 200 << QByteArray() << removed << false;
        QTest::newRow("older exit, connection refused") << refused << 200 << kProtocolBytes << removed << false;
        QTest::newRow("kill left it empty, address gone") << own << 404 << QByteArray("gone") << empty << false;
        QTest::newRow("older exit, no address") << QString() << 200 << kProtocolBytes << removed << false;
        // Status 0: the server takes the request and never answers.
        QTest::newRow("older exit, server never answers") << own << 0 << QByteArray() << removed << false;
        QTest::newRow("kill left it empty, no address") << QString() << 200 << kProtocolBytes << empty << false;
        QTest::newRow("exit, address gone") << own << 404 << QByteArray("gone") << whole << true;
        QTest::newRow("exit, no address") << QString() << 200 << kProtocolBytes << whole << true;
    }

    void anOlderRowInTheViewingFolderIsFetchedAgainOrNamed()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(QByteArray, served);
        QFETCH(QString, left);
        QFETCH(bool, sent);
        StartsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        if (status == 0) {
            TestHttpServer::Reply held;
            held.held = true;
            fixture.server().setReply(kGet, kProtocol, held);
            fixture.progressInteractor.setFileFetchStallTimeoutMs(300);
        } else {
            fixture.serveFile(kProtocol, served, status);
        }
        if (address == QLatin1String("own"))
            address = fixture.url(kProtocol);
        // What an older version stored for a generated document.
        const QString old = SystemModel::viewingFolder() + "/protocol.pdf";
        if (left != QLatin1String("removed"))
            writeFile(old, left == QLatin1String("empty") ? "" : kProtocolBytes);
        QVERIFY(fixture.attach(41, ComponentType(ComponentType::Document), old, address) > 0);
        MessageCatcher quiet;
        if (left == QLatin1String("whole")) {
            const QString copy = writeFile(SystemModel::viewingFolder() + "/opened.pdf", "a copy for viewing");
            fixture.endOfRun();
            QVERIFY(!QFileInfo::exists(copy));
            QCOMPARE(fileContent(old), kProtocolBytes);
        }

        fixture.startQueue();
        if (sent) {
            TRY_COMPARE(fixture.requestsTo(kAnswers), 1);
            QCOMPARE(fixture.requests(kPostMethod, documentUploadPath).size(), 1);
            QCOMPARE(fixture.uploaded(), kProtocolBytes);
            const QString now = fixture.row().fileUrl;
            // A file fetched again lies with the execution's media; a whole one is sent from where it is.
            if (left == QLatin1String("whole")) {
                QCOMPARE(now, old);
                QCOMPARE(fixture.requestsTo(kProtocol), 0);
            } else {
                QVERIFY2(!now.startsWith(SystemModel::viewingFolder()), qPrintable(now));
            }
            QCOMPARE(fileContent(now), kProtocolBytes);
            QCOMPARE(fixture.namedMissing(), 0);
        } else {
            TRY_VERIFY(fixture.namedMissing() > 0);
            // Never an empty or missing file sent, and no answers naming a file the server has not got.
            QCOMPARE(fixture.requests(kPostMethod, documentUploadPath).size(), 0);
            QCOMPARE(fixture.requestsTo(kAnswers), 0);
            QCOMPARE(fixture.row().fileUrl, old);
            fixture.server().releaseHeld();
        }
    }

    /** The inspector removes the file on the page while the send fetches it again: it stays removed. */
    void aRowRemovedWhileItsFileIsFetchedStaysRemoved()
    {
        StartsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        TestHttpServer::Reply held;
        held.body = kProtocolBytes;
        held.held = true;
        fixture.server().setReply(kGet, kProtocol, held);
        const QString gone = SystemModel::viewingFolder() + "/protocol.pdf";
        QVERIFY(fixture.attach(41, ComponentType(ComponentType::Document), gone, fixture.url(kProtocol)) > 0);
        MessageCatcher quiet;
        fixture.startQueue();
        TRY_COMPARE(fixture.requestsTo(kProtocol), 1);

        QVERIFY(fixture.progressInteractor.removeAttachment(ProgressFixture::key(41), fixture.row()));
        QVERIFY(fixture.storage()->getFileAttachments(5).isEmpty());
        fixture.server().releaseHeld();

        TRY_COMPARE(fixture.requestsTo(kAnswers), 1);
        QVERIFY(fixture.storage()->getFileAttachments(5).isEmpty());
        QCOMPARE(fixture.requests(kPostMethod, documentUploadPath).size(), 0);
    }

    void aDownloadCutShortLeavesNoRowOnAPartAndIsFetchedAtTheNextStart_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("emptyLeft");
        // Held: the state a kill finds while the body is still on its way.
        QTest::newRow("killed while the body arrives") << true << false;
        QTest::newRow("reply cut mid-body") << false << false;
        // What an older version's kill left: the empty file its download began with, in the row.
        QTest::newRow("an older kill's empty file, killed again") << true << true;
        QTest::newRow("an older kill's empty file, reply cut") << false << true;
    }

    void aDownloadCutShortLeavesNoRowOnAPartAndIsFetchedAtTheNextStart()
    {
        QFETCH(bool, held);
        QFETCH(bool, emptyLeft);
        StartsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        // A document the server holds, whose copy on the device is gone.
        const QString gone = SystemModel::viewingFolder() + "/older-copy.pdf";
        if (emptyLeft)
            writeFile(gone, QByteArray());
        const int id = fixture.attach(41, ComponentType(ComponentType::Document), gone, fixture.url(kProtocol), true);
        QVERIFY(id > 0);
        TestHttpServer::Reply cut;
        cut.body = kProtocolBytes;
        cut.held = held;
        cut.dropAfter = held ? -1 : 4;
        fixture.server().setReply(kGet, kProtocol, cut);
        MessageCatcher quiet;

        fixture.document();
        TRY_COMPARE(fixture.requestsTo(kProtocol), 1);
        if (!held)
            TRY_COMPARE(fixture.errors().size(), 1);
        const QString target = fixture.progressInteractor.fetchedFilePath(fixture.row());
        QCOMPARE(fixture.row().fileUrl, gone);
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QFileInfo(gone).size(), qint64(0));
        // Nor is an empty file made anywhere for a later start to take.
        QVERIFY(!QFileInfo::exists(SystemModel::viewingFolder() + "/protocol.pdf"));

        // The next start builds the component again, and the file comes whole.
        fixture.serveFile(kProtocol, kProtocolBytes);
        QObject *again = fixture.document();
        QSignalSpy counted(again, SIGNAL(attachmentsCountChanged(int)));
        TRY_COMPARE(fixture.row().fileUrl, target);
        QCOMPARE(fileContent(target), kProtocolBytes);
        TRY_VERIFY(!counted.isEmpty());
        QCOMPARE(call(again, "attachmentSource", {0}).toString().isEmpty(), false);
        fixture.server().releaseHeld();
    }
};

TELVARION_TEST(AnswerFilesAcrossStartsTest)
#include "AnswerFilesAcrossStartsTest.moc"
