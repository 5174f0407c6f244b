/*
 * Runs Downloader against a scripted TestHttpServer and checks which callbacks fire, with what
 * cause, and what is left on disk. Most tests set a reply for one URL path, call the download()
 * helper, which waits for the end, and compare the returned DownloadOutcome with the file. The
 * server, folder and downloader are shared by the test functions, so each function has its own URL
 * path and undoes a setting it changes. The ended sign-in test builds its own downloader, session
 * and folder, and the cut-reply test calls BaseNetworkManager::bodyCutShort on a plain Qt reply.
 */
#include "EventWait.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestHttpServer.h"
#include "TestRegistry.h"

#include "network/Downloader.h"
#include "storage/settings/SignInSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Endings are counted, not flagged, so a download that reports twice shows up as calls() of 2.
struct DownloadOutcome
{
    int finished = 0;
    int errors = 0;
    QString message;
    NetworkFailure failure;
    // Pairs of received and total bytes in order of arrival; a total of -1 means the length is not
    // known.
    QList<QPair<qint64, qint64>> progress;

    // Progress reports are left out because they do not end a download.
    int calls() const { return finished + errors; }
};

/** A file that is there before the download. */
bool writeFile(const QString &path, const QByteArray &content)
{
    // WriteOnly truncates an existing file, and the QFile destructor closes it, so the content is
    // on disk when the caller goes on. A short or failed write makes the size comparison false.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A missing or unreadable file gives the same empty result as an empty file, so the tests compare
// with content that is not empty.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DownloaderTest : public QObject
{
    Q_OBJECT

private:
    // QtTest runs the test functions and their rows on one object, so replies, files and
    // downloader settings stay from one to the next.
    TestHttpServer m_server;
    QTemporaryDir m_dir;
    Downloader m_downloader;

    // Turns the callbacks into a returned value. QVERIFY cannot be used here, since it returns
    // nothing on failure and this function returns an outcome; a wrong number of endings is
    // therefore only logged, and the caller's comparisons must catch it. That warning also raises
    // the count failures() checks.
    DownloadOutcome download(const QString &url, const QString &path)
    {
        DownloadOutcome outcome;
        m_downloader.download(
            url, path, [&] { ++outcome.finished; },
            [&](qint64 received, qint64 total) { outcome.progress.append({received, total}); },
            [&](const NetworkFailure &failure) {
                ++outcome.errors;
                outcome.message = failure.text;
                outcome.failure = failure;
            });
        if (!settlesOnce([&] { return outcome.calls(); }))
            qWarning() << "download of" << url << "ended" << outcome.calls() << "times";
        return outcome;
    }

private slots:
    void writesTheFileReplacingAnOldOne()
    {
        const QString path = m_dir.filePath(QStringLiteral("avatar.jpg"));
        // The old content has 27 bytes and the new one 9, so writing over it without truncating
        // would leave 18 old bytes at the end and fail the comparison.
        QVERIFY(writeFile(path, "an older and longer content"));
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/files/a.jpg"), 200, "new image");

        const DownloadOutcome outcome = download(m_server.url(QStringLiteral("/files/a.jpg")), path);
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(fileContent(path), QByteArray("new image"));
        QVERIFY(!outcome.progress.isEmpty());
        // The last report must show the whole body, 9 of 9 bytes.
        QCOMPARE(outcome.progress.last(), qMakePair(qint64(9), qint64(9)));
    }

    // A message that ends in a space is a prefix: failures() appends the full path of the target
    // file before comparing. Other messages are compared as they stand.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        // The kind the caller acts on: a failure of the phone's own (the file cannot be written) waits for the
        // inspector, the server's refusal is a refusal, the rest a later try can mend.
        QTest::addColumn<int>("cause");
        using F = NetworkFailure;

        QTest::newRow("missing file") << 404 << QByteArray("body") << QStringLiteral("f.bin")
                                      << QStringLiteral("Ошибка загрузки файла (ContentNotFoundError). HTTP ошибка: 404")
                                      << int(F::ClientRefusal);
        QTest::newRow("empty file") << 200 << QByteArray() << QStringLiteral("f.bin")
                                    << QStringLiteral("Сервер вернул пустой файл") << int(F::Unreadable);
        QTest::newRow("server error") << 500 << QByteArray("body") << QStringLiteral("f.bin")
                                      << QStringLiteral("Ошибка загрузки файла (InternalServerError). HTTP ошибка: 500")
                                      << int(F::ServerFault);
        // Qt reports no network error for a redirect it does not follow, hence NoError in the
        // text; the status alone has to make this a failure.
        QTest::newRow("redirect not followed") << 302 << QByteArray("body") << QStringLiteral("f.bin")
                                               << QStringLiteral("Ошибка загрузки файла (NoError). HTTP ошибка: 302")
                                               << int(F::Redirected);
        QTest::newRow("missing folder") << 200 << QByteArray("body") << QStringLiteral("no/such/folder/f.bin")
                                        << QStringLiteral("Ошибка открытия файла на запись ") << int(F::NotStored);
        // The name "taken" is what makes failures() create a folder at the target path, so a new
        // name here needs the same change there.
        QTest::newRow("a folder in the file's place") << 200 << QByteArray("body") << QStringLiteral("taken")
                                                      << QStringLiteral("Ошибка открытия файла на запись ")
                                                      << int(F::NotStored);
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        QFETCH(int, cause);

        // The Location header goes out with every row but matters only for the 302 one.
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/f"), status, body, {{"Location", "/elsewhere"}});
        const QString path = m_dir.filePath(fileName);
        const bool folderInPlace = fileName == QLatin1String("taken");
        if (folderInPlace)
            QVERIFY(QDir().mkpath(path));
        // Made just before the download so that the count below covers the messages of this row
        // alone.
        MessageCatcher catcher;
        const DownloadOutcome outcome = download(m_server.url(QStringLiteral("/f")), path);

        QCOMPARE(outcome.finished, 0);
        // For "missing folder" the expected text is the prefix followed by the path ending in
        // no/such/folder/f.bin.
        QCOMPARE(outcome.message, message.endsWith(u' ') ? message + path : message);
        QCOMPARE(int(outcome.failure.cause), cause);
        // The folder in the way must survive, and in the other rows no folder may appear at the
        // path.
        QCOMPARE(QFileInfo(path).isDir(), folderInPlace);
        QVERIFY(!QFileInfo(path).isFile());
        // One failure gives one warning, neither silence nor a repeat.
        QCOMPARE(catcher.count(QtWarningMsg), 1);
    }

    void aStalledDownloadIsAbortedAndTheOldFileStays()
    {
        const QString path = m_dir.filePath(QStringLiteral("stalled.pdf"));
        QVERIFY(writeFile(path, "old"));
        // A held reply keeps the client waiting, so the stall timeout is what ends this download.
        TestHttpServer::Reply held;
        held.body = "never comes";
        held.held = true;
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/stalled"), held);
        m_downloader.setStallTimeoutMs(200);
        MessageCatcher catcher;
        const DownloadOutcome outcome = download(m_server.url(QStringLiteral("/stalled")), path);
        // The downloader is shared, so leaving 200 ms in place would let later tests run into the
        // short limit.
        m_downloader.setStallTimeoutMs(Downloader::stallTimeoutMs);
        m_server.releaseHeld();

        QCOMPARE(outcome.finished, 0);
        QCOMPARE(outcome.errors, 1);
        // Qt names an aborted reply OperationCanceledError, and the status is 0 because no status
        // line arrived. The text does not mention a stall, so the cause checked next is what tells
        // it apart.
        QCOMPARE(outcome.message, QStringLiteral("Ошибка загрузки файла (OperationCanceledError). HTTP ошибка: 0"));
        QCOMPARE(outcome.failure.cause, NetworkFailure::Stalled);
        QCOMPARE(fileContent(path), QByteArray("old"));
    }

    /**
     * The sign-in a download was asked under ends while the server holds the file: the caller hears of it
     * at once, and nothing the server sends afterwards takes the path or stays beside it.
     */
    void aDownloadOfAnEndedSignInNeverTakesItsPlace()
    {
        // A folder of its own lets the listing at the end expect exactly one file.
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("act.pdf"));
        QVERIFY(writeFile(path, "the next account's own"));
        // Declared before the downloader that keeps a pointer to it, so it is destroyed after it.
        SignInSession session;
        Downloader downloader;
        downloader.setSession(&session);
        TestHttpServer::Reply held;
        held.body = "the ended account's";
        held.held = true;
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/held"), held);
        DownloadOutcome outcome;
        MessageCatcher catcher;
        // The download() helper would block until the end, but here the sign-in must be renewed
        // while the request is open, so the callbacks are wired by hand.
        downloader.download(
            m_server.url(QStringLiteral("/held")), path, [&] { ++outcome.finished; }, {},
            [&](const NetworkFailure &failure) {
                ++outcome.errors;
                outcome.message = failure.text;
                outcome.failure = failure;
            });
        // Waits until the server has the request; renewing earlier would test a download that had
        // not yet reached it.
        TRY_COMPARE(m_server.requests(QStringLiteral("GET"), QStringLiteral("/held")).size(), 1);

        session.renew();
        TRY_COMPARE(outcome.errors, 1);
        QCOMPARE(outcome.message, SignInSession::changedText());
        QCOMPARE(outcome.failure.cause, NetworkFailure::AccountChanged);
        m_server.releaseHeld();
        // Gives the released reply time to arrive, so that a late callback or write would be seen
        // by the checks below.
        QTest::qWait(200);
        QCOMPARE(outcome.calls(), 1);
        QCOMPARE(fileContent(path), QByteArray("the next account's own"));
        // Hidden files are listed too, because entryList leaves them out by default and a leftover
        // temporary file could be one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("act.pdf")});
    }

    void chunkedReplyReportsUnknownTotal()
    {
        TestHttpServer::Reply chunked;
        // Long enough to arrive over more than Qt's 100 ms between two progress reports.
        chunked.body = QByteArray(160, 'c');
        chunked.chunked = true;
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/chunked"), chunked);
        const QString path = m_dir.filePath(QStringLiteral("chunked.bin"));

        const DownloadOutcome outcome = download(m_server.url(QStringLiteral("/chunked")), path);
        QCOMPARE(outcome.finished, 1);
        QVERIFY(!outcome.progress.isEmpty());
        // The first report is checked, not the last: once a reply has finished, Qt no longer gives
        // -1 as the total.
        QCOMPARE(outcome.progress.first().second, qint64(-1));
        QCOMPARE(fileContent(path), chunked.body);
    }

    // The "missing" column is how many bytes the test withholds from the count it passes to
    // bodyCutShort; the server itself sends the full body in every row.
    void aCutIsJudgedByTheAnnouncedLength_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<int>("missing");
        QTest::addColumn<bool>("cut");

        QTest::newRow("whole body") << QByteArray("application/octet-stream") << false << 0 << false;
        QTest::newRow("one byte missing") << QByteArray("application/octet-stream") << false << 1 << true;
        // The server compresses text; Qt hands over the decoded bytes, which no announced length counts.
        QTest::newRow("decoded body") << QByteArray("text/plain") << false << 1 << false;
        // A chunked reply announces no length, so even a count one byte short cannot be called a
        // cut.
        QTest::newRow("no length") << QByteArray("application/octet-stream") << true << 1 << false;
    }

    void aCutIsJudgedByTheAnnouncedLength()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, chunked);
        QFETCH(int, missing);
        QFETCH(bool, cut);

        TestHttpServer::Reply reply;
        reply.body = QByteArray(300, 'x');
        reply.chunked = chunked;
        reply.headers = {{"Content-Type", contentType}};
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/judged"), reply);

        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> answer(
            manager.get(QNetworkRequest(QUrl(m_server.url(QStringLiteral("/judged"))))));
        TRY_VERIFY(answer->isFinished());
        const QByteArray received = answer->readAll();
        QCOMPARE(received, reply.body);
        // Confirms what the rows rely on: text arrives compressed and the other type does not.
        QCOMPARE(answer->hasRawHeader("Content-Encoding"), contentType.startsWith("text/"));
        // With 300 bytes received and 1 missing, 299 is judged against an announced 300 and counts
        // as cut; with 0 missing, 300 matches.
        QCOMPARE(BaseNetworkManager::bodyCutShort(answer.get(), received.size() - missing), cut);
    }

    void aCompressedFileIsSavedDecoded()
    {
        // 32 bytes repeated 40 times make 1280, which compress to far fewer, so the announced
        // length differs from the size of the saved file.
        const QByteArray content = QByteArray("a text that travels compressed; ").repeated(40);
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/files/packed.txt"), 200, content,
                          {{"Content-Type", "text/plain"}});
        const QString path = m_dir.filePath(QStringLiteral("packed.txt"));

        const DownloadOutcome outcome = download(m_server.url(QStringLiteral("/files/packed.txt")), path);
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(fileContent(path), content);
    }

    void anEmptyUrlEndsInOneErrorWithoutARequest()
    {
        const int before = m_server.requestCount();
        int finished = 0;
        int progress = 0;
        QStringList errors;
        NetworkFailure failure;
        m_downloader.download(
            QString(), m_dir.filePath(QStringLiteral("x")), [&] { ++finished; }, [&](qint64, qint64) { ++progress; },
            [&](const NetworkFailure &failed) {
                errors << failed.text;
                failure = failed;
            });
        // Leaves time for a stray second callback or a request to show up before the counts are
        // checked.
        QTest::qWait(100);
        QCOMPARE(finished, 0);
        QCOMPARE(progress, 0);
        // Comparing the whole list checks the text and that there was exactly one error.
        QCOMPARE(errors, QStringList{QStringLiteral("Не указан адрес файла для загрузки")});
        // Nothing stored tells where the file is: no later try finds it either.
        QCOMPARE(failure.cause, NetworkFailure::Unaddressable);
        // The shared server has counted the requests of earlier tests, so only the difference
        // means anything.
        QCOMPARE(m_server.requestCount(), before);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x"))));
    }
};

TELVARION_TEST(DownloaderTest)
#include "DownloaderTest.moc"
