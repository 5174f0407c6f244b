/*
 * Drives the photo and video components of a task through the calls a page makes, then checks the
 * list, the stored rows, the answer, the files on disk and the requests to a local server against
 * each other. A test usually fills an AttachmentFixture with the data of execution 5, attaches
 * rows or files, and builds the view model after that, because a view model takes its ids from the
 * answer it is given. A camera photo follows a fixed order: the button click prepares a path, the
 * test writes the file there in place of the camera, and the save attaches it. The second test
 * class covers photos that cannot take the seal, and runs one case in a child process without the
 * EXIF module.
 */
#include "AttachmentFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "WithoutModules.h"

#include "engine/answers/attachments/GalleryAnswer.h"
#include "viewmodels/components/GalleryComponentViewModel.h"
#include "viewmodels/components/VideoComponentViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the count by property name, so it takes a plain QObject pointer and sees what a page
// binding would see. A name the object does not have would read as 0, because an invalid QVariant
// converts to 0.
int attachmentsCount(QObject *viewModel)
{
    return viewModel->property("attachmentsCount").toInt();
}

/** The gallery parameters of a distance check: at most 100 m from the task. */
QJsonObject locationWarning()
{
    // The nesting matters: the whole object goes to the gallery parameters as the server's JSON,
    // and the fixture parses it from there. The two texts are what warningText can be compared
    // with, so the data rows further down repeat the failing one word for word.
    return {{"warning", QJsonObject{{"type", "location"},
                                    {"value", QJsonObject{{"distance_to_execution", 100}}},
                                    {"warning_fail", "далеко"},
                                    {"warning_ok", "рядом"}}}};
}

// Keeps one number per emission, so a single comparison checks how often the signal came, in what
// order and with which value. Two emissions of the same count give {2, 2}, which differs from {2}.
QList<int> countsOf(const QSignalSpy &spy)
{
    QList<int> counts;
    // Only the first argument of an emission is kept; an emission without arguments would add a 0
    // instead of being skipped.
    for (const QList<QVariant> &arguments : spy)
        counts << arguments.value(0).toInt();
    return counts;
}

} // namespace

