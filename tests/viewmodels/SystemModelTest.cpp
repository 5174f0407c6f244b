/*
 * Checks the system model against real files, a stub viewer program, a local HTTP server and a
 * fake connection manager on a private bus. Methods are largely invoked by name through MetaCall,
 * as a page would do it. Each test function that uses the model builds its own SystemFixture, so
 * files, settings and database do not carry over to the next. Results that come later, such as a
 * process exit, a download or a change of network state, are awaited with the TRY_ macros, while
 * the recorded events show what the page was told meanwhile.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "MediaFiles.h"
#include "SystemModelParts.h"
#include "../interactors/TaskProgressFixture.h"
#include "TestRegistry.h"

#include "storage/database/DatabaseManager.h"

#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

#include <iostream>
#include <sstream>

using MetaCall::invoke;

namespace {
// The placeholder takes the kind of content: "pdf", "text", "image" or "unknown" in the rows
// below.
const QString kIcons = QStringLiteral("qrc:/icons/document_icons/document_attachment_%1.svg");

/** Standard input reads from the text while this lives. */
class StandardInput
{
public:
    explicit StandardInput(const std::string &text) : m_text(text), m_previous(std::cin.rdbuf(m_text.rdbuf())) {}
    // Without this std::cin would keep pointing into a destroyed buffer. Setting a buffer also
    // clears the stream's state, so an end of input reached in one test does not stop the next.
    ~StandardInput() { std::cin.rdbuf(m_previous); }

private:
    // Has to stay declared before m_previous: members are initialised in the order of declaration,
    // and the initialiser of m_previous already hands this stream's buffer to std::cin.
    std::istringstream m_text;
    std::streambuf *m_previous;
};
/** The system model over the task details services: REST client, fresh database, data folder. */
struct SystemFixture : TaskProgressFixture
{
    // The base class is built before this member and destroyed after it, which the model relies
    // on: it is given raw pointers to the base's client, settings, paths and geo manager.
    SystemModelParts parts;

    explicit SystemFixture(double viewerSeconds = 0)
        : parts(client.repository.get(), settings(), &paths, geoManager.get(), viewerSeconds)
    {
    }
};
} // namespace

class SystemModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void attachmentIconsFollowTheContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("icon");

        // Name and content disagree on purpose: the content has to decide.
        QTest::newRow("a PDF named as text") << "x.txt" << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")
                                             << kIcons.arg("pdf");
        QTest::newRow("plain text") << "notes" << QByteArray("just some words\n") << kIcons.arg("text");
        QTest::newRow("a JPEG without extension") << "photo" << MediaFiles::plainJpeg(QSize(4, 4)) << kIcons.arg("image");
        // The length is given because the bytes hold a zero; without it QByteArray would stop
        // after the first three.
        QTest::newRow("no known type") << "blob.bin" << QByteArray("\x01\x02\x03\x00\xFF\xFE", 6)
                                       << kIcons.arg("unknown");
    }

    void attachmentIconsFollowTheContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, icon);
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath(name), content);
        QCOMPARE(invoke(parts.systemModel.get(), "attachmentSource", {path}).toString(), icon);
    }

    void viewerStartsWithThePathAndASecondOneWaitsForTheFirst()
    {
        // The stub viewer runs for two seconds, and the second call below has to fall within that
        // time.
        SystemFixture fixture(2);
        SystemModelParts &parts = fixture.parts;
        QSignalSpy exited(parts.systemModel.get(), &SystemModel::processExited);
        // The blank in the name checks that the path reaches the viewer as one argument and is not
        // split.
        QVERIFY(invoke(parts.systemModel.get(), "openFileWithExternalApplication", {"/tmp/a b.pdf"}).toBool());
        TRY_COMPARE(parts.viewer.startedWith(), QStringList{"/tmp/a b.pdf"});

        QVERIFY(!invoke(parts.systemModel.get(), "openFileWithExternalApplication", {"/tmp/c.pdf"}).toBool());
        QCOMPARE(parts.errors(),
                 QStringList{messageOf(2, QStringLiteral("Файл уже открыт.\nОшибка в executeCommand: none"))});
        // The refused call started nothing and was not queued: the viewer still has its first
        // start only.
        QCOMPARE(parts.viewer.startedWith().size(), 1);

        TRY_COMPARE(exited.count(), 1);
        QCOMPARE(exited.first().first().toInt(), 0);
        // Once the first viewer has exited, the path refused before is accepted.
        QVERIFY(invoke(parts.systemModel.get(), "openFileWithExternalApplication", {"/tmp/c.pdf"}).toBool());
        TRY_COMPARE(parts.viewer.startedWith(), (QStringList{"/tmp/a b.pdf", "/tmp/c.pdf"}));
    }

    void missingViewerReportsItsFailure()
    {
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        const QByteArray path = qgetenv("PATH");
        // Changed after the fixture is built, since the stub viewer puts its own folder first on
        // PATH. With this value no "xdg-open" can be found.
        qputenv("PATH", QByteArray("/nonexistent"));
        QSignalSpy exited(parts.systemModel.get(), &SystemModel::processExited);
        // The call still returns true: a viewer that cannot be started is reported later, by
        // signal and message.
        QVERIFY(parts.systemModel->openFileWithExternalApplication(QStringLiteral("/tmp/x.pdf")));
        // PATH belongs to the whole process, so it is put back for the test functions that follow.
        qputenv("PATH", path);
        TRY_COMPARE(exited.count(), 1);
        QCOMPARE(exited.first().first().toInt(), -88888);
        QCOMPARE(parts.errors(), QStringList{messageOf(2, QStringLiteral("handleProcessError crashed none 0"))});
    }

    void receivedBytesAreSavedUnderAPlainFreeName()
    {
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        SystemModel &model = *parts.systemModel;
        const QString folder = SystemModelParts::appFolder(QStandardPaths::DownloadLocation);

        // A RIFF header of 16 bytes with zeros in it, hence the explicit length. The content is
        // WebP, so the ending .jpg is replaced by .webp.
        const QByteArray webp("RIFF\x10\x00\x00\x00WEBPVP8 ", 16);
        QCOMPARE(model.saveBytesToFile(QStringLiteral("a.jpg"), webp), folder + "/a.webp");
        QCOMPARE(fileContent(folder + "/a.webp"), webp);

        // Only the last part of a path is kept as the name, so the file cannot land above the
        // download folder.
        const QString first = model.saveBytesToFile(QStringLiteral("../b.pdf"), "first");
        QCOMPARE(first, folder + "/b.pdf");
        // A name taken by other content gets the next free number: "b.pdf", then "b (1).pdf", then
        // "b (2).pdf".
        QCOMPARE(model.saveBytesToFile(QStringLiteral("b.pdf"), "second"), folder + "/b (1).pdf");
        QCOMPARE(model.saveBytesToFile(QStringLiteral("b.pdf"), "third"), folder + "/b (2).pdf");
        // The same bytes again keep their file.
        QCOMPARE(model.saveBytesToFile(QStringLiteral("b.pdf"), "second"), folder + "/b (1).pdf");
        QCOMPARE(fileContent(first), QByteArray("first"));
        QCOMPARE(fileContent(folder + "/b (1).pdf"), QByteArray("second"));
        QVERIFY(!QFileInfo::exists(SystemModelParts::appFolder(QStandardPaths::DownloadLocation) + "/../b.pdf"));

        // Nothing usable is left of "..", so the fixed name "file" steps in.
        QCOMPARE(model.saveBytesToFile(QStringLiteral(".."), "dots"), folder + "/file");
        // A backslash separates folders as well, although it is an ordinary character in Linux
        // file names.
        QCOMPARE(model.saveBytesToFile(QStringLiteral("dir\\c.txt"), "c"), folder + "/c.txt");

        QSignalSpy opened(&model, &SystemModel::openFile);
        // The bytes equal those of the first b.pdf, so that file is offered for opening and no "b
        // (3).pdf" is made.
        model.saveReceivedFile(QStringLiteral("b.pdf"), "first");
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), first);
    }

    void rotationReplacesTheWholeFile()
    {
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        QTemporaryDir dir;
        // The 4096 bytes after the picture make the old file longer than the new one. Written over
        // without being cut, the file would keep a tail of them.
        const QString path = writeFile(dir.filePath("photo.jpg"), MediaFiles::plainJpeg(QSize(200, 100)) + QByteArray(4096, 'p'));
        invoke(parts.systemModel.get(), "rotate", {90.0, path});
        const QByteArray rotated = fileContent(path);
        // FF D9 is the JPEG end marker, so nothing of the old tail follows the new picture.
        QVERIFY(rotated.endsWith("\xFF\xD9"));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // A quarter turn swaps the sides: 200 by 100 becomes 100 by 200.
        QCOMPARE(reader.size(), QSize(100, 200));

        const QString text = writeFile(dir.filePath("notes.jpg"), "not an image");
        invoke(parts.systemModel.get(), "rotate", {90.0, text});
        // Content that cannot be read as an image leaves the file as it was, whatever its ending
        // says.
        QCOMPARE(fileContent(text), QByteArray("not an image"));
    }

    void consoleReadsOneTrimmedStatement_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("query");

        // Reading stops at the first semicolon, and the blanks on both sides are cut off; "select
        // 2" is not returned.
        QTest::newRow("padded") << "  select 1  ;select 2;" << "select 1";
        // "exit" and "quit" give the same empty text as an empty statement, so a caller has one
        // case to test for.
        QTest::newRow("exit") << "exit;" << "";
        QTest::newRow("quit with blanks") << "\n quit ;" << "";
        QTest::newRow("empty") << " ;" << "";
        // The end of the input closes a statement just as a semicolon does.
        QTest::newRow("no end symbol") << "select 3" << "select 3";
    }

    void consoleReadsOneTrimmedStatement()
    {
        QFETCH(QString, input);
        QFETCH(QString, query);
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        StandardInput stdinText(input.toStdString());
        QCOMPARE(invoke(parts.systemModel.get(), "queryFromStdCin").toString(), query);
    }

    void sizesAreShownInTheLargestUnitUpToMegabytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("below a kilobyte") << qint64(1023) << "1023 B";
        QTest::newRow("one kilobyte") << qint64(1024) << "1.0 KB";
        // 1536 / 1024 = 1.5, shown with one decimal; plain bytes have none.
        QTest::newRow("one and a half") << qint64(1536) << "1.5 KB";
        QTest::newRow("one megabyte") << qint64(1048576) << "1.0 MB";
        // 5 * 1024 = 5120 megabytes, as there is no larger unit. The first factor is a qint64 so
        // that the product does not overflow an int.
        QTest::newRow("no larger unit") << qint64(5) * 1024 * 1024 * 1024 << "5120.0 MB";
    }

    void sizesAreShownInTheLargestUnitUpToMegabytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        SystemModel *model = parts.systemModel.get();
        QSignalSpy removed(model, &SystemModel::dataRemoved);
        // The open connection keeps its own file; the path is free for a file of the size wanted.
        invoke(model, "removeDb");
        QVERIFY(!QFileInfo::exists(DatabaseManager::databasePath()));
        // A missing file counts as zero bytes and not as an error.
        QCOMPARE(invoke(model, "dbSize").toString(), QStringLiteral("0 B"));
        QCOMPARE(invoke(model, "mediaSize").toString(), QStringLiteral("0 B"));

        QFile database(DatabaseManager::databasePath());
        QVERIFY(database.open(QIODevice::WriteOnly));
        // Sets the length without writing content, so on file systems with sparse files even the
        // largest row takes hardly any space.
        QVERIFY(database.resize(bytes));
        database.close();
        QCOMPARE(invoke(model, "dbSize").toString(), text);

        // The media folder counts every file below it.
        const QString media = fixture.dataFolder.filePath("media");
        QFile first(writeFile(media + "/1/photos/a.jpg", QByteArray()));
        // The two parts add up to the exact size for odd numbers too: 1023 is split into 511 and
        // 512.
        QVERIFY(first.resize(bytes / 2));
        QFile second(writeFile(media + "/b.wav", QByteArray()));
        QVERIFY(second.resize(bytes - bytes / 2));
        QCOMPARE(invoke(model, "mediaSize").toString(), text);

        invoke(model, "removeMedia");
        QCOMPARE(invoke(model, "mediaSize").toString(), QStringLiteral("0 B"));
        // The file sized above is a dummy and has to go before createDb makes a real one in its
        // place.
        invoke(model, "removeDb");
        invoke(model, "createDb");
        QVERIFY(QFileInfo(DatabaseManager::databasePath()).size() > 0);
        // Two removals of the database and one of the media; createDb gives no such signal.
        QCOMPARE(removed.count(), 3);
    }

    void downloadsLandInTheViewingFolderThatGoesWithTheModel()
    {
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/act 1.pdf"), 200, "%PDF-1.4 act");
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/files/broken.pdf"), 500, "{}");
        SystemModel &model = *parts.systemModel;
        QSignalSpy opened(&model, &SystemModel::openFile);
        const QString folder = SystemModelParts::appFolder(QStandardPaths::DocumentsLocation);

        int done = 0;
        QStringList failures;
        // The blank is %20 in the address, while the server matches the decoded path and the saved
        // file has the decoded name.
        model.downloadFile(fixture.server().url("/files/act%201.pdf"), [&] { ++done; },
                           [&](const QString &message) { failures << message; }, false);
        // The target path is known as soon as the call returns, before the download has ended.
        QCOMPARE(model.downloadedFilePath(), folder + "/act 1.pdf");
        TRY_COMPARE(done, 1);
        QCOMPARE(fileContent(folder + "/act 1.pdf"), QByteArray("%PDF-1.4 act"));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), folder + "/act 1.pdf");

        model.downloadFile(fixture.server().url("/files/broken.pdf"), [&] { ++done; },
                           [&](const QString &message) { failures << message; }, false);
        // The path is that of the latest download asked for, even though this one is going to
        // fail.
        QCOMPARE(model.downloadedFilePath(), folder + "/broken.pdf");
        TRY_COMPARE(failures.size(), 1);
        QCOMPARE(done, 1);
        // The failure is told twice with the same text: to the caller's callback and to the page.
        QCOMPARE(parts.errors(), QStringList{messageOf(2, failures.first())});
        // Two downloads, two busy and two idle events: the failed one ends its busy state as well.
        QCOMPARE(parts.events.filter("busy").size(), 2);
        QCOMPARE(parts.events.filter("idle").size(), 2);

        model.downloadAndOpenFile(fixture.server().url("/files/act%201.pdf"));
        TRY_COMPARE(parts.viewer.startedWith(), QStringList{folder + "/act 1.pdf"});
        // Here the model starts the viewer itself, so no further openFile signal is sent to the
        // page.
        QCOMPARE(opened.count(), 1);

        // The copies go with the model; the folder stays for the next run.
        parts.systemModel.reset();
        QVERIFY(!QFileInfo::exists(folder + "/act 1.pdf"));
        // Hidden files are listed too, so a leftover whose name begins with a dot would also be
        // found.
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    void subtitleBlocksGiveNumberTimesAndText()
    {
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        QTemporaryDir dir;
        // Mixes both kinds of line ends, puts extra blank lines between the blocks and closes with
        // a lone number. That last block has no times and must be left out.
        const QString path = writeFile(dir.filePath("ru.srt"), "1\r\n00:00:01,000 --> 00:00:04,500\r\nПервая\r\n"
                                                               "вторая строка\r\n\r\n\r\n"
                                                               "2\n00:00:05,000 --> 00:00:06,000\nещё\n\n7\n");
        QList<SubtitleItem> subtitles;
        QVERIFY(parts.systemModel->parseSubtitles(path, subtitles));
        // Fractions of a second are cut off and not rounded: 00:00:04,500 becomes 00:00:04. The
        // lines of a text are joined by a plain line feed.
        QCOMPARE(subtitles,
                 (QList<SubtitleItem>{SubtitleItem(1, "00:00:01", "00:00:04", "Первая\nвторая строка"),
                                      SubtitleItem(2, "00:00:05", "00:00:06", "ещё")}));
        QVERIFY(!parts.systemModel->parseSubtitles(dir.filePath("missing.srt"), subtitles));
        // A file that cannot be read leaves the items of the earlier call in the list.
        QCOMPARE(subtitles.size(), 2);
    }

    void settingsBackendAndAccount()
    {
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        SystemModel &model = *parts.systemModel;
        QCOMPARE(invoke(&model, "getBackend").toString(), QStringLiteral("http://127.0.0.1/api"));
        invoke(&model, "setBackend", {"https://inspect.example.org:8443/some/path"});
        // Takes what stands between the first and the second colon, so scheme and port stay out of
        // the comparison.
        QCOMPARE(fixture.client.api->baseUrl().section(':', 1, 1), QStringLiteral("//inspect.example.org"));
        // A host without a scheme is accepted as well.
        invoke(&model, "setBackend", {"other.example.org"});
        QCOMPARE(fixture.client.api->baseUrl().section(':', 1, 1), QStringLiteral("//other.example.org"));

        QSignalSpy wifi(&model, &SystemModel::isOnlyWifiDownloadChanged);
        QVERIFY(model.setProperty("isOnlyWifiDownload", true));
        invoke(&model, "setIsOnlyWifiDownload", {true});
        // The second write repeats the value and still gives a signal, so the count goes to 2.
        QCOMPARE(wifi.count(), 2);
        QVERIFY(fixture.settings()->isOnlyWifiDownload());
        QVERIFY(model.property("isOnlyWifiDownload").toBool());

        QVERIFY(!invoke(&model, "isControlPersonAccount").toBool());
        AgentData agent;
        agent.id = 5;
        agent.accountType = QStringLiteral("control_person");
        REQUIRE_WRITTEN(fixture.settings()->setAgent(agent));
        QVERIFY(invoke(&model, "isControlPersonAccount").toBool());
        QCOMPARE(invoke(&model, "getPipelineIID").toInt(), 2763);
        QCOMPARE(invoke(&model, "getVersion").toString(), VersionInteractor::versionText());
    }

    void onlineStateIsRelayed()
    {
        // The fake service is there before the fixture creates the network manager that asks it
        // for its state.
        FakeConnman connman(QStringLiteral("online"));
        SystemFixture fixture;
        SystemModelParts &parts = fixture.parts;
        // The connection manager's first answer is relayed too: the count starts once it has come.
        TRY_VERIFY(parts.networkState.networkManager()->valid());
        TRY_VERIFY(parts.systemModel->property("isNetworkStateOnline").toBool());
        QSignalSpy changed(parts.systemModel.get(), &SystemModel::isNetworkStateOnlineChanged);
        // The spy is in place by now, so exactly this change is counted, and property and method
        // must both follow it.
        connman.setState(QStringLiteral("offline"));
        TRY_COMPARE(changed.count(), 1);
        QVERIFY(!parts.systemModel->property("isNetworkStateOnline").toBool());
        QVERIFY(!invoke(parts.systemModel.get(), "isNetworkAvailable").toBool());
    }
};

TELVARION_TEST(SystemModelTest)

#include "SystemModelTest.moc"
