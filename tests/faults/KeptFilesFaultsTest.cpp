#include "../viewmodels/AttachmentFixture.h"
#include "../viewmodels/InfoEvents.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FolderTree.h"
#include "MessageCatcher.h"
#include "SmallDisk.h"
#include "TestRegistry.h"

#include "storage/settings/AccountSwitchSettings.h"
#include "storage/settings/AgentSettings.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Files the phone writes for keeping, onto a real small disk that cannot hold them: a photo the field fetches
// again, a shot the seal rewrites, the sign-in files. Qt's own commit takes a final flush the full disk refused
// for a success; the phone must not.

namespace {

// Qt's file write buffer is 16 KB: a file under it reaches the disk only with the final flush.
constexpr int underBuffer = 10 * 1024;
constexpr int overBuffer = 40 * 1024;
constexpr int piece = 1024;
const QString sentPhoto = QStringLiteral("/files/sent.jpg");

QByteArray unitOf(char seed)
{
    QByteArray bytes(piece, Qt::Uninitialized);
    for (int i = 0; i < piece; ++i)
        bytes[i] = char(seed + i % 251);
    return bytes;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

/** A photo of noise, which no JPEG makes small: its rotation needs more room than the disk has left. */
QByteArray noisyJpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return jpeg;
}

/** The task's media on the small disk; the database stays where the fixture made it. */
bool mediaOn(AttachmentFixture &fixture, const SmallDisk &disk)
{
    const QString media = fixture.dataFolder.filePath(QStringLiteral("media"));
    return QDir(media).removeRecursively() && QFile::link(disk.path(), media);
}

const QString noRoom = QStringLiteral("на устройстве нет места");

/** Room for all but the last page of a file: what goes before the last buffered bytes fits. */
qint64 tooLittleRoomFor(qint64 size)
{
    return (size - 1) / 4096 * 4096;
}

} // namespace

class KeptFilesFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aFileFetchedOntoAFullDiskIsNotLoaded_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<qint64>("room");
        for (const int size : {underBuffer, overBuffer}) {
            for (const bool streamed : {false, true}) {
                for (const qint64 room : {qint64(0), tooLittleRoomFor(size)}) {
                    QTest::addRow("%d KB %s, %s", size / 1024, streamed ? "streamed in pieces" : "in one piece",
                                  room == 0 ? "no room" : "too little room")
                        << size << streamed << room;
                }
            }
        }
    }

    /**
     * A sent photo whose file is gone is fetched again by its field. Onto a disk that cannot hold it, the row keeps
     * naming what it named, no file is left, the field shows it as not loaded and the page says there is no room;
     * with room, the next opening of the field fetches it whole.
     */
    void aFileFetchedOntoAFullDiskIsNotLoaded()
    {
        QFETCH(int, size);
        QFETCH(bool, streamed);
        QFETCH(qint64, room);
        // The disk goes after the fixture, which holds the database open.
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files());
        MessageCatcher quiet;
        QVERIFY(mediaOn(fixture, disk));
        const QByteArray unit = unitOf('p');
        const QByteArray bytes = unit.repeated(size / piece);
        TestHttpServer::Reply reply;
        reply.body = streamed ? unit : bytes;
        reply.repeat = streamed ? size / piece : 1;
        fixture.server().setReply(QStringLiteral("GET"), sentPhoto, reply);
        const ComponentType photo(ComponentType::Photo);
        const QString gone = fixture.dataFolder.filePath(QStringLiteral("media/5/gone.jpg"));
        const int id = fixture.attach(31, photo, gone, fixture.url(sentPhoto), true);
        QVERIFY(id > 0);
        const auto rowPath = [&fixture, id] {
            return fixture.progressInteractor.getComponentAttachments(AttachmentFixture::key(31), {id})
                .value(0)
                .fileUrl;
        };

        QVERIFY(disk.fillLeaving(room));
        BaseAttachmentComponentViewModel *field = fixture.gallery();
        // The fetch ends either way: with the field showing the photo not loaded, or the row naming a new place.
        TRY_VERIFY(field->property("unloadedAttachmentsCount").toInt() == 1 || rowPath() != gone);
        QCOMPARE(field->property("unloadedAttachmentsCount").toInt(), 1);
        QCOMPARE(field->property("attachmentsCount").toInt(), 0);
        QCOMPARE(rowPath(), gone);
        QCOMPARE(filesUnder(disk.path()), QStringList{QStringLiteral("filler")});
        const QStringList told = fixture.parts.errors();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(noRoom), qPrintable(told.first()));

        disk.free();
        fixture.parts.events.clear();
        BaseAttachmentComponentViewModel *again = fixture.gallery();
        const QString target = fixture.parts.systemModel->downloadedFilePath();
        TRY_COMPARE(rowPath(), target);
        QCOMPARE(contentOf(target), bytes);
        QCOMPARE(again->property("attachmentsCount").toInt(), 1);
        QCOMPARE(again->property("unloadedAttachmentsCount").toInt(), 0);
        QCOMPARE(call(again, "attachmentSource", {0}).toString(), target);
        QCOMPARE(fixture.parts.errors(), QStringList());
    }

    void aShotTheSealCannotRewriteStaysWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("room");
        for (const int size : {underBuffer, overBuffer}) {
            for (const qint64 room : {qint64(0), tooLittleRoomFor(size)}) {
                QTest::addRow("%s shot, %s", size == underBuffer ? "a small" : "a large",
                              room == 0 ? "no room" : "too little room")
                    << size << room;
            }
        }
    }

    /**
     * The seal rewrites a camera's shot before it is attached. On a disk that cannot hold the rewrite, the shot
     * stays whole as the camera left it, nothing is attached, and the page names the full disk; with room, the
     * same shot is sealed and attached.
     */
    void aShotTheSealCannotRewriteStaysWhole()
    {
        QFETCH(int, size);
        QFETCH(qint64, room);
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        AttachmentFixture fixture;
        fixture.show(AttachmentFixture::files(QJsonObject{{"source_gallery", false}}));
        MessageCatcher quiet;
        QVERIFY(mediaOn(fixture, disk));
        BaseAttachmentComponentViewModel *field = fixture.gallery();
        call(field, "onCameraButtonClick");
        const QByteArray shot = MediaFiles::jpegWithExifOf(size);
        const QString path = writeFile(call(field, "photoPath").toString(), shot);
        QCOMPARE(contentOf(path), shot);

        QVERIFY(disk.fillLeaving(room));
        fixture.messages.clear();
        call(field, "savePhotoAttachment", {path});
        QCOMPARE(fixture.messages,
                 QStringList{QStringLiteral("2: Фото не прикреплено: на устройстве нет места, чтобы записать в снимок "
                                            "отметку подлинности. Освободите место и повторите.")});
        QCOMPARE(contentOf(path), shot);
        QCOMPARE(field->property("attachmentsCount").toInt(), 0);
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 0);
        QStringList left{QStringLiteral("filler"), QDir(QFileInfo(disk.path()).canonicalFilePath())
                                                        .relativeFilePath(QFileInfo(path).canonicalFilePath())};
        left.sort();
        QCOMPARE(filesUnder(disk.path()), left);

        disk.free();
        fixture.messages.clear();
        call(field, "savePhotoAttachment", {path});
        QCOMPARE(fixture.messages, QStringList());
        QCOMPARE(field->property("attachmentsCount").toInt(), 1);
        QCOMPARE(fixture.storage()->getFileAttachments(5).value(0).fileUrl, path);
        QVERIFY(!MediaFiles::exifValue(path, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).isEmpty());
    }

    void aPhotoRotatedOrAFileSavedOntoAFullDiskIsTold_data()
    {
        QTest::addColumn<bool>("rotation");
        QTest::addColumn<qint64>("room");
        for (const bool rotation : {true, false}) {
            for (const qint64 room : {qint64(0), qint64(8 * 1024)}) {
                QTest::addRow("%s, %s", rotation ? "a photo rotated" : "a received file saved",
                              room == 0 ? "no room" : "too little room")
                    << rotation << room;
            }
        }
    }

    /**
     * A rotation writes the photo again, and a file the server sends is saved for the inspector to open. Onto a
     * disk that cannot hold it the photo stays as it was, no file is saved or opened, and the page names the full
     * disk; with room, the same step holds.
     */
    void aPhotoRotatedOrAFileSavedOntoAFullDiskIsTold()
    {
        QFETCH(bool, rotation);
        QFETCH(qint64, room);
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        AttachmentFixture fixture;
        MessageCatcher quiet;
        SystemModel *model = fixture.parts.systemModel.get();
        const QString saved = SystemModelParts::appFolder(QStandardPaths::DownloadLocation);
        QVERIFY(QDir(saved).removeRecursively());
        QVERIFY(QDir().mkpath(QFileInfo(saved).path()));
        QVERIFY(QFile::link(disk.path(), saved));
        const QString photo = writeFile(QDir(disk.path()).filePath(QStringLiteral("turned.jpg")),
                                        noisyJpeg(QSize(96, 64)));
        const QByteArray before = contentOf(photo);
        const QByteArray received = unitOf('r').repeated(overBuffer / piece);
        QSignalSpy opened(model, &SystemModel::openFile);
        const auto step = [&] {
            if (rotation)
                call(model, "rotate", {90.0, photo});
            else
                model->saveReceivedFile(QStringLiteral("report.pdf"), received);
        };

        QVERIFY(disk.fillLeaving(room));
        step();
        QCOMPARE(fixture.parts.errors(),
                 QStringList{messageOf(2, rotation ? QStringLiteral("Фото не повёрнуто: на устройстве нет места. "
                                                                   "Освободите место и повторите.")
                                                   : QStringLiteral("Не удалось сохранить файл report.pdf: на "
                                                                    "устройстве нет места. Освободите место и "
                                                                    "повторите."))});
        QCOMPARE(contentOf(photo), before);
        QCOMPARE(filesUnder(disk.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("turned.jpg")}));
        QCOMPARE(opened.count(), 0);

        disk.free();
        fixture.parts.events.clear();
        step();
        QCOMPARE(fixture.parts.errors(), QStringList());
        if (rotation) {
            QVERIFY(contentOf(photo) != before);
            QCOMPARE(QImage(photo).size(), QSize(64, 96));
        } else {
            QCOMPARE(opened.count(), 1);
            QCOMPARE(contentOf(opened.first().first().toString()), received);
        }
    }

    void aSignInFileTheDiskCannotHoldStaysAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("room");
        for (const char *file : {"sign-in values", "account switch"}) {
            for (const qint64 room : {qint64(0), qint64(1024)})
                QTest::addRow("%s, %s", file, room == 0 ? "no room" : "too little room") << file << room;
        }
    }

    /**
     * The sign-in values and the account switch under way are small files of their own beside the settings. A
     * write the disk cannot hold is refused and leaves the file as it was, read back as before; with room it holds.
     */
    void aSignInFileTheDiskCannotHoldStaysAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(qint64, room);
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        MessageCatcher quiet;
        const QString settingsPath = QDir(disk.path()).filePath(QStringLiteral("settings/telvarion.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(settingsPath).path()));
        AgentSettings agent(settingsPath);
        AccountSwitchSettings accountSwitch(settingsPath);
        const bool signIn = file == QLatin1String("sign-in values");
        const auto write = [&](const QString &value) {
            if (signIn)
                return agent.setAuthHeaders(AgentDataHeader(value, QStringLiteral("token ") + value, value));
            AccountSwitch record;
            record.fromKey = value;
            record.toKey = QStringLiteral("to ") + value;
            record.from.id = 7;
            return accountSwitch.setAccountSwitch(record);
        };
        const auto read = [&] {
            if (signIn)
                return agent.authHeaders().accessToken;
            const boost::optional<AccountSwitch> record = accountSwitch.accountSwitch();
            return record ? record->fromKey : QStringLiteral("<none>");
        };
        QVERIFY(write(QStringLiteral("first")));
        const QStringList before = filesUnder(disk.path());
        QMap<QString, QByteArray> bytes;
        for (const QString &name : before)
            bytes.insert(name, contentOf(QDir(disk.path()).filePath(name)));

        QVERIFY(disk.fillLeaving(room));
        QVERIFY(!write(QStringLiteral("second, which is longer than the first")));
        QStringList left = QStringList(before) << QStringLiteral("filler");
        left.sort();
        QCOMPARE(filesUnder(disk.path()), left);
        for (const QString &name : before)
            QCOMPARE(contentOf(QDir(disk.path()).filePath(name)), bytes.value(name));
        QCOMPARE(read(), signIn ? QStringLiteral("token first") : QStringLiteral("first"));

        disk.free();
        QVERIFY(write(QStringLiteral("third")));
        QCOMPARE(read(), signIn ? QStringLiteral("token third") : QStringLiteral("third"));
    }
};

TELVARION_TEST(KeptFilesFaultsTest)
#include "KeptFilesFaultsTest.moc"