// Each test creates its own fixture, so rows, files and server replies do not carry over from one
// test to the next.
class AttachmentComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them when it fails, so no fixture is
    // created here without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Goes through the whole chain of the screen instead of building one view model, so it covers
    // the choice of class by component type and the handing over of the stored ids.
    void theFactoryBuildsTheFileKindsWithTheAnswersIds()
    {
        AttachmentFixture fixture;
        fixture.openTask(QStringLiteral("my"), AttachmentFixture::files());
        const QString photo = writeFile(fixture.mediaFile(31, ComponentType(ComponentType::Photo), "jpg"),
                                        MediaFiles::plainJpeg());
        // The row has to be linked to the answer before showChain builds the view models; the id
        // returned here is then expected back from the gallery.
        const int id = fixture.attach(31, ComponentType(ComponentType::Photo), photo);
        fixture.showChain(0);
        QCOMPARE(fixture.shown(31)->objectName(), QStringLiteral("GalleryComponentViewModel"));
        QCOMPARE(fixture.shown(32)->objectName(), QStringLiteral("VideoComponentViewModel"));
        QCOMPARE(fixture.shown(33)->objectName(), QStringLiteral("AudioComponentViewModel"));
        auto *gallery = qobject_cast<BaseAttachmentComponentViewModel *>(fixture.shown(31));
        QCOMPARE(gallery->attachmentIds(), QList<int>{id});
        QCOMPARE(call(gallery, "attachmentSource", {0}).toString(), photo);
    }

    // Three rows cover the three cases of a load: a file that is on disk, a missing file with a
    // server address, and a missing file without one.
    void missingFilesAreFetchedOrDropped()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        fixture.serveFile(QStringLiteral("/files/p2.jpg"), QByteArray("served photo"));
        const ComponentType photo(ComponentType::Photo);
        const QString present = writeFile(fixture.mediaFile(31, photo, "jpg"), MediaFiles::plainJpeg());
        fixture.attach(31, photo, present);
        const int fetched = fixture.attach(31, photo, fixture.dataFolder.filePath("media/gone-2.jpg"),
                                           fixture.url(QStringLiteral("/files/p2.jpg")));
        fixture.attach(31, photo, fixture.dataFolder.filePath("media/gone-3.jpg"));
        // Read after the three attach calls, so the answer in this record holds all three ids; a
        // record taken earlier would lack them.
        const ComponentItem item = fixture.item(31);

        // The counts emitted while the constructor runs cannot be watched; a page sees the same ones
        // through a list it connects first, so count through a subclass-free copy of the load.
        GalleryComponentViewModel gallery(item, AttachmentFixture::path(),
                                          BaseAttachmentComponentViewModel::answerAttachmentIds(item),
                                          &fixture.progressInteractor, &fixture.stateManager, &fixture.components,
                                          fixture.device.get(), fixture.parts.systemModel.get());
        // The photo on disk and the one being fetched count at once, which makes 2. The third has
        // neither a file nor an address, so it is left out and reported as the 1 unloaded.
        QCOMPARE(attachmentsCount(&gallery), 2);
        QCOMPARE(gallery.property("unloadedAttachmentsCount").toInt(), 1);
        // Asked for before the event loop runs again, so the same path can be checked first as
        // absent and later as the finished file.
        const QString target = fixture.parts.systemModel->downloadedFilePath();
        const QString gone = fixture.dataFolder.filePath("media/gone-2.jpg");
        QCOMPARE(call(&gallery, "attachmentSource", {0}).toString(), present);
        // Until the file has arrived whole, neither the row nor the list points at it.
        QCOMPARE(fixture.progressInteractor.getComponentAttachments(AttachmentFixture::key(31), {fetched})
                     .value(0)
                     .fileUrl,
                 gone);
        // Nothing has been written under the final name yet, so a half-received file cannot be
        // taken for a photo.
        QVERIFY(!QFileInfo::exists(target));

        // The spy is connected after the constructor has announced its own count, so the one
        // emission awaited below belongs to the end of the download.
        QSignalSpy counts(&gallery, &BaseAttachmentComponentViewModel::attachmentsCountChanged);
        TRY_COMPARE(countsOf(counts), QList<int>{2});
        // The fetched photo keeps its place after the one on disk; its entry and its stored row
        // move from the old path to the new one together.
        QCOMPARE(call(&gallery, "attachmentSource", {1}).toString(), target);
        QCOMPARE(fixture.progressInteractor.getComponentAttachments(AttachmentFixture::key(31), {fetched})
                     .value(0)
                     .fileUrl,
                 target);
        // With the execution's media, not in the viewing folder an exit clears.
        QVERIFY2(target.contains("/media/5/"), qPrintable(target));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("served photo"));
    }

    // Checks the moments of the two announcements, which the previous test cannot see because a
    // gallery has already loaded when its constructor returns.
    void theLoadAnnouncesItsCountAtOnceAndWhenTheDownloadEnds()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        fixture.serveFile(QStringLiteral("/files/p2.jpg"), QByteArray("served photo"), 200, 300);
        const ComponentType photo(ComponentType::Photo);
        fixture.attach(31, photo, writeFile(fixture.mediaFile(31, photo, "jpg"), MediaFiles::plainJpeg()));
        fixture.attach(31, photo, fixture.dataFolder.filePath("media/gone-2.jpg"),
                       fixture.url(QStringLiteral("/files/p2.jpg")));
        fixture.attach(31, photo, fixture.dataFolder.filePath("media/gone-3.jpg"));

        // A bare attachment base loads the same way; it is watched before it loads.
        struct Probe : BaseAttachmentComponentViewModel
        {
            using BaseAttachmentComponentViewModel::BaseAttachmentComponentViewModel;
        };
        const ComponentItem item = fixture.item(31);
        Probe probe(item, AttachmentFixture::path(), BaseAttachmentComponentViewModel::answerAttachmentIds(item),
                    &fixture.progressInteractor, &fixture.stateManager, &fixture.components,
                    fixture.parts.systemModel.get());
        // Both spies must stand between construction and loadAttachments, otherwise the first
        // announcement would be lost.
        QSignalSpy counts(&probe, &BaseAttachmentComponentViewModel::attachmentsCountChanged);
        QSignalSpy unloaded(&probe, &BaseAttachmentComponentViewModel::unloadedAttachmentsCountChanged);
        probe.loadAttachments();
        // Compared without waiting: the first count comes from within loadAttachments itself and
        // already includes the photo still to be fetched.
        QCOMPARE(countsOf(counts), QList<int>{2});
        QCOMPARE(probe.unloadedAttachmentsCount(), 1);
        // The end of the download announces 2 again although the number is the same, since the
        // entry now has a file behind it and a page has to read it anew.
        TRY_COMPARE(countsOf(counts), (QList<int>{2, 2}));
        // The unloaded number is 1 from the load onwards, and it is read from the getter above;
        // neither the load nor the download signals a change of it.
        QCOMPARE(unloaded.count(), 0);
    }

    // The download belongs to the system model, which outlives the view model here, so its end
    // must not reach into the destroyed object.
    void aDownloadEndingAfterTheViewModelIsGoneChangesNothing()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        fixture.serveFile(QStringLiteral("/files/late.jpg"), QByteArray("late"), 200, 300);
        const ComponentType photo(ComponentType::Photo);
        fixture.attach(31, photo, fixture.dataFolder.filePath("media/late.jpg"),
                       fixture.url(QStringLiteral("/files/late.jpg")));
        const ComponentItem item = fixture.item(31);
        // Held by pointer so that the test picks the moment of destruction; the fixture objects it
        // refers to stay alive.
        auto gallery = std::make_unique<GalleryComponentViewModel>(
            item, AttachmentFixture::path(), BaseAttachmentComponentViewModel::answerAttachmentIds(item),
            &fixture.progressInteractor, &fixture.stateManager, &fixture.components, fixture.device.get(),
            fixture.parts.systemModel.get());
        const QString target = fixture.parts.systemModel->downloadedFilePath();
        // No event loop has run since the constructor started the download, so the view model is
        // gone before the reply can be handled.
        gallery.reset();
        // The size check waits for the whole content: the body "late" is 4 bytes long. Running the
        // loop until then also lets the completion be handled while no view model exists.
        TRY_VERIFY(QFileInfo::exists(target) && QFileInfo(target).size() == 4);
    }

    void aPickedPictureIsSealedInTheTasksOwnCopy_data()
    {
        // An empty refusal means that the pick must succeed; a text means that it must fail with
        // exactly this message and leave nothing behind.
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("mediaFull");
        QTest::addColumn<QString>("refusal");
        const QByteArray photo = MediaFiles::jpegWithExif();
        QTest::newRow("a photo with an EXIF block") << photo << false << false << QString();
        QTest::newRow("a read-only photo") << photo << true << false << QString();
        // The seal is stored in the EXIF user comment, so a picture without such a block is
        // refused even though copying it would work.
        QTest::newRow("a photo with no EXIF block to take the seal")
            << MediaFiles::plainJpeg() << false << false
            << QStringLiteral("Фото не прикреплено: не удалось записать в снимок отметку подлинности.");
        QTest::newRow("no room left for the copy")
            << photo << false << true
            << QStringLiteral("Фото не прикреплено: не удалось скопировать снимок на устройство. Проверьте свободное "
                              "место.");
    }

    /**
     * A picture picked from the gallery is the user's: the seal goes into a copy among the task's media, which is what
     * the answer names and the server gets; the picture stays byte for byte as it was through the pick, the upload
     * and the photo's deletion. A copy no answer took is not left behind.
     */
    void aPickedPictureIsSealedInTheTasksOwnCopy()
    {
        QFETCH(QByteArray, picture);
        QFETCH(bool, readOnly);
        QFETCH(bool, mediaFull);
        QFETCH(QString, refusal);
        // The disk goes after the fixture, which holds the database open.
        std::unique_ptr<SmallDisk> disk;
        if (mediaFull) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->isMounted())
                QSKIP("this machine cannot mount a small file system");
        }
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        MessageCatcher quiet;
        // The user's folder is separate from the fixture's data folder, so a path under media can
        // only be the task's own copy.
        QTemporaryDir userPictures;
        const QString picked = writeFile(userPictures.filePath(QStringLiteral("holiday.jpg")), picture);
        if (readOnly)
            QVERIFY(QFile::setPermissions(picked, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        if (mediaFull) {
            // The task's photo folder lies on a disk with no byte left; the database does not.
            const QString photos = QFileInfo(fixture.mediaFile(31, ComponentType(ComponentType::Photo), "jpg")).path();
            // The real folder has to go first, because a link cannot be created under a name that
            // is taken. From here on, writes to the photo folder land on the small disk.
            QVERIFY(QDir(photos).removeRecursively());
            QVERIFY(QFile::link(disk->path(), photos));
            // Filled last, after the folder is linked, so the copy finds no room while the rest of
            // the fixture still has its own space.
            QVERIFY(disk->fill());
        }
        const QFileInfo before(picked);
        BaseAttachmentComponentViewModel *gallery = fixture.build(31);
        // Drops what building the component may have reported, so the later comparison sees the
        // messages of the pick alone.
        fixture.messages.clear();

        call(gallery, "onGalleryChoosen", {picked});
        QCOMPARE(fileContent(picked), picture);
        QCOMPARE(QFileInfo(picked).lastModified(), before.lastModified());
        // The user's picture has no user comment to begin with, so finding one here would mean
        // that the seal went into the original.
        QVERIFY(MediaFiles::exifValue(picked, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).isEmpty());
        const QString media = fixture.dataFolder.filePath(QStringLiteral("media"));
        if (!refusal.isEmpty()) {
            QCOMPARE(fixture.messages, QStringList{QStringLiteral("2: ") + refusal});
            QCOMPARE(attachmentsCount(gallery), 0);
            // Checked in the storage as well as in the view model, since a row left behind would
            // still belong to execution 5 after the list had dropped the photo.
            QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 0);
            QDirIterator left(media, QDir::Files, QDirIterator::Subdirectories);
            // The message names the leftover file; next() is guarded because the iterator may have
            // nothing to give when the message is built.
            QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
            // The iterator above does not follow links to folders, so a copy left on the small
            // disk would escape it. The disk is listed on its own, and the file that fills it is
            // the one entry expected.
            if (disk)
                QCOMPARE(QDir(disk->path()).entryList(QDir::Files), QStringList{QStringLiteral("filler")});
            // The refused rows end here; the rest follows a photo that was attached.
            return;
        }
        QCOMPARE(attachmentsCount(gallery), 1);
        const QString copy = call(gallery, "attachmentSource", {0}).toString();
        // The slash is part of the prefix, so a sibling folder whose name merely begins with
        // "media" would not pass.
        QVERIFY2(copy.startsWith(media + QLatin1Char('/')), qPrintable(copy));
        // The stored row must name the same file as the list, because the upload below starts from
        // the storage and not from this view model.
        QCOMPARE(fixture.storage()->getFileAttachments(5).value(0).fileUrl, copy);
        QVERIFY(!MediaFiles::exifValue(copy, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).isEmpty());
        QVERIFY(fixture.messages.isEmpty());

        const QString imagesPath = QStringLiteral("/api/v1/executions/5/images");
        // The reply has to be in place before the upload runs; it gives the image an id, an
        // address and a size, as the sending expects for an accepted file.
        fixture.server().setReply(QStringLiteral("POST"), imagesPath, 200,
                                  "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}");
        // One attached photo makes one request. The helper gives -1 when the upload fails or does
        // not end, so that case fails here too.
        QCOMPARE(fixture.uploadRequests(), 1);
        QStringList sentFiles;
        const TestHttpServer::Request upload = fixture.server().requests(QStringLiteral("POST"), imagesPath).value(0);
        for (const TestHttpServer::Part &part : upload.parts) {
            // The request may carry other form fields, so the photo's part is found by its bytes.
            // They must be those of the sealed copy, which differ from the picked picture by the
            // seal.
            if (part.content == fileContent(copy))
                sentFiles << part.fileName;
        }
        QCOMPARE(sentFiles, QStringList{QFileInfo(copy).fileName()});
        QCOMPARE(fileContent(picked), picture);

        // The copy is the task's own file and goes with its photo, while the picture it was made
        // from is compared once more and must be unchanged.
        call(gallery, "deleteAttachment", {0});
        QCOMPARE(attachmentsCount(gallery), 0);
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(fileContent(picked), picture);
    }

    // Sets a picked picture beside a camera shot, so one list holds a photo whose original lies in
    // the user's folder and one whose file was made for the task.
    void deletionsRemoveRowsAndOnlyOwnFiles()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        QTemporaryDir userPictures;
        const ComponentType photo(ComponentType::Photo);
        BaseAttachmentComponentViewModel *gallery = fixture.build(31);

        const QString picked = writeFile(userPictures.filePath("holiday.jpg"), MediaFiles::jpegWithExif());
        call(gallery, "onGalleryChoosen", {picked});
        call(gallery, "onCameraButtonClick");
        // The click prepared this path; the file has to exist there before savePhotoAttachment is
        // called, since the seal is written into it.
        const QString shot = writeFile(call(gallery, "photoPath").toString(), MediaFiles::jpegWithExif());
        call(gallery, "savePhotoAttachment", {shot});
        QCOMPARE(attachmentsCount(gallery), 2);
        QVERIFY(shot.startsWith(fixture.dataFolder.filePath("media/")));

        QSignalSpy counts(gallery, &BaseAttachmentComponentViewModel::attachmentsCountChanged);
        // A wrong index is logged twice for one call, and each ignoreMessage covers a single
        // message. Qt Test also fails the test when an announced message does not come, so the
        // pair checks the logging too.
        QTest::ignoreMessage(QtCriticalMsg, "Wrong index came: 2");
        QTest::ignoreMessage(QtCriticalMsg, "Wrong index came: 2");
        // With two photos the valid indexes are 0 and 1, so 2 is the first one past the end. The
        // list, the signal and the stored ids must stay as they are.
        call(gallery, "deleteAttachment", {2});
        QCOMPARE(counts.count(), 0);
        QCOMPARE(fixture.storedIds(31).size(), 2);

        call(gallery, "deleteAttachment", {0});
        QVERIFY(QFileInfo::exists(picked));
        // The same index now means the camera shot, which moved from 1 to 0 when the picked photo
        // was deleted.
        call(gallery, "deleteAttachment", {0});
        QVERIFY(!QFileInfo::exists(shot));
        // Each deletion announces the count that remains: 1 after the first and 0 after the
        // second.
        QCOMPARE(countsOf(counts), (QList<int>{1, 0}));
        QCOMPARE(fixture.storedIds(31), QList<int>());
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 0);
    }

    // Clearing the component is not the same as deleting photo by photo: it announces once and
    // leaves the files on disk.
    void deletingAllRemovesEveryRowOnceAndKeepsTheFiles()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        BaseAttachmentComponentViewModel *gallery = fixture.build(31);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            call(gallery, "onCameraButtonClick");
            files << writeFile(call(gallery, "photoPath").toString(), MediaFiles::jpegWithExif());
            call(gallery, "savePhotoAttachment", {files.last()});
        }
        // Three paths in a set stay three only if they differ, so one shot cannot have overwritten
        // another.
        QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), 3);
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 3);

        QSignalSpy counts(gallery, &BaseAttachmentComponentViewModel::attachmentsCountChanged);
        QVERIFY(gallery->clearComponentItem());
        // One emission with the final value; deleting one by one would have given 2, 1, 0.
        QCOMPARE(countsOf(counts), QList<int>{0});
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 0);
        QCOMPARE(fixture.storedIds(31), QList<int>());
        // The shots are the task's own files, which deleteAttachment would remove, yet clearing
        // takes away just the rows and the ids in the answer.
        for (const QString &file : files)
            QVERIFY(QFileInfo::exists(file));
        // The list is empty now, so index 0 is out of range and gives an empty text instead of an
        // error.
        QCOMPARE(call(gallery, "warningText", {0}).toString(), QString());
        QCOMPARE(call(gallery, "attachmentSource", {0}).toString(), QString());
    }

    void clearingDropsTheFilesThatVanishedAndTheSendGoesThrough_data()
    {
        QTest::addColumn<bool>("uploaded");
        // Removed by the settings page's "remove media" before it was uploaded.
        QTest::newRow("a file gone before its upload") << false;
        // Its local copy went with the media folder after a send; the list's own view model, which
        // fetches nothing, shows it as not loaded.
        QTest::newRow("a file on the server without its local copy") << true;
    }

    // The answer starts with one photo on disk and one whose file is gone. Clearing has to remove
    // both rows, because a row left for the missing file would hold up the send.
    void clearingDropsTheFilesThatVanishedAndTheSendGoesThrough()
    {
        QFETCH(bool, uploaded);
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        const ComponentType photo(ComponentType::Photo);
        const QString present = writeFile(fixture.mediaFile(31, photo, "jpg"), MediaFiles::plainJpeg());
        fixture.attach(31, photo, present);
        const QString vanished =
            writeFile(QFileInfo(present).absolutePath() + QStringLiteral("/vanished.jpg"), MediaFiles::plainJpeg());
        // Attached while the file still exists and removed afterwards, so the row is stored like
        // that of a normal photo. The server address and the uploaded flag are set together or not
        // at all.
        fixture.attach(31, photo, vanished, uploaded ? fixture.url(QStringLiteral("/files/901.jpg")) : QString(),
                       uploaded);
        QVERIFY(QFile::remove(vanished));
        // The two cases are built differently: the factory's view model shows the uploaded photo
        // as not loaded, while gallery() gets the system model and drops a row that has neither
        // file nor address.
        BaseAttachmentComponentViewModel *gallery = uploaded ? fixture.build(31) : fixture.gallery();
        // One in both cases: just the photo that is still on disk counts.
        QCOMPARE(gallery->attachmentsCount(), 1);

        QSignalSpy missing(gallery, &BaseAttachmentComponentViewModel::missingAttachmentsRemoved);
        QVERIFY(gallery->clearComponentItem());
        // The signal tells of photos lost for good. An uploaded one still exists on the server, so
        // its row goes without this notice.
        QCOMPARE(missing.count(), uploaded ? 0 : 1);
        // The argument is the number of photos lost, here the single vanished file.
        if (!uploaded)
            QCOMPARE(missing.first().at(0).toInt(), 1);
        QCOMPARE(gallery->property("unloadedAttachmentsCount").toInt(), 0);
        QCOMPARE(fixture.storedIds(31), QList<int>());
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 0);

        // The execution screen's send is no longer blocked by the file that is gone.
        TaskProgressViewModel screen(&fixture.parts.networkState, &fixture.progressInteractor, &fixture.stateManager,
                                     &fixture.contextInteractor, fixture.parts.systemModel.get(), &fixture.parts.info,
                                     &fixture.router);
        // The answers need a reply of their own; the send is awaited below through the screen's
        // success signal.
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"), 200,
                                  "{\"success\":true}");
        QSignalSpy sent(&screen, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&screen, "sendAnswers");
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(fixture.parts.errors(), QStringList());
    }

    // A shot on a component that needs a position must store where the device was, and the file
    // must carry the seal.
    void aCameraShotKeepsTheActualPositionAndTheSeal()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files(QJsonObject{{"source_gallery", false}}, {}, true));
        fixture.device->startGps();
        // The source is created by the factory function in the fixture's options, so the pointer
        // is empty until the device asks for one; the next line goes through it.
        QVERIFY(fixture.source);
        fixture.source->deliver(TestPositionSource::fix(55.5, 37.25));
        // The fix is handled through the event loop, and a photo taken before the device counts as
        // actual would be stored without a position.
        TRY_VERIFY(fixture.device->isActual());

        // gallery() hands this fixture's device to the view model directly, so the position
        // delivered above is the one the shot uses.
        BaseAttachmentComponentViewModel *gallery = fixture.gallery();
        QCOMPARE(call(gallery, "isSourceGallery").toBool(), false);
        call(gallery, "onCameraButtonClick");
        const QString first = call(gallery, "photoPath").toString();
        QVERIFY(first.endsWith(".jpg"));
        writeFile(first, MediaFiles::jpegWithExif());
        call(gallery, "savePhotoAttachment", {first});

        const AttachmentItem stored = fixture.storage()->getFileAttachments(5).value(0);
        QCOMPARE(stored.location.coordinates, (QList<double>{fixture.device->longitude(), fixture.device->latitude()}));
        // The stored order is longitude first. The fix is given as latitude 55.5 and longitude
        // 37.25, so the row must hold {37.25, 55.5}; the plain numbers pin the order down.
        QCOMPARE(stored.location.coordinates, (QList<double>{37.25, 55.5}));
        QVERIFY(stored.location.creationDateTime.isValid());
        // A camera shot is sealed in place, unlike a picked picture, because the file at this path
        // already belongs to the task.
        QVERIFY(!MediaFiles::exifValue(first, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).isEmpty());

        // A new click must prepare a new path, otherwise the next shot would overwrite the photo
        // just saved.
        call(gallery, "onCameraButtonClick");
        QVERIFY(call(gallery, "photoPath").toString() != first);
    }

    void aShotWithoutAnActualPositionKeepsNone()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files(QJsonObject{{"source_gallery", false}}, {}, true));
        // The GPS was not started and no fix was delivered, so the device has no position to give
        // to the shot.
        QVERIFY(!fixture.device->isActual());
        BaseAttachmentComponentViewModel *gallery = fixture.gallery();
        call(gallery, "onCameraButtonClick");
        const QString shot = writeFile(call(gallery, "photoPath").toString(), MediaFiles::jpegWithExif());
        call(gallery, "savePhotoAttachment", {shot});
        QVERIFY(fixture.storage()->getFileAttachments(5).value(0).location.isEmpty());
    }

    // The texts and colours are kept per photo and have to shrink and shift with the list, or a
    // warning would end up beside the wrong picture.
    void warningsFollowThePhotos()
    {
        AttachmentFixture fixture;
        const QJsonObject warning = locationWarning();
        fixture.show(AttachmentFixture::files(warning));
        BaseAttachmentComponentViewModel *gallery = fixture.build(31);
        // The task is stored without coordinates: nothing to compare with.
        for (int i = 0; i < 3; ++i) {
            call(gallery, "onCameraButtonClick");
            call(gallery, "savePhotoAttachment",
                 {writeFile(call(gallery, "photoPath").toString(), MediaFiles::jpegWithExif())});
        }
        QCOMPARE(call(gallery, "warningText", {0}).toString(), QString());
        // A valid photo without a warning has an empty text and black as its colour.
        QCOMPARE(call(gallery, "warningColor", {0}).toString(), QStringLiteral("#000000"));
        // Index 3 is one past the three photos and gives an empty colour, which tells a missing
        // entry from a photo without a warning.
        QCOMPARE(call(gallery, "warningColor", {3}).toString(), QString());

        // Remembered before the deletion: once photo 0 is gone, this source must be found at index
        // 0.
        const QString second = call(gallery, "attachmentSource", {1}).toString();
        call(gallery, "deleteAttachment", {0});
        QCOMPARE(attachmentsCount(gallery), 2);
        QCOMPARE(call(gallery, "attachmentSource", {0}).toString(), second);
        // Two photos remain, so index 1 still has its colour and index 2, valid a moment ago, has
        // none.
        QCOMPARE(call(gallery, "warningColor", {1}).toString(), QStringLiteral("#000000"));
        QCOMPARE(call(gallery, "warningColor", {2}).toString(), QString());
    }

    // Crosses the position held by the answer with the state of the device; the expected text and
    // colour follow the device in each row.
    void thePhotoCheckReachesTheServerAnswer_data()
    {
        QTest::addColumn<QVector<double>>("componentPosition");
        QTest::addColumn<bool>("deviceActual");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        // The check is stored in each of these rows, also when the device has no actual position
        // and nothing is shown.
        QTest::addColumn<int>("checks");
        // The task lies at (55.75; 37.61), the device at (55.76; 37.61), about 1.1 km away. The position the
        // answer holds is where an earlier photo was taken: only where the device is now counts.
        QTest::newRow("earlier photo near, device actual") << QVector<double>{55.7505, 37.61} << true << "далеко"
                                                           << "#FA8C16" << 1;
        // 55.80 lies 0.05 degrees north of the task, about 5.6 km, far beyond the 100 m allowed.
        // No warning follows, because this position is not the one compared.
        QTest::newRow("earlier photo far, device not actual") << QVector<double>{55.80, 37.61} << false << ""
                                                              << "#000000" << 1;
        // 55.7505 is 0.0005 degrees from the task, about 55 m and within the limit. The outcome
        // equals that of the far row above, so the earlier position makes no difference.
        QTest::newRow("earlier photo near, device not actual") << QVector<double>{55.7505, 37.61} << false << ""
                                                               << "#000000" << 1;
        // An empty position stands for an answer that holds no coordinates yet.
        QTest::newRow("new answer, device actual") << QVector<double>{} << true << "далеко" << "#FA8C16" << 1;
        QTest::newRow("new answer, device not actual") << QVector<double>{} << false << "" << "#000000" << 1;
    }

    void thePhotoCheckReachesTheServerAnswer()
    {
        QFETCH(QVector<double>, componentPosition);
        QFETCH(bool, deviceActual);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(int, checks);
        AttachmentFixture fixture;
        const QJsonObject warning = locationWarning();
        fixture.show(AttachmentFixture::files(warning, {}, false, componentPosition));
        // The fixture stores the task without coordinates, so a copy is taken, completed and saved
        // before the gallery is built and a photo is checked.
        TaskItem task = *fixture.storage()->findTaskItem(5);
        // Latitude comes first here, the other way round from the coordinates stored with a photo.
        task.coord = {55.75, 37.61};
        QVERIFY(fixture.tasks->saveTask(task));
        // When this is skipped the GPS stays off, so the photo is taken without an actual
        // position.
        if (deviceActual) {
            fixture.device->startGps();
            fixture.source->deliver(TestPositionSource::fix(55.76, 37.61));
            TRY_VERIFY(fixture.device->isActual());
        }

        BaseAttachmentComponentViewModel *gallery = fixture.build(31);
        call(gallery, "onCameraButtonClick");
        call(gallery, "savePhotoAttachment",
             {writeFile(call(gallery, "photoPath").toString(), MediaFiles::jpegWithExif())});
        QCOMPARE(call(gallery, "warningText", {0}).toString(), text);
        QCOMPARE(call(gallery, "warningColor", {0}).toString(), colour);
        // The base save after the attachment must not write the older answer over the stored check.
        const auto answer = fixture.item(31).answer.dynamicCast<GalleryAnswer>();
        // The cast gives a null pointer when the answer is not a gallery answer, and the lines
        // below read through it.
        QVERIFY(answer);
        QCOMPARE(answer->photoChecks.size(), checks);
        // Ties the stored distance to the shown colour: the rows with a warning must hold more
        // than 100 m, about 1100 here, and the others must not.
        QCOMPARE(answer->photoChecks.first().factDistance > 100, colour == "#FA8C16");

        // A deleted photo takes its check along.
        call(gallery, "deleteAttachment", {0});
        QCOMPARE(fixture.item(31).answer.dynamicCast<GalleryAnswer>()->photoChecks.size(), 0);
    }

    // Validity has to follow the stored videos, so it is checked with two of them, after clearing,
    // with just a camera path prepared, and with a picked file.
    void aVideoComponentIsValidByItsStoredList()
    {
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        const ComponentType kind(ComponentType::Video);
        for (int i = 0; i < 2; ++i) {
            // Each video gets its own path from the recording use case. Three bytes of text are
            // enough, because the test checks the list and not the playback.
            const QString file = writeFile(fixture.video.newVideoFilePath(AttachmentFixture::key(32)), "mp4");
            fixture.attach(32, kind, file);
        }
        const ComponentItem item = fixture.item(32);
        VideoComponentViewModel video(item, AttachmentFixture::path(),
                                      BaseAttachmentComponentViewModel::answerAttachmentIds(item),
                                      &fixture.progressInteractor, &fixture.stateManager, &fixture.video,
                                      &fixture.components, fixture.parts.systemModel.get());
        // The fixture marks component 32 as required, which is what makes an empty list invalid
        // further down.
        QVERIFY(video.isRequired());
        QCOMPARE(attachmentsCount(&video), 2);
        QVERIFY(video.isValid());

        QSignalSpy errors(&video, &BaseComponentViewModel::showErrorLiveDataChanged);
        video.updateErrorMessage();
        // A valid component must not touch the error at all, not even to set it to an empty text.
        QCOMPARE(errors.count(), 0);

        call(&video, "onCameraButtonClick");
        QVERIFY(call(&video, "videoPath").toString().endsWith(".mp4"));
        QVERIFY(video.clearComponentItem());
        // Clearing also forgets the path prepared by the click above, so no later save can pick up
        // a recording from before it.
        QCOMPARE(call(&video, "videoPath").toString(), QString());
        QVERIFY(!video.isValid());
        // Clearing the component may have signalled too; the spy is emptied so that the next count
        // belongs to updateErrorMessage alone.
        errors.clear();
        video.updateErrorMessage();
        // The property changes twice and must be empty afterwards, so a listener has to act on the
        // signal; reading the property later tells nothing about the error.
        QCOMPARE(errors.count(), 2);
        QCOMPARE(video.property("showErrorLiveData").toString(), QString());

        // A prepared camera path holds no video yet.
        call(&video, "onCameraButtonClick");
        QVERIFY(!video.isValid());
        QTemporaryDir userVideos;
        const QString picked = writeFile(userVideos.filePath("trip.mp4"), "mp4");
        call(&video, "onGalleryChoosen", {picked});
        QVERIFY(video.isValid());
        // A picked video is attached where it lies, so the source is the user's own path; a picked
        // photo, by contrast, is copied so that it can be sealed.
        QCOMPARE(call(&video, "attachmentSource", {0}).toString(), picked);
        QCOMPARE(fixture.storedIds(32).size(), 1);
    }
};

