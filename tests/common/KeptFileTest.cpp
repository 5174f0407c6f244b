#include "MessageCatcher.h"
#include "SmallDisk.h"
#include "TestRegistry.h"

#include "common/utils/KeptFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Qt's file write buffer: a file under it reaches the disk only with the commit's own flush.
constexpr int underBuffer = 10 * 1024;
constexpr int overBuffer = 40 * 1024;

/** How the bytes go: through writeWhole, in writes of this many bytes, or as a copy of a file holding them. */
enum class Way { Whole, Pieces, Copy };

QByteArray bytesOf(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 251);
    return bytes;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

KeptFile::Outcome writeThe(const QByteArray &bytes, const QString &path, Way way, int piece, const QString &source)
{
    switch (way) {
    case Way::Whole:
        return KeptFile::writeWhole(path, bytes);
    case Way::Copy:
        return KeptFile::copy(source, path);
    case Way::Pieces:
        break;
    }
    KeptFile file(path);
    if (!file.open())
        return file.outcome();
    for (int at = 0; at < bytes.size(); at += piece) {
        if (!file.write(bytes.mid(at, piece)))
            return file.outcome();
    }
    return file.commit();
}

} // namespace

Q_DECLARE_METATYPE(Way)

/**
 * A file written for keeping onto a disk that cannot take it whole is no file: the old one stays as it was (or none
 * is there), nothing short is left beside it, the failure says the device has no room, and with room the next write
 * holds.
 */
class KeptFileTest : public QObject
{
    Q_OBJECT

private slots:
    void aWriteTheDiskCannotHoldLeavesTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("piece");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("oldFile");

        const struct
        {
            const char *name;
            int size;
        } sizes[] = {{"under the write buffer", underBuffer}, {"over the write buffer", overBuffer}};
        const struct
        {
            const char *name;
            Way way;
            int piece;
        } ways[] = {{"in one piece", Way::Pieces, overBuffer}, {"in 4 KB pieces", Way::Pieces, 4096},
                    {"whole", Way::Whole, 0}, {"as a copy", Way::Copy, 0}};

        for (const auto &size : sizes) {
            for (const auto &way : ways) {
                // Too little room holds all but the last page: only the last buffered bytes do not fit.
                for (const qint64 room : {qint64(0), qint64((size.size - 1) / 4096 * 4096)}) {
                    for (const bool old : {true, false}) {
                        QTest::addRow("%s %s, %s, %s", size.name, way.name, room == 0 ? "no room" : "too little room",
                                      old ? "over an old file" : "a new file")
                            << size.size << way.way << way.piece << room << old;
                    }
                }
            }
        }
    }

    void aWriteTheDiskCannotHoldLeavesTheOldFile()
    {
        QFETCH(int, size);
        QFETCH(Way, way);
        QFETCH(int, piece);
        QFETCH(qint64, room);
        QFETCH(bool, oldFile);
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        MessageCatcher quiet;
        const QDir folder(disk.path());
        const QString path = folder.filePath(QStringLiteral("kept.jpg"));
        const QByteArray old = bytesOf(3000, 'o');
        if (oldFile)
            QCOMPARE(KeptFile::writeWhole(path, old), KeptFile::Written);
        // A copy's source lies elsewhere, as a picked picture does.
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("picked.jpg"));
        const QByteArray bytes = bytesOf(size, 'n');
        QCOMPARE(KeptFile::writeWhole(source, bytes), KeptFile::Written);
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);

        QVERIFY(disk.fillLeaving(room));
        QCOMPARE(writeThe(bytes, path, way, piece, source), KeptFile::NoRoom);
        QCOMPARE(contentOf(path), oldFile ? old : QByteArray("<none>"));
        QStringList left = QStringList(before) << QStringLiteral("filler");
        left.sort();
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), left);

        disk.free();
        QCOMPARE(writeThe(bytes, path, way, piece, source), KeptFile::Written);
        QCOMPARE(contentOf(path), bytes);
    }

    void aFolderThatCannotBeWrittenIsNoLackOfRoom()
    {
        QTemporaryDir folder;
        MessageCatcher quiet;
        const QString path = folder.filePath(QStringLiteral("missing/kept.json"));
        QString error;
        QCOMPARE(KeptFile::writeWhole(path, "{}", &error), KeptFile::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

TELVARION_TEST(KeptFileTest)
#include "KeptFileTest.moc"
