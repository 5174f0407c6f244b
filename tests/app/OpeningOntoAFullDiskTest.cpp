#include "NewerCopyFieldsScene.h"
#include "SmallDisk.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "storage/facade/LocalStorage.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"
#include "viewmodels/tasks/TaskModel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>

using namespace NewerCopyFields;

namespace {

/** Every file under the folder, by its path below it. */
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << QDir(folder).relativeFilePath(entries.next());
    files.sort();
    return files;
}

/** The folder's files moved onto the disk, and the folder made a link to it: every path stays as it was. */
bool moveOnto(const QString &folder, const QString &disk)
{
    for (const QString &file : filesUnder(folder)) {
        const QString target = QDir(disk).filePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(QDir(folder).filePath(file), target))
            return false;
    }
    return QDir(folder).removeRecursively() && QFile::link(disk, folder);
}

/** A photo with an EXIF block, padded with a comment segment to about the size. */
QByteArray photoOf(int size)
{
    QByteArray jpeg = MediaFiles::jpegWithExif();
    const int padding = std::max(0, size - jpeg.size() - 4);
    QByteArray comment("\xff\xfe", 2);
    comment.append(char((padding + 2) >> 8)).append(char((padding + 2) & 0xff)).append(QByteArray(padding, 'c'));
    return jpeg.insert(2, comment);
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
        const QByteArray photo = photoOf(size);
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
        const QList<TaskItem> rows = scene.fixture.root->taskRepository()->getTasksByExecutionId(scene.executionId);
        QVERIFY(!rows.isEmpty());
        TaskModel *tasks = scene.models->taskModel();
        QVERIFY(tasks->selectTask(scene.executionId));
        tasks->setCurrentTask(rows.first());
        TaskDetailsViewModel *details = scene.models->taskDetailsViewModel();
        QSignalSpy ready(details, &TaskDetailsViewModel::readyToLoad);
        details->loadTaskFromTaskModel();
        TRY_VERIFY(ready.count() >= 1);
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