TELVARION_TEST(AttachmentComponentsTest)

// A photo that cannot be sealed would reach the server as if it were: it is not attached, and the page
// says why. Without the EXIF module no photo can be sealed; a module loaded stays for the process, so
// that case runs in a child of this program whose module folder is empty.
class UnsealedPhotoTest : public QObject
{
    Q_OBJECT

    static void isNotAttached(const QByteArray &photo)
    {
        // Shared by both cases, which differ in why the seal fails but must end the same way. A
        // failed check returns from this helper alone, yet it still marks the running test as
        // failed.
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        BaseAttachmentComponentViewModel *gallery = fixture.build(31);
        QSignalSpy counts(gallery, &BaseAttachmentComponentViewModel::attachmentsCountChanged);
        call(gallery, "onCameraButtonClick");
        const QString shot = writeFile(call(gallery, "photoPath").toString(), photo);
        call(gallery, "savePhotoAttachment", {shot});

        // Comparing the whole list shows that the page gets one message and no second one from
        // another step.
        QCOMPARE(fixture.messages,
                 QStringList{QStringLiteral("2: Фото не прикреплено: не удалось записать в снимок отметку подлинности.")});
        QCOMPARE(attachmentsCount(gallery), 0);
        // The count must not go up to 1 and back: the refusal comes before the photo enters the
        // list.
        QCOMPARE(counts.count(), 0);
        QCOMPARE(fixture.storedIds(31), QList<int>());
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 0);
        QCOMPARE(call(gallery, "warningColor", {0}).toString(), QString());
        // The rejected shot stays on disk with its bytes unchanged, so a failed seal leaves no
        // half-written file.
        QCOMPARE(fileContent(shot), photo);
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aPhotoWithoutAnExifBlockIsNotAttached()
    {
        // The photo's missing EXIF block is the point of this case, and without the module the
        // refusal would come for another reason.
        if (WithoutModules::inChild())
            QSKIP("the child runs the case without the module");
        isNotAttached(MediaFiles::plainJpeg());
    }

