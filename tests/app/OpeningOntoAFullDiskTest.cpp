#include "FolderTree.h"
#include "NewerCopyFieldsScene.h"
#include "SmallDisk.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "storage/facade/LocalStorage.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace NewerCopyFields;

namespace {

/** The folder's files moved onto the disk, and the folder made a link to it: every path stays as it was. */
bool moveOnto(const QString &folder, const QString &disk)
{
    return copyFolderTree(folder, disk) && QDir(folder).removeRecursively() && QFile::link(disk, folder);
}

} // namespace

/**
 * A sent task opened again from its row's details page fetches the photo the server holds. Onto a full disk the
 * photo is not taken for fetched: no file short of its bytes is left, no row names one, the task does not open as if
 * it held the photo, and the page says the device has no room; with room, the next press opens the task with the
 * photo whole.
 */
class OpeningOntoAFullDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void aPhotoTheDiskCannotHoldIsFetchedAtTheNextOpening_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("nearlyFull");
        for (const int size : {10 * 1024, 40 * 1024}) {
            for (const bool nearlyFull : {false, true}) {
                QTest::addRow("a photo %s the write buffer, %s", size < 16 * 1024 ? "under" : "over",
                              nearlyFull ? "too little room" : "no room")
                    << size << nearlyFull;
            }
        }
    }

    void aPhotoTheDiskCannotHoldIsFetchedAtTheNextOpening()
    {
        QFETCH(int, size);
        QFETCH(bool, nearlyFull);
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        FieldsScene scene;
        scene.open();
        scene.showQuestion(1);
        QVERIFY(scene.addPhoto(103));
        QVERIFY(scene.sendAndTake());
        QVERIFY(scene.screen->leaveExecution());
        const QByteArray photo = MediaFiles::jpegWithExifOf(size);
        scene.held.serveFile(701, photo);
        QVERIFY(moveOnto(scene.fixture.data.filePath(QStringLiteral("media")), disk.path()));
        const QStringList before = filesUnder(disk.path());
        const auto rowsOf701 = [&scene] {
            QStringList paths;
            for (const AttachmentItem &row : scene.fixture.root->localStorage()->getFileAttachments(scene.executionId)) {
                if (row.serverId == 701)
                    paths << row.fileUrl;
            }
            return paths;
        };
        const QStringList rowsBefore = rowsOf701();

        // Too little room holds all of the photo but its last page.
        QVERIFY(disk.fillLeaving(nearlyFull ? (size - 1) / 4096 * 4096 : 0));
        TaskDetailsViewModel *details = scene.detailsPage();
        QVERIFY(details);
        QSignalSpy pushed(scene.models->globalRouter(), &GlobalRouter::push);
        scene.told.clear();
        details->onClickedExecuteButton();
        // The opening ends either way: the task open, or words.
        TRY_VERIFY(pushed.count() > 0 || !scene.told.isEmpty());
        QVERIFY2(!scene.told.filter(QStringLiteral("на устройстве нет места")).isEmpty(),
                 qPrintable(scene.told.join(QLatin1String(" | "))));
        QVERIFY2(!scene.told.filter(QStringLiteral("Ошибка загрузки задачи")).isEmpty(),
                 qPrintable(scene.told.join(QLatin1String(" | "))));
        QCOMPARE(pushed.count(), 0);
        QVERIFY(!scene.models->infoConnectionsModel()->isBlockInput());
        QStringList left = QStringList(before) << QStringLiteral("filler");
        left.sort();
        QCOMPARE(filesUnder(disk.path()), left);
        QCOMPARE(rowsOf701(), rowsBefore);

        disk.free();
        scene.told.clear();
        details->onClickedExecuteButton();
        TRY_COMPARE(pushed.count(), 1);
        QVERIFY2(scene.told.filter(QStringLiteral("Ошибка")).isEmpty(), qPrintable(scene.told.join(QLatin1String(" | "))));
        const QStringList fetched = rowsOf701();
        QCOMPARE(fetched.size(), 1);
        QFile file(fetched.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), photo);
        scene.showQuestion(1);
        BaseComponentViewModel *photos = scene.field(103);
        QVERIFY(photos);
        QCOMPARE(photos->property("attachmentsCount").toInt(), 1);
        QCOMPARE(photos->property("unloadedAttachmentsCount").toInt(), 0);
    }
};

TELVARION_TEST(OpeningOntoAFullDiskTest)

#include "OpeningOntoAFullDiskTest.moc"
