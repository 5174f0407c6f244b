/*
 * Covers what happens to media files before they are sent: a photo gets a seal in its EXIF user
 * comment, a wide photo is scaled down, and videos get file paths and database rows. The photo
 * tests write real JPEG files into the fixture's data folder, run the sender on them in place and
 * then inspect the result on disk. The seal is checked by taking it apart and computing its digest
 * again from a copy without the tag.
 */
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "TaskProgressFixture.h"
#include "TestRegistry.h"

#include "common/media/ExifTagAccess.h"
#include "interactors/progress/VideoAttachmentInteractor.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

// Gives 32 lower-case hex characters, the form in which the digest stands at the head of the seal.
QByteArray md5Hex(const QString &path)
{
    return QCryptographicHash::hash(fileContent(path), QCryptographicHash::Md5).toHex();
}

// The tag holds the seal as Base64, so it is decoded here and the test can cut the plain bytes by
// position.
QByteArray sealOf(const QString &path)
{
    return QByteArray::fromBase64(MediaFiles::exifValue(path, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).toLatin1());
}

} // namespace

class PhotoAttachmentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void stampSealsThePhotoWithItsDigestTimeAndDevice()
    {
        TaskProgressFixture fixture;
        REQUIRE_WRITTEN(fixture.settings()->setUniqueDeviceId("device-7f3a"));
        const QString photo =
            writeFile(fixture.dataFolder.filePath(QStringLiteral("media/5/photo.jpg")), MediaFiles::jpegWithExif());
        // A seal from an earlier take is replaced, and the digest never covers a seal.
        QVERIFY(writeExifTag(photo, "EXIF", "UserComment", "earlier seal", QString()));

        // Taken on both sides of the call, because the minute may turn while the photo is stamped;
        // either value is then accepted.
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhh:mm"));
        QVERIFY(fixture.sender.stampPhotoAttachment(photo, "EXIF", "UserComment"));
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhh:mm"));

        const QByteArray seal = sealOf(photo);
        // The parts follow each other without separators: 32 for the digest, 15 for a time such as
        // 2026-01-0210:30, and 11 for "device-7f3a", 58 bytes in all.
        QCOMPARE(seal.size(), 32 + before.size() + 11);
        const QString stampedAt = QString::fromUtf8(seal.mid(32, before.size()));
        QVERIFY2(stampedAt == before || stampedAt == after, qPrintable(stampedAt));
        QCOMPARE(seal.mid(32 + before.size()), QByteArray("device-7f3a"));

        // The digest is the lower-case hex of the file as it is without the tag.
        const QString unsealed = fixture.dataFolder.filePath(QStringLiteral("media/5/unsealed.jpg"));
        // Writes the copy to a separate path and leaves the sealed photo as it is. The digest has
        // to match this copy, since a digest over a file that already holds it could not be worked
        // out.
        QVERIFY(removeExifTag(photo, "EXIF", "UserComment", unsealed));
        QCOMPARE(seal.left(32), md5Hex(unsealed));
        QCOMPARE(seal.left(32), seal.left(32).toLower());
        // Rewriting the tag must leave a picture that still decodes at its full size.
        QCOMPARE(QImage(photo).size(), QSize(16, 8));
    }

    void compressScalesWidePhotosDown_data()
    {
        QTest::addColumn<QSize>("taken");
        QTest::addColumn<QSize>("saved");

        // The width is halved from 3000 to 1500 and the height follows from 1000 to 500, so the
        // 3:1 shape is kept.
        QTest::newRow("wide") << QSize(3000, 1000) << QSize(1500, 500);
        // Height does not trigger scaling: 1200 is the longer side here and the photo keeps its
        // size.
        QTest::newRow("narrow") << QSize(800, 1200) << QSize(800, 1200);
    }

    void compressScalesWidePhotosDown()
    {
        QFETCH(QSize, taken);
        QFETCH(QSize, saved);

        TaskProgressFixture fixture;
        const QString photo = writeFile(fixture.dataFolder.filePath(QStringLiteral("media/5/big.jpg")),
                                        MediaFiles::plainJpeg(taken, Qt::darkRed));
        // Works in place, so the size is read back from the same path.
        QVERIFY(fixture.sender.compressPhoto(photo));
        QCOMPARE(QImage(photo).size(), saved);
        // A path without a file gives false, so the caller can tell that nothing was compressed.
        QVERIFY(!fixture.sender.compressPhoto(fixture.dataFolder.filePath(QStringLiteral("media/5/none.jpg"))));
    }

    void videoFilesGetTheirOwnPathsAndRows()
    {
        TaskProgressFixture fixture;
        VideoAttachmentInteractor videos(&fixture.paths, fixture.attachments.get());
        // The first number is the component, checked below as componentId, and the last is the
        // execution under which the attachments are looked up.
        const ComponentIdItem key(31, 1, 0, 101, 5);

        const QString first = videos.newVideoFilePath(key);
        QVERIFY(first.endsWith(QStringLiteral(".mp4")));
        QVERIFY(first.startsWith(fixture.dataFolder.dataPath()));
        // The folder must exist when the path is handed out, because whoever records into it just
        // opens the file.
        QVERIFY(QFileInfo(first).absoluteDir().exists());
        // The file is put in place before the second path is asked for: the same key must not lead
        // to a path that would overwrite an existing film.
        writeFile(first, "film");
        const QString second = videos.newVideoFilePath(key);
        QVERIFY(second != first);

        const AttachmentItem added = videos.addVideoAttachment(key, first);
        QVERIFY(added.id > 0);
        QCOMPARE(added.fileUrl, first);
        QCOMPARE(added.type, ComponentType(ComponentType::Video));
        QCOMPARE(added.componentId, 31);
        QVERIFY(!added.uploaded);
        // The returned item must equal the stored row, with its new id, so callers can use it
        // without reading it again.
        QCOMPARE(fixture.storage()->getFileAttachments(5), QList<AttachmentItem>{added});
        // A second video for the same component adds a row with a higher id and does not replace
        // the first.
        QVERIFY(videos.addVideoAttachment(key, second).id > added.id);
    }
};

TELVARION_TEST(PhotoAttachmentsTest)

#include "PhotoAttachmentsTest.moc"