    // Starts this test class again in a child and judges it by its result and its output.
    void passesInAChildWithoutTheModule()
    {
        // Without this the child would start a child of its own, and so on.
        if (WithoutModules::inChild())
            QSKIP("the child runs the case");
        QString output;
        QVERIFY2(WithoutModules::run(QStringLiteral("UnsealedPhotoTest"), &output), qPrintable(output));
        // A good exit is not enough, because a skipped case does not fail the run either. The PASS
        // line proves that the case really ran in the child.
        QVERIFY2(output.contains(QStringLiteral("PASS   : UnsealedPhotoTest::noPhotoIsAttachedWithoutTheModule()")),
                 qPrintable(output));
    }

    void noPhotoIsAttachedWithoutTheModule()
    {
        // In the parent the module may be present or already loaded, so the case would prove
        // nothing there.
        if (!WithoutModules::inChild())
            QSKIP("runs in a child without the EXIF module");
        // Must exist before the photo is saved, so that the log line checked below is caught.
        MessageCatcher catcher;
        // This photo has an EXIF block and would take the seal if the module were there, so the
        // missing module is the one cause left.
        isNotAttached(MediaFiles::jpegWithExif());
        // The page shows the same text for both causes; the log line tells them apart.
        QVERIFY(catcher.contains(QStringLiteral("EXIF tags cannot be changed: the module libtelvarion_exif.so was not found")));
    }
};

TELVARION_TEST(UnsealedPhotoTest)
#include "AttachmentComponentsTest.moc"
