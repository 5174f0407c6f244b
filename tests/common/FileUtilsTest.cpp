/*
 * Checks the helpers for data folders, file names, media types and server addresses. The folder
 * tests work in the application's data location, and what one of them creates stays there for the
 * next. They therefore compare listings before and after, or look for a particular path, and do
 * not expect an empty folder. The remaining slots compare returned values and touch no files.
 */
#include "TestRegistry.h"
#include "MessageCatcher.h"

#include "common/utils/FileUtils.h"
#include "common/utils/UrlUtils.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

class FileUtilsTest : public QObject
{
    Q_OBJECT

private:
    // The returned folder need not exist yet, which is why some slots create it first.
    static QString dataLocation()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so none of them builds
    // paths on an empty location.
    void initTestCase()
    {
        // The test runner points the data location into a fresh temporary folder.
        QVERIFY(!dataLocation().isEmpty());
    }

    void dataFolderItselfCreatesNothing_data()
    {
        QTest::addColumn<QString>("subPath");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("slash dot") << QStringLiteral("/.");
    }

    void dataFolderItselfCreatesNothing()
    {
        QFETCH(QString, subPath);
        // Creates the data folder up front, so that both listings describe a folder that exists.
        QDir(dataLocation()).mkpath(QStringLiteral("."));
        const QStringList before = QDir(dataLocation()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // All three spellings must give the data folder itself. For "/." this also shows that the
        // leading slash does not lead to the file system root.
        QCOMPARE(writableDataDir(subPath).absolutePath(), QDir(dataLocation()).absolutePath());
        QCOMPARE(QDir(dataLocation()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void subPathIsCreatedWithEveryLevel()
    {
        const QDir dir = writableDataDir(QStringLiteral("a/b/"));
        // absolutePath() has no trailing slash, so the request "a/b/" is compared with "a/b".
        QCOMPARE(dir.absolutePath(), QDir(dataLocation()).absoluteFilePath(QStringLiteral("a/b")));
        QVERIFY(QFileInfo(dataLocation() + QStringLiteral("/a")).isDir());
        QVERIFY(dir.exists());
    }

    void uncreatableSubPathGivesTheDataFolder()
    {
        QDir(dataLocation()).mkpath(QStringLiteral("."));
        // An ordinary file takes the name, so no folder can be created beneath it. The call is
        // expected to fall back to the data folder and log a warning.
        QFile blocker(QDir(dataLocation()).filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        MessageCatcher catcher;
        const QDir dir = writableDataDir(QStringLiteral("blocker/inside"));
        QCOMPARE(dir.absolutePath(), QDir(dataLocation()).absolutePath());
        QVERIFY(catcher.contains(QStringLiteral("Can not create path")));
    }

    void streamLandsInTheGraphFolder()
    {
        std::istringstream relative("digraph G {}\n");
        writeStreamToDataFile(relative, QStringLiteral("graph.dot"));
        // A relative name ends up below Vendrolix/graph/ in the data location, whereas the
        // absolute path further down is used as it stands.
        QFile file(writableDataDir(QStringLiteral("Vendrolix/graph/")).filePath(QStringLiteral("graph.dot")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("digraph G {}\n"));

        QTemporaryDir elsewhere;
        const QString absolute = elsewhere.filePath(QStringLiteral("out.txt"));
        // 20000 bytes must arrive in full, so a copy made in pieces may not lose its last part.
        std::istringstream second(std::string(20000, 'x'));
        writeStreamToDataFile(second, absolute);
        QCOMPARE(QFileInfo(absolute).size(), qint64(20000));
    }

    void fileNameFromUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("subtitles");
        QTest::addColumn<QString>("expected");

        const QUrl subtitle(QStringLiteral("https://h/media/lessons/video1/ru.srt"));
        // With the flag set, the parent folder goes in before the suffix: ru.srt in video1 becomes
        // ru.video1.srt. Without a parent folder the name stays ru.srt.
        QTest::newRow("subtitle keeps its folder") << subtitle << true << "ru.video1.srt";
        QTest::newRow("plain subtitle name") << subtitle << false << "ru.srt";
        QTest::newRow("subtitles without a folder") << QUrl("https://h/ru.srt") << true << "ru.srt";
        QTest::newRow("encoded blank") << QUrl("https://h/a/my%20file.pdf") << false << "my file.pdf";
        // Names are decoded twice: %2520 becomes %20 and then a blank.
        QTest::newRow("encoded twice") << QUrl("https://h/a/my%2520file.pdf") << false << "my file.pdf";
        QTest::newRow("cyrillic") << QUrl("https://h/a/%D0%B0%D0%BA%D1%82.pdf") << false << "акт.pdf";
        QTest::newRow("double-encoded climb") << QUrl("https://h/a/%252F..%252F") << false << "_.._";
        // After both rounds of decoding this is ../../etc/passwd. Each slash then turns into an
        // underscore, which leaves a single name, .._.._etc_passwd, with no folder steps in it.
        QTest::newRow("double-encoded path")
            << QUrl("https://h/a/..%252F..%252Fetc%252Fpasswd") << false << ".._.._etc_passwd";
        QTest::newRow("encoded backslash") << QUrl("https://h/a/..%255C..%255Cx") << false << ".._.._x";
        // This decodes to "..", which has no separator to replace but still names a folder, so the
        // substitute "file" is expected.
        QTest::newRow("encoded dot dot") << QUrl("https://h/a/%252E%252E") << false << "file";
        QTest::newRow("no file name") << QUrl("https://h/a/") << false << "file";
    }

    void fileNameFromUrl()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, subtitles);
        QFETCH(QString, expected);
        // The leading :: is required because this slot has the same name and hides the free
        // function.
        QCOMPARE(::fileNameFromUrl(url, subtitles), expected);
    }

    void plainFileNameDropsNul()
    {
        // The zero character is joined on as a QChar so that it really becomes part of the string.
        QCOMPARE(plainFileName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QStringLiteral("a_b"));
        QCOMPARE(plainFileName(QStringLiteral(".")), QStringLiteral("file"));
        // Only a name that is nothing but dots is replaced; a leading dot before other characters
        // stays.
        QCOMPARE(plainFileName(QStringLiteral(".hidden")), QStringLiteral(".hidden"));
    }

    void mediaTypeByName()
    {
        // None of these files is created here, so the answers have to come from the names alone.
        QVERIFY(isImageFile(QStringLiteral("https://h/a/photo.jpg")));
        QVERIFY(!isImageFile(QStringLiteral("/tmp/clip.mp4")));
        QVERIFY(isVideoFile(QStringLiteral("/tmp/clip.mp4")));
        QCOMPARE(mimeTypeName(QStringLiteral("report.pdf")), QStringLiteral("application/pdf"));
    }

    void serverAddresses()
    {
        QCOMPARE(buildServerUrl(QStringLiteral("h"), 8080, false), QStringLiteral("http://h:8080"));
        // The port is written out even when it is the scheme's default.
        QCOMPARE(buildServerUrl(QStringLiteral("h"), 443, true), QStringLiteral("https://h:443"));
        // "%2x" is not a valid escape, and the host must still come through unchanged.
        QCOMPARE(buildServerUrl(QStringLiteral("h%2x"), 10000, false), QStringLiteral("http://h%2x:10000"));
        // A missing or impossible port leaves the scheme's default, never "h:-1".
        QCOMPARE(buildServerUrl(QStringLiteral("h"), -1, true), QStringLiteral("https://h"));
        QCOMPARE(buildServerUrl(QStringLiteral("h"), 0, false), QStringLiteral("http://h"));
        // 65536 is the first number beyond the range and is dropped; 65535, the last valid port,
        // is kept.
        QCOMPARE(buildServerUrl(QStringLiteral("h"), 65536, false), QStringLiteral("http://h"));
        QCOMPARE(buildServerUrl(QStringLiteral("h"), 65535, false), QStringLiteral("http://h:65535"));
        QCOMPARE(buildHostUrl(QStringLiteral("h"), true), QStringLiteral("https://h"));
        QCOMPARE(buildHostUrl(QStringLiteral("h"), false), QStringLiteral("http://h"));
    }
};

TELVARION_TEST(FileUtilsTest)
#include "FileUtilsTest.moc"
