/*
 * Runs the upload of all stored attachments of an execution through the task progress interactor,
 * with real storage rows and a local HTTP server. Tests add rows and prepare replies, start a run
 * with upload(), wait for its one ending, and then read the rows back to see what was recorded. A
 * run sends files one after another in storage order and saves each server id as it arrives, so a
 * later run can pick up where a failed one stopped. Refusals and runs with nothing to send end
 * before the call returns, which is why some tests check them without waiting.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "TaskProgressFixture.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// All rows belong to execution 5, so a request count per path is also a count per kind of file.
const QString photosPath = QStringLiteral("/api/v1/executions/5/images");
const QString audiosPath = QStringLiteral("/api/v1/executions/5/audios");
const QString videosPath = QStringLiteral("/api/v1/executions/5/videos/");

QByteArray uploadReply(int serverId)
{
    // One arg() call fills both places of %1: 901 gives id 901 and an address ending in /901.
    // Tests can therefore derive the expected address from the id.
    return QStringLiteral("{\"id\":%1,\"url\":\"https://files.example/%1\",\"size\":12}").arg(serverId).toUtf8();
}

/** What one upload run handed back. */
struct Uploaded
{
    // Goes up once per file the server has taken, so it tells how far a run came even when it ends
    // in an error.
    int steps = 0;
    int finished = 0;
    QStringList errors;

    // A run must end exactly once, by success or by error; the sum exposes a second ending of
    // either sort.
    int ends() const { return finished + static_cast<int>(errors.size()); }
};

// The outcome is captured by reference and must live until the run has ended.
void upload(TaskProgressInteractor &interactor, int executionId, const QString &sExecutionId, Uploaded &outcome)
{
    interactor.uploadAttachments(executionId, sExecutionId, [&outcome] { ++outcome.steps; },
                                 [&outcome] { ++outcome.finished; },
                                 [&outcome](const QString &message) { outcome.errors.append(message); });
}

} // namespace

/** Attachment rows of execution 5 over real files in the media folder. */
struct UploadFixture : TaskProgressFixture
{
    /** A row for a new file of the kind; a server address and the uploaded flag when given. */
    int addRow(ComponentType::Kind kind, const QString &filePath, const QString &serverUrl = QString(),
               bool uploaded = false, const QString &sExecutionId = QString())
    {
        // The remaining fields keep their defaults. The serverId is among them, so an id found
        // later in the row was written by an upload.
        AttachmentItem row;
        row.fileUrl = filePath;
        row.serverUrl = serverUrl;
        row.type = ComponentType(kind);
        row.executionId = 5;
        row.componentId = 11;
        row.sExecutionId = sExecutionId;
        // Storage keeps the uploaded state in the from-server flag.
        row.fromServer = uploaded;
        // The storage id is what row() needs to read the same attachment back after a run.
        return storage()->addFileAttachment(row);
    }

    QString photo(const QString &name) { return writeFile(dataFolder.filePath(name), MediaFiles::jpegWithExif()); }

    QString recording(const QString &name)
    {
        // The file is first created empty and then written again as a recording of 200 ms at the
        // same path.
        const QString path = writeFile(dataFolder.filePath(name), QByteArray());
        MediaFiles::writeWav(path, 200);
        return path;
    }

    // Plain text is enough here: a run uploads the file without needing a playable film.
    QString video(const QString &name) { return writeFile(dataFolder.filePath(name), "not really a film"); }

    AttachmentItem row(int id)
    {
        const QList<AttachmentItem> rows = storage()->getFileAttachmentsByIds(5, {id});
        // An id that is not found gives a default item, so the comparison in the test fails
        // instead of first() being called on an empty list.
        return rows.isEmpty() ? AttachmentItem() : rows.first();
    }

    int uploadedRows()
    {
        int count = 0;
        // Counts from storage and not from the callbacks, so it shows what would still be known
        // after the run.
        for (const AttachmentItem &attachment : storage()->getFileAttachments(5))
            count += attachment.uploaded ? 1 : 0;
        return count;
    }
};

class AttachmentUploadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Each file the server took keeps its id at once, whatever happens to the files after it.
    void failedUploadEndsTheRunAndKeepsWhatTheServerTook()
    {
        UploadFixture fixture;
        // The three rows use three kinds, and with them three paths, so the counts below show
        // exactly where the run stopped: photo taken, audio refused, video not reached.
        const int photo = fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/a.jpg")));
        fixture.addRow(ComponentType::Audio, fixture.recording(QStringLiteral("media/5/b.wav")));
        fixture.addRow(ComponentType::Video, fixture.video(QStringLiteral("media/5/c.mp4")));
        fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploadReply(901));
        fixture.server().setReply(QStringLiteral("POST"), audiosPath, 500, R"({"message":"Нет места"})");
        // The video has a good reply ready, so its absence from the requests can only come from
        // the run having ended.
        fixture.server().setReply(QStringLiteral("POST"), videosPath, 200, uploadReply(903));

        Uploaded outcome;
        upload(fixture.sender, 5, QString(), outcome);
        QVERIFY(settlesOnce([&] { return outcome.ends(); }));
        QCOMPARE(outcome.errors, QStringList{QStringLiteral("Нет места")});
        // The one step is the photo, which was accepted before the audio failed.
        QCOMPARE(outcome.steps, 1);
        QCOMPARE(outcome.finished, 0);
        // Leaves time for a wrongly continued run to send the video before the requests are
        // counted.
        QTest::qWait(100);
        QCOMPARE(fixture.requestsTo(photosPath), 1);
        QCOMPARE(fixture.requestsTo(audiosPath), 1);
        QCOMPARE(fixture.requestsTo(videosPath), 0);
        QCOMPARE(fixture.uploadedRows(), 1);
        // The id from the reply is already in storage although the run as a whole failed.
        QCOMPARE(fixture.row(photo).serverId, 901);

        // The next run sends only what the server has not got.
        fixture.server().setReply(QStringLiteral("POST"), audiosPath, 200, uploadReply(902));
        // A fresh outcome keeps the counts of the two runs apart.
        Uploaded retry;
        upload(fixture.sender, 5, QString(), retry);
        QVERIFY(settlesOnce([&] { return retry.ends(); }));
        QCOMPARE(retry.finished, 1);
        // Two steps for the audio and the video. The photo path stays at 1 request, while the
        // audio path reaches 2: the refused attempt and this one.
        QCOMPARE(retry.steps, 2);
        QCOMPARE(fixture.requestsTo(photosPath), 1);
        QCOMPARE(fixture.requestsTo(audiosPath), 2);
        QCOMPARE(fixture.requestsTo(videosPath), 1);
        QCOMPARE(fixture.uploadedRows(), 3);
    }

    void successKeepsTheServersIdsAndAddresses()
    {
        UploadFixture fixture;
        // This row counts as uploaded, so it must be left out of the run and keep its address
        // ending in /700.
        const int onServer =
            fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/kept.jpg")),
                           QStringLiteral("https://files.example/700"), true);
        // An address without the uploaded flag is from a run that did not end: sent again.
        const int stale = fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/stale.jpg")),
                                         QStringLiteral("https://files.example/old"), false);
        const int fresh = fixture.addRow(ComponentType::Audio, fixture.recording(QStringLiteral("media/5/new.wav")));
        // Two photos are stored but one reply id serves the path, which is enough because the kept
        // photo is not sent.
        fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploadReply(801));
        fixture.server().setReply(QStringLiteral("POST"), audiosPath, 200, uploadReply(802));

        Uploaded outcome;
        upload(fixture.sender, 5, QString(), outcome);
        QVERIFY(settlesOnce([&] { return outcome.ends(); }));
        QCOMPARE(outcome.finished, 1);
        // Three rows give two steps and two requests: the stale photo and the new recording.
        QCOMPARE(outcome.steps, 2);
        QCOMPARE(fixture.server().requestCount(), 2);
        // The photo went first: storage order.
        QCOMPARE(fixture.server().requests().first().path, photosPath);

        const AttachmentItem kept = fixture.row(onServer);
        QCOMPARE(kept.serverUrl, QStringLiteral("https://files.example/700"));
        struct Expected
        {
            int id;
            int serverId;
        };
        // Pairs each row with the id its own reply carried, which catches ids saved to the wrong
        // row. The stale row's old address must have been replaced by the one ending in /801.
        for (const Expected &expected : {Expected{stale, 801}, Expected{fresh, 802}}) {
            const AttachmentItem saved = fixture.row(expected.id);
            QCOMPARE(saved.serverId, expected.serverId);
            QCOMPARE(saved.serverUrl, QStringLiteral("https://files.example/%1").arg(expected.serverId));
            QVERIFY(saved.uploaded);
            // Read back from storage, an uploaded row has both flags set, whereas the item held by
            // a single upload action has fromServer unset.
            QVERIFY(saved.fromServer);
            // The local path and the component id must survive the saving of the server's data.
            QVERIFY(!saved.fileUrl.isEmpty());
            QCOMPARE(saved.componentId, 11);
        }

        // Now everything is on the server: the run ends before the call returns.
        Uploaded again;
        upload(fixture.sender, 5, QString(), again);
        // Checked with no wait on purpose: with nothing left to send, success is reported inside
        // the call and no step is counted.
        QCOMPARE(again.finished, 1);
        QCOMPARE(again.steps, 0);
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), 2);
    }

    void badAttachmentsSendNothing_data()
    {
        QTest::addColumn<int>("kind");
        // The path is described by a flag because the real one lies in a temporary folder that
        // exists only once the test body has built its fixture.
        QTest::addColumn<bool>("emptyPath");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty file path") << int(ComponentType::Video) << true << QStringLiteral("File path is empty");
        QTest::newRow("paper template") << int(ComponentType::PaperTemplates) << false
                                        << QStringLiteral("Dont have this ComponentType: PAPER_TEMPLATES");
    }

    void badAttachmentsSendNothing()
    {
        QFETCH(int, kind);
        QFETCH(bool, emptyPath);
        QFETCH(QString, message);

        UploadFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), photosPath, 200, uploadReply(901));
        fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/a.jpg")));
        // The bad row sits between two good photos, so the photo count tells the cases apart: 0
        // means the list was refused beforehand, 1 means the run stopped at the bad row, and 2
        // would mean it went past it.
        fixture.addRow(ComponentType::Kind(kind), emptyPath ? QString() : fixture.video(QStringLiteral("media/5/t")));
        fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/c.jpg")));

        Uploaded outcome;
        upload(fixture.sender, 5, QString(), outcome);
        QVERIFY(settlesOnce([&] { return outcome.ends(); }));
        QCOMPARE(outcome.errors, QStringList{message});
        QCOMPARE(outcome.finished, 0);
        QTest::qWait(100);
        // A bad path is found before anything is sent; an unknown kind stops the run at its place, and the
        // file sent before it keeps its id.
        QCOMPARE(fixture.requestsTo(photosPath), emptyPath ? 0 : 1);
        // The stored state has to agree with the requests: a photo that was sent is also recorded,
        // even though the run ended in an error.
        QCOMPARE(fixture.uploadedRows(), emptyPath ? 0 : 1);
    }

    void stringIdSelectsTheActivityAttachments()
    {
        UploadFixture fixture;
        // The execution is saved with a string id first; the second row then refers to it by the
        // same string.
        ReserveData step = ExecutionFixture::twoChains(5);
        step.execution->sId = QStringLiteral("appeal-1@@step");
        QVERIFY(fixture.storage()->saveReserveData(step));
        fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/own.jpg")));
        fixture.addRow(ComponentType::Audio, fixture.recording(QStringLiteral("media/5/step.wav")), QString(), false,
                       QStringLiteral("appeal-1@@step"));
        // Files of activity executions go to the document store.
        const QString documentStore = QStringLiteral("/api/v1/actor/document_files");
        fixture.server().setReply(QStringLiteral("POST"), documentStore, 200, uploadReply(950));
        // Both rows are found under the number 5, so the single request below has to come from the
        // selection by string id.
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 2);

        Uploaded outcome;
        upload(fixture.sender, 5, QStringLiteral("appeal-1@@step"), outcome);
        QVERIFY(settlesOnce([&] { return outcome.ends(); }));
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(fixture.server().requestCount(), 1);
        // The recording goes to the document store instead of the audio path, and the photo
        // without the string id is not sent.
        QCOMPARE(fixture.server().lastRequest().path, documentStore);
    }

    void secondUploadWhileOneRunsIsRefused()
    {
        UploadFixture fixture;
        const int id = fixture.addRow(ComponentType::Photo, fixture.photo(QStringLiteral("media/5/a.jpg")));
        TestHttpServer::Reply slow;
        slow.body = uploadReply(901);
        // Held until the second upload has been turned away.
        slow.held = true;
        fixture.server().setReply(QStringLiteral("POST"), photosPath, slow);

        Uploaded first;
        upload(fixture.sender, 5, QString(), first);
        // The first upload must be under way at the server before the second one starts, or there
        // would be nothing to collide with.
        TRY_COMPARE(fixture.server().requestCount(), 1);
        Uploaded second;
        upload(fixture.sender, 5, QString(), second);
        // The refusal arrives inside the call, with the busy message of the group action, and must
        // not disturb the first run.
        QCOMPARE(second.errors, QStringList{GroupAsyncAction::busyMessage()});
        QCOMPARE(second.finished, 0);

        // The running upload goes on and records its file.
        fixture.server().releaseHeld();
        QVERIFY(settlesOnce([&] { return first.ends(); }));
        QCOMPARE(first.finished, 1);
        // Still one request in total: the refused run has neither sent the photo again nor queued
        // it for later.
        QCOMPARE(fixture.server().requestCount(), 1);
        QCOMPARE(fixture.row(id).serverId, 901);
    }

    void uploadStartsTheSendingRun()
    {
        UploadFixture fixture;
        // The task is opened and the first user's headers are stored before the upload, because
        // the sending run starts there.
        fixture.openOwnTask();
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"),
                                                           QStringLiteral("u"))));
        Uploaded outcome;
        upload(fixture.sender, 5, QString(), outcome);
        // No attachment was added, so the upload succeeds at once; it still marks the start of the
        // run that sendAnswers continues.
        QCOMPARE(outcome.finished, 1);

        // Another user signs in between the upload and the answers: the answers stay for the queue.
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        // Replaces the user while the run begun by the first one is still the current run.
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("second"),
                                                           QStringLiteral("v"))));
        QStringList errors;
        fixture.sender.sendAnswers(5, [](bool) {}, [&errors](const QString &message) { errors.append(message); });
        // The error comes inside the call, and the request count of 0 confirms that no answers
        // went out under the second user's name.
        QCOMPARE(errors.size(), 1);
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), 0);
    }
};

TELVARION_TEST(AttachmentUploadsTest)

#include "AttachmentUploadsTest.moc"
