/*
 * Checks where FilePathsRepository puts photos, documents, recordings and logs, and how it chooses
 * names, removes folders, compresses photos and digests files. Each test runs in a temporary data
 * folder of its own, made in init() and dropped in cleanup(), while m_paths outlives those folders
 * and so has to find the current one at each call. Asking for a path is expected to make its
 * folder but not the file, so the tests write files themselves to see how the next name reacts.
 * One test also gives the repository a settings store, because names kept there count as taken
 * with no file on disk.
 */
#include "MessageCatcher.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "model/content/attachments/AudioRecordingEntry.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Makes the parent folders first, since QFile creates none, and overwrites a file already there.
// The result is true only when the full content was accepted. The one-byte default serves tests
// that just need a file to be present.
bool writeFile(const QString &path, const QByteArray &content = QByteArrayLiteral("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class MediaPathsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can build a new folder for every test and cleanup() can drop
    // it at a set moment.
    std::unique_ptr<TemporaryDataFolder> m_data;
    // Built once with the test object, before the first init(), and without a settings store: the
    // tests using it deal with names taken by files on disk.
    FilePathsRepository m_paths;

private slots:
    void init()
    {
        m_data = std::make_unique<TemporaryDataFolder>();
        QVERIFY(m_data->isValid());
    }

    void cleanup() { m_data.reset(); }

    void namesFilesBelowTheDataFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ending");

        // The five numbers land in different places: 31 names the folder under media, and the file
        // name 2_8_40_3 takes the second, fourth, first and third argument. They all differ, so
        // two swapped numbers show up in the expected ending.
        const ComponentIdItem key(40, 2, 3, 8, 31);
        FilePathsRepository paths;
        QTest::newRow("downloaded document")
            << paths.componentAttachmentFilePath(key, false, ComponentType(ComponentType::Document),
                                                 QStringLiteral("pdf"))
            << QStringLiteral("media/31/document/downloads/2_8_40_3.pdf");
        // An empty extension must leave no dot at the end, and a kind that is not known still
        // needs a folder, which is the audio one.
        QTest::newRow("unknown kind records as audio, no extension")
            << paths.componentAttachmentFilePath(key, true, ComponentType(ComponentType::Unknown), QString())
            << QStringLiteral("media/31/audio/uploads/2_8_40_3");
        // Here 9 is both the folder and a part of the name, and the entity id stands between the
        // numbers: 5_9_x7_2.
        QTest::newRow("entity file")
            << paths.attachmentEntityFilePath(AttachmentEntityData(QStringLiteral("x7"), {}, 9, 5, 2, {}), true,
                                              QStringLiteral("png"))
            << QStringLiteral("media/9/attachmententity/uploads/5_9_x7_2.png");
        // The slash of the id becomes an underscore, so "../x" turns into ".._x". Left in, it
        // would split the name into a folder and a file.
        QTest::newRow("entity id from the server stays one name")
            << paths.attachmentEntityFilePath(AttachmentEntityData(QStringLiteral("../x"), {}, 9, 5, 2, {}), false,
                                              QString())
            << QStringLiteral("media/9/attachmententity/downloads/5_9_.._x_2");
        // The last part of the address is used twice, as folder and as file name. An address
        // ending in a slash has no last part, so the next row expects the word "file" in both
        // places.
        QTest::newRow("support attachment")
            << paths.supportAttachmentFilePath(7, QStringLiteral("http://h/files/report.pdf"))
            << QStringLiteral("support/7/report.pdf/report.pdf");
        QTest::newRow("support source ending in a folder")
            << paths.supportAttachmentFilePath(7, QStringLiteral("http://h/files/"))
            << QStringLiteral("support/7/file/file");
    }

    void namesFilesBelowTheDataFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, ending);
        // The rows are made before init() moves the data folder: compare only below it.
        QVERIFY2(path.endsWith(QLatin1Char('/') + ending), qPrintable(path));
        // The folder is ready for writing once the path is returned; making the file is left to
        // the caller.
        QVERIFY(QFileInfo(path).absoluteDir().exists());
        QVERIFY(!QFileInfo::exists(path));
    }

    void theSelfieLiesInTheMediaFolder()
    {
        // selfiePhotoPath() also moves the current folder of the process to
        // media/avatar/photo/uploads. The former one is put back before the comparisons, because a
        // failing QCOMPARE returns at once and the tests after it would run in a folder that
        // cleanup() drops.
        const QString workingFolder = QDir::currentPath();
        const QString selfie = m_paths.selfiePhotoPath();
        const QString photoFolder = QDir::currentPath();
        QDir::setCurrent(workingFolder);
        QCOMPARE(selfie, m_data->filePath(QStringLiteral("media/selfie.jpg")));
        QCOMPARE(photoFolder, m_data->filePath(QStringLiteral("media/avatar/photo/uploads")));
    }

    // An upload leaves the plain name as soon as a file holds it: with 2_8_40_3.jpg on disk, the
    // next name starts with 2_8_40_3_ and keeps the folder and the extension. A download follows
    // another rule, checked at the end.
    void aNewFileNeverTakesTheNameOfOneOnDisk()
    {
        const ComponentIdItem key(40, 2, 3, 8, 31);
        const ComponentType photo(ComponentType::Photo);
        const QString first = m_paths.componentAttachmentFilePath(key, true, photo, QStringLiteral("jpg"));
        QVERIFY(first.endsWith(QStringLiteral("media/31/photo/uploads/2_8_40_3.jpg")));
        QVERIFY(writeFile(first));

        const QString second = m_paths.componentAttachmentFilePath(key, true, photo, QStringLiteral("jpg"));
        QVERIFY(second != first);
        QCOMPARE(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
        QVERIFY2(QFileInfo(second).fileName().startsWith(QStringLiteral("2_8_40_3_")), qPrintable(second));
        QVERIFY(second.endsWith(QStringLiteral(".jpg")));
        QVERIFY(writeFile(second));

        // Asked for right after the second file is written, so the added part has to differ even
        // between two calls made close together.
        const QString third = m_paths.componentAttachmentFilePath(key, true, photo, QStringLiteral("jpg"));
        QVERIFY(third != first && third != second);

        // A file fetched again from the server replaces the earlier copy.
        const QString download = m_paths.componentAttachmentFilePath(key, false, photo, QStringLiteral("jpg"));
        QVERIFY(writeFile(download));
        QCOMPARE(m_paths.componentAttachmentFilePath(key, false, photo, QStringLiteral("jpg")), download);
    }

    /**
     * A name kept for an inspector's work (a recording, a camera shot, an upload not settled yet) is had even when
     * no file holds it now (it lies aside with its owner's data, or the camera has not written it yet): whoever asks
     * next gets another, and a name no entry keeps any longer is free again.
     */
    void aNewFileNeverTakesANameKeptForAnyAccount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("extension");
        QTest::newRow("a recording") << int(ComponentType::Audio) << QStringLiteral("wav");
        QTest::newRow("a camera's photo") << int(ComponentType::Photo) << QStringLiteral("jpg");
        QTest::newRow("a camera's video") << int(ComponentType::Video) << QStringLiteral("mp4");
    }

    void aNewFileNeverTakesANameKeptForAnyAccount()
    {
        QFETCH(int, kind);
        QFETCH(QString, extension);
        // Declared before the settings store and therefore destroyed after it. Each row gets its
        // own pair of ini files, so entries kept in one row do not reach the next.
        QTemporaryDir folder;
        SettingsStore settings(folder.filePath(QStringLiteral("usersettings.ini")),
                               folder.filePath(QStringLiteral("config.ini")));
        const FilePathsRepository paths(&settings);
        const ComponentIdItem key(40, 2, 3, 8, 31);
        const ComponentType type{ComponentType::Kind(kind)};
        const QString first = paths.componentAttachmentFilePath(key, true, type, extension);
        // No file may hold the name at this point: the different second name can then come only
        // from the entry in the settings.
        QVERIFY(!QFileInfo::exists(first));

        AudioRecordingEntry kept;
        kept.kind = kind == ComponentType::Audio   ? AudioRecordingEntry::Kind::Audio
                    : kind == ComponentType::Photo ? AudioRecordingEntry::Kind::Photo
                                                   : AudioRecordingEntry::Kind::Video;
        kept.key = key;
        kept.filePath = first;
        kept.account = QStringLiteral("3");
        QVERIFY(settings.addAudioRecording(kept));
        const QString second = paths.componentAttachmentFilePath(key, true, type, extension);
        QVERIFY2(second != first, qPrintable(second));
        QVERIFY2(QFileInfo(second).fileName().startsWith(QStringLiteral("2_8_40_3_")), qPrintable(second));
        // Nor is the timed name of the next one kept for another taken.
        AudioRecordingEntry alsoKept = kept;
        alsoKept.filePath = second;
        alsoKept.account = QStringLiteral("4");
        QVERIFY(settings.addAudioRecording(alsoKept));
        const QString third = paths.componentAttachmentFilePath(key, true, type, extension);
        QVERIFY2(third != first && third != second, qPrintable(third));

        // An entry is removed by path and account together. The second name is still kept for
        // account 4, yet the plain name comes back, as it is preferred whenever it is free.
        QVERIFY(settings.removeAudioRecording(first, kept.account));
        QCOMPARE(paths.componentAttachmentFilePath(key, true, type, extension), first);
    }

    void violationPhotosGetFreeNames()
    {
        // The slash in "a/.." is replaced here as well, which gives the single folder "a_..".
        const QString first = m_paths.violationPhotoFilePath(QStringLiteral("12"), QStringLiteral("a/.."),
                                                             QStringLiteral("jpg"));
        QVERIFY2(first.contains(QStringLiteral("/media/violations/12/a_../photo/uploads/")), qPrintable(first));
        QVERIFY(writeFile(first));
        const QString second = m_paths.violationPhotoFilePath(QStringLiteral("12"), QStringLiteral("a/.."),
                                                              QStringLiteral("jpg"));
        QVERIFY(second != first);
        // Without its extension the name is a number that grows. toLongLong() gives 0 for text
        // that is no number, so two names of another form would fail here too.
        QVERIFY(QFileInfo(second).completeBaseName().toLongLong() > QFileInfo(first).completeBaseName().toLongLong());
    }

    void removalsTakeOnlyTheirFolder()
    {
        // The database file lies beside the media folder and has to survive each of the three
        // removals.
        const QString keep = m_data->filePath(QStringLiteral("db_name.sqlite"));
        QVERIFY(writeFile(keep));
        QVERIFY(writeFile(m_data->filePath(QStringLiteral("media/31/photo/uploads/a.jpg"))));
        QVERIFY(writeFile(m_data->filePath(QStringLiteral("media/32/photo/uploads/b.jpg"))));
        QVERIFY(writeFile(m_data->filePath(QStringLiteral("Vendrolix/logs/log.txt"))));

        m_paths.removeExecutionMedia(31);
        QVERIFY(!QFileInfo::exists(m_data->filePath(QStringLiteral("media/31"))));
        QVERIFY(QFileInfo::exists(m_data->filePath(QStringLiteral("media/32/photo/uploads/b.jpg"))));

        m_paths.removeLogs();
        QVERIFY(!QFileInfo::exists(m_data->filePath(QStringLiteral("Vendrolix/logs"))));
        QVERIFY(QFileInfo::exists(m_data->filePath(QStringLiteral("Vendrolix"))));

        QCOMPARE(m_paths.removeAllMedia().kept, 0);
        QVERIFY(!QFileInfo::exists(m_data->filePath(QStringLiteral("media"))));
        QVERIFY(QFileInfo::exists(keep));
    }

    void aMediaFolderThatCannotExistRemovesNothing()
    {
        const QString keep = m_data->filePath(QStringLiteral("db_name.sqlite"));
        QVERIFY(writeFile(keep));
        // A plain file called media blocks the folder of that name. The removals then have to do
        // nothing, rather than fall back to the data folder, where the database lies.
        const QString plainMedia = m_data->filePath(QStringLiteral("media"));
        QVERIFY(writeFile(plainMedia));

        m_paths.removeExecutionMedia(31);
        QCOMPARE(m_paths.removeAllMedia().kept, 0);
        m_paths.removeLogs();
        QVERIFY(QFileInfo(m_data->dataPath()).isDir());
        QVERIFY(QFileInfo::exists(keep));
        QVERIFY(QFileInfo(plainMedia).isFile());
    }

    void compressesWidePhotos_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("saved");
        // The width is cut to 1500 and the height follows in proportion: 1600 * 1500 / 2400 =
        // 1000.
        QTest::newRow("wider than allowed") << QSize(2400, 1600) << QSize(1500, 1000);
        QTest::newRow("narrow enough") << QSize(1000, 800) << QSize(1000, 800);
    }

    void compressesWidePhotos()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, saved);
        const QString path = m_data->filePath(QStringLiteral("photo.png"));
        // QImage::save() makes no folders, so the data folder must be there first.
        QDir().mkpath(m_data->dataPath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(path, "PNG"));

        QVERIFY(m_paths.compressPhoto(path, 1500, 90));
        // The compressed photo replaces the source under its old name, so a .png path now holds
        // JPEG data. The narrow photo is written anew too, only without scaling.
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), saved);
    }

    // A file that holds no image and a file that is missing give the same answer, false.
    void aFileThatIsNoImageIsNotCompressed()
    {
        const QString path = m_data->filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(path, "plain text"));
        QVERIFY(!m_paths.compressPhoto(path, 1500, 90));
        QVERIFY(!m_paths.compressPhoto(m_data->filePath(QStringLiteral("missing.jpg")), 1500, 90));
    }

    void digestsFiles()
    {
        const QString path = m_data->filePath(QStringLiteral("abc.txt"));
        QVERIFY(writeFile(path, "abc"));
        // The digest is the raw 16 bytes, not hex text, hence fromHex(). A missing file gives the
        // single character "0", which its length tells apart from a digest.
        QCOMPARE(m_paths.fileMd5(path), QByteArray::fromHex("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(m_paths.fileMd5(m_data->filePath(QStringLiteral("missing"))), QByteArray("0"));
    }
};

// A class with Q_OBJECT inside a .cpp needs its moc output included after the class, as the next
// line does.
TELVARION_TEST(MediaPathsTest)
#include "MediaPathsTest.moc"
