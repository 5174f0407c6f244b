/*
 * Runs avatar and document downloads against a test HTTP server and checks both the callbacks and
 * the files left on disk. init() gives every test row a new data folder, while the server and the
 * repository live as long as the test object. Request counts therefore carry over from row to row
 * and are compared with a count taken beforehand. Avatar downloads that should reach the server go
 * through downloadAvatar(), which turns the asynchronous callback into a list of paths.
 */
#include "EventWait.h"
#include "TemporaryDataFolder.h"
#include "TestHttpServer.h"
#include "TestRegistry.h"

#include "network/DownloadFilesRepository.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

// Encodes a real image in memory, so the body is PNG whatever suffix the URL of a test row ends
// in.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class FileDownloadsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can put a new folder in place for each row and cleanup() can
    // drop it.
    std::unique_ptr<TemporaryDataFolder> m_data;
    TestHttpServer m_server;
    DownloadFilesRepository m_downloads;

    /** The paths onDone received, after the download has settled: a call expected is waited for. */
    QStringList downloadAvatar(const QString &path, bool callExpected, QString *returned = nullptr)
    {
        QStringList done;
        // Must be read before the download starts, because the server has already counted the
        // requests of earlier rows.
        const int requestsBefore = m_server.requestCount();
        const QString started = m_downloads.downloadUserAvatar(
            m_server.url(path), [&done](const QString &finalPath) { done.append(finalPath); });
        if (returned)
            *returned = started;
        // Every case asks the server: without the request, no answer the caller compares would mean anything.
        if (!QTest::qWaitFor([&] { return m_server.requestCount() > requestsBefore; }, EventWait::limitMs))
            QTest::qFail("the avatar request never reached the server", __FILE__, __LINE__);
        // A download that calls nothing is the expected end of some cases: there a little wait lets a wrong call
        // show. After a call, a moment more lets a second call show.
        if (QTest::qWaitFor([&] { return !done.isEmpty(); }, callExpected ? EventWait::limitMs : 500))
            QTest::qWait(50);
        // An empty list means that no call came within the wait; two entries mean that the
        // callback ran twice.
        return done;
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TemporaryDataFolder>();
        // When init() fails, Qt Test skips the test function, so no row runs without its folder.
        QVERIFY(m_data->isValid());
    }

    void cleanup() { m_data.reset(); }

    // startName is the file name chosen from the URL alone, finalName the one after the content is
    // known. For example, /photo.JPG starts as userAvatar.JPG, with its case kept, and ends as
    // userAvatar.png because the body is PNG.
    void givesTheAvatarTheSuffixOfItsContent_data()
    {
        QTest::addColumn<QString>("urlPath");
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("finalName");

        QTest::newRow("no suffix") << QStringLiteral("/avatar") << QStringLiteral("userAvatar")
                                   << QStringLiteral("userAvatar.png");
        QTest::newRow("wrong suffix") << QStringLiteral("/a.jpg") << QStringLiteral("userAvatar.jpg")
                                      << QStringLiteral("userAvatar.png");
        QTest::newRow("upper-case suffix") << QStringLiteral("/photo.JPG") << QStringLiteral("userAvatar.JPG")
                                           << QStringLiteral("userAvatar.png");
        QTest::newRow("right suffix") << QStringLiteral("/b.png") << QStringLiteral("userAvatar.png")
                                      << QStringLiteral("userAvatar.png");
    }

    void givesTheAvatarTheSuffixOfItsContent()
    {
        QFETCH(QString, urlPath);
        QFETCH(QString, startName);
        QFETCH(QString, finalName);
        m_server.setReply(QStringLiteral("GET"), urlPath, 200, pngBytes());

        QString started;
        const QStringList done = downloadAvatar(urlPath, true, &started);
        QCOMPARE(started, m_data->filePath(QStringLiteral("media/") + startName));
        // The data folder's own name holds "jpg": only the file's suffix may change.
        QCOMPARE(done, QStringList{m_data->filePath(QStringLiteral("media/") + finalName)});
        // QCOMPARE leaves the function when it fails, so the list holds exactly one path here and
        // first() has something to return.
        QVERIFY(QFileInfo::exists(done.first()));
        // Listing the whole folder shows that the start name is gone too: after /a.jpg, a
        // userAvatar.jpg left beside userAvatar.png would fail the row.
        QCOMPARE(QDir(m_data->filePath(QStringLiteral("media"))).entryList(QDir::Files), QStringList{finalName});
    }

    void aMissingOrFailedAvatarCallsNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("server error") << 500;
    }

    void aMissingOrFailedAvatarCallsNothing()
    {
        QFETCH(int, status);
        // The error reply carries a body, so a download that saved whatever arrived would leave a
        // userAvatar.png for the last check to find.
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/gone.png"), status, "nothing here");
        QCOMPARE(downloadAvatar(QStringLiteral("/gone.png"), false), QStringList());
        QVERIFY(!QFileInfo::exists(m_data->filePath(QStringLiteral("media/userAvatar.png"))));
    }

    void anEmptyAvatarUrlStartsNothing()
    {
        const int requests = m_server.requestCount();
        bool called = false;
        QCOMPARE(m_downloads.downloadUserAvatar(QString(), [&](const QString &) { called = true; }), QString());
        // A wrong call or request could come later through the event loop, so the loop runs for a
        // moment before the checks.
        QTest::qWait(50);
        QVERIFY(!called);
        QCOMPARE(m_server.requestCount(), requests);
    }

    void removesEveryAvatar()
    {
        const QDir media(m_data->filePath(QStringLiteral("media")));
        QVERIFY(QDir().mkpath(media.path()));
        // Two avatars with different suffixes stand beside a file that shares the .jpg suffix but
        // not the name, so removal has to go by the base name. Each file is closed at the end of
        // its pass, before anything is removed.
        for (const QString &name : {QStringLiteral("userAvatar.jpg"), QStringLiteral("userAvatar.png"),
                                    QStringLiteral("selfie.jpg")}) {
            QFile file(media.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_downloads.removeUserAvatars();
        QCOMPARE(media.entryList(QDir::Files), QStringList{QStringLiteral("selfie.jpg")});
    }

    void downloadsIntoTheGivenFolderUnderAPlainName()
    {
        m_server.setReply(QStringLiteral("GET"), QStringLiteral("/doc.pdf"), 200, "pdf body");
        const QString folder = m_data->filePath(QStringLiteral("docs"));
        QVERIFY(QDir().mkpath(folder));
        int finished = 0;
        QString error;
        // Taken as a path, "../doc.pdf" would lead out of the docs folder. The slash has to become
        // an underscore, which gives the plain name ".._doc.pdf" inside it.
        m_downloads.downloadFile(
            m_server.url(QStringLiteral("/doc.pdf")), folder, QStringLiteral("../doc.pdf"), [&] { ++finished; },
            [](qint64, qint64) {}, [&](const QString &message) { error = message; });
        // Either outcome ends the wait, so a failed download shows at once in the next check
        // instead of using up the whole limit.
        QVERIFY(QTest::qWaitFor([&] { return finished > 0 || !error.isEmpty(); }, EventWait::limitMs));
        QCOMPARE(finished, 1);
        // The expected name begins with a dot, which Unix systems treat as hidden; without
        // QDir::Hidden the list would come back empty there.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".._doc.pdf")});
    }
};

TELVARION_TEST(FileDownloadsTest)
#include "FileDownloadsTest.moc"
