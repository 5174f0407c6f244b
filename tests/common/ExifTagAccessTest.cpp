/*
 * Runs writeExifTag and removeExifTag on small JPEG files in a temporary folder and examines what
 * they leave on disk. Photos are built in memory and saved through fixture(); the results are read
 * back by tag, compared byte by byte, decoded with QImage or handed to exiftool. An empty output
 * path changes the input file itself, and any other path receives a separate result. The failure
 * cases also catch the logged warning and compare the photo with its original bytes. The folder
 * lives as long as the test object, so slots keep apart by using different file names.
 */
#include "MediaFiles.h"
#include "TestRegistry.h"
#include "MessageCatcher.h"

#include "common/media/ExifTagAccess.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <libexif/exif-data.h>

namespace {

// The sides differ, so a swapped width and height would be noticed.
const QSize imageSize(16, 8);
const char *const noExifWarning = "is not readable or does not contain EXIF data!";

// A file that cannot be opened gives an empty array, just as an empty file does. Comparisons with
// a real photo still fail in that case.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only, so the calling slot runs on after a failure,
// although the test is already marked as failed. Opening with WriteOnly truncates, so nothing of
// an older, longer file remains.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray plainJpeg()
{
    return MediaFiles::plainJpeg(imageSize);
}

QByteArray jpegWithExif()
{
    return MediaFiles::jpegWithExif(imageSize);
}

using MediaFiles::exifValue;

// Returns everything from the start-of-scan marker FF DA to the end of the file. Comparing just
// this part shows that the picture data was not encoded again, whatever happened to the segments
// before it.
QByteArray imageData(const QByteArray &jpeg)
{
    return jpeg.mid(jpeg.indexOf(QByteArray("\xff\xda", 2)));
}

} // namespace

class ExifTagAccessTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Overwrites a file of the same name. Data-driven slots depend on this: their rows reuse one
    // name, and each must start from a fresh photo.
    QString fixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        writeAll(path, bytes);
        return path;
    }

private slots:
    // Takes one photo through a write, a removal and a second removal, each working on the result
    // of the step before.
    void writeAndRemoveRewriteTheFileInPlace()
    {
        const QByteArray original = jpegWithExif();
        const QString path = fixture(QStringLiteral("photo.jpg"), original);

        QVERIFY(writeExifTag(path, "EXIF", "UserComment", "stamp-1", QString()));
        QCOMPARE(exifValue(path, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT), QStringLiteral("stamp-1"));
        // In the check below, mid(2, 18) skips the two-byte start-of-image marker and takes the
        // JFIF segment: two marker bytes and the 16 bytes that its length field counts.
        const QByteArray written = readAll(path);
        QCOMPARE(QImage(path).size(), imageSize);
        // The JFIF segment and the image data are copied as they were; one EXIF block remains.
        QVERIFY(written.contains(original.mid(2, 18)));
        QCOMPARE(imageData(written), imageData(original));
        // The length 6 is given because the pattern ends in zero bytes, at which a plain C string
        // would stop. A count of 2 would mean the old block was left beside the new one.
        QCOMPARE(written.count(QByteArray("Exif\0\0", 6)), 1);

        QVERIFY(removeExifTag(path, "EXIF", "UserComment", QString()));
        // isNull() is stricter than isEmpty(): an empty string that is not null would fail here.
        QVERIFY(exifValue(path, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).isNull());
        QCOMPARE(QImage(path).size(), imageSize);

        // An absent tag is no failure, and the file is saved again all the same.
        const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
        {
            // setFileTime() works only on an open file. The inner scope closes it again before the
            // next removal, so that removal meets a file nobody holds open.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        QVERIFY(removeExifTag(path, "EXIF", "UserComment", QString()));
        // Without a new save the time would still be about three days old. The margin of 60
        // seconds keeps coarse file system timestamps from deciding the result.
        QVERIFY(QFileInfo(path).lastModified() > longAgo.addSecs(60));
        QCOMPARE(QImage(path).size(), imageSize);
    }

    void separateOutputLeavesTheInputAlone()
    {
        const QByteArray original = jpegWithExif();
        const QString input = fixture(QStringLiteral("input.jpg"), original);
        const QString output = m_dir.filePath(QStringLiteral("output.jpg"));

        QVERIFY(writeExifTag(input, "EXIF", "UserComment", "stamp-2", output));
        // The whole input is compared, not just its tag, so even a harmless rewrite of the file
        // would fail.
        QCOMPARE(readAll(input), original);
        QCOMPARE(exifValue(output, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT), QStringLiteral("stamp-2"));

        const QString removed = m_dir.filePath(QStringLiteral("removed.jpg"));
        // The output of the write is the input of the removal. It must still hold the stamp
        // afterwards, while the new file must not.
        QVERIFY(removeExifTag(output, "EXIF", "UserComment", removed));
        QCOMPARE(exifValue(output, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT), QStringLiteral("stamp-2"));
        QVERIFY(exifValue(removed, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT).isNull());
    }

    // Each row names the tag twice: as text for the function under test, and as libexif numbers
    // for reading it back. A name resolved to the wrong tag therefore shows up as a wrong value.
    // The enum values are cast to int to fit the int columns.
    void valuesAreWrittenInTheTagsFormat_data()
    {
        QTest::addColumn<QByteArray>("ifd");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("ifdIndex");
        QTest::addColumn<int>("tagId");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text") << QByteArray("0") << QByteArray("ImageDescription") << QByteArray("Fence at gate 4")
                              << int(EXIF_IFD_0) << int(EXIF_TAG_IMAGE_DESCRIPTION) << QStringLiteral("Fence at gate 4");
        // The expected text is libexif's rendering, not the input: the number 6 reads back as
        // "Right-top", and further down 1/250 gains the unit "sec.".
        QTest::newRow("short") << QByteArray("0") << QByteArray("Orientation") << QByteArray("6") << int(EXIF_IFD_0)
                               << int(EXIF_TAG_ORIENTATION) << QStringLiteral("Right-top");
        QTest::newRow("rational") << QByteArray("0") << QByteArray("XResolution") << QByteArray("300")
                                  << int(EXIF_IFD_0) << int(EXIF_TAG_X_RESOLUTION) << QStringLiteral("300");
        QTest::newRow("fraction") << QByteArray("EXIF") << QByteArray("ExposureTime") << QByteArray("1/250")
                                  << int(EXIF_IFD_EXIF) << int(EXIF_TAG_EXPOSURE_TIME) << QStringLiteral("1/250 sec.");
        QTest::newRow("not yet present") << QByteArray("EXIF") << QByteArray("ISOSpeedRatings") << QByteArray("400")
                                         << int(EXIF_IFD_EXIF) << int(EXIF_TAG_ISO_SPEED_RATINGS)
                                         << QStringLiteral("400");
    }

    void valuesAreWrittenInTheTagsFormat()
    {
        QFETCH(QByteArray, ifd);
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, value);
        QFETCH(int, ifdIndex);
        QFETCH(int, tagId);
        QFETCH(QString, expected);
        // The photo is written anew for every row, so no row sees a tag set by an earlier one.
        const QString path = fixture(QStringLiteral("format.jpg"), jpegWithExif());

        QVERIFY(writeExifTag(path, ifd.constData(), tag.constData(), value.constData(), QString()));
        QCOMPARE(exifValue(path, ExifIfd(ifdIndex), ExifTag(tagId)), expected);
    }

    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("JPEG without EXIF") << true;
        QTest::newRow("missing file") << false;
    }

    void unreadableFilesAreRefused()
    {
        QFETCH(bool, exists);
        // This photo is a valid JPEG without an EXIF block, so the refusal is not caused by broken
        // image data.
        const QByteArray original = plainJpeg();
        const QString path = exists ? fixture(QStringLiteral("plain.jpg"), original)
                                    : m_dir.filePath(QStringLiteral("missing.jpg"));

        MessageCatcher catcher;
        QVERIFY(!writeExifTag(path, "EXIF", "UserComment", "stamp", QString()));
        QVERIFY(catcher.contains(QLatin1String(noExifWarning)));
        // Without clearing, the warning from the write would also satisfy the check after the
        // removal.
        catcher.clear();
        QVERIFY(!removeExifTag(path, "EXIF", "UserComment", QString()));
        QVERIFY(catcher.contains(QLatin1String(noExifWarning)));

        // A refused call must neither create the missing file nor delete the existing one.
        QCOMPARE(QFileInfo::exists(path), exists);
        if (exists)
            QCOMPARE(readAll(path), original);
    }

    // Every failure after loading leaves the photo as it was and writes no output.
    void failedRunsLeaveTheFileAsItWas_data()
    {
        // An empty output means a change in place; any other value is a name relative to the
        // temporary folder.
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<QByteArray>("ifd");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("warning");

        const QByteArray good = jpegWithExif();
        QTest::newRow("unknown IFD") << good << QByteArray("Maker") << QByteArray("UserComment")
                                     << QByteArray("x") << QString() << QStringLiteral("Unknown EXIF IFD or tag");
        QTest::newRow("unknown tag") << good << QByteArray("EXIF") << QByteArray("Stamp") << QByteArray("x")
                                     << QString() << QStringLiteral("Unknown EXIF IFD or tag");
        QTest::newRow("value unfit for the tag") << good << QByteArray("0") << QByteArray("Orientation")
                                                 << QByteArray("sideways") << QString()
                                                 << QStringLiteral("does not suit tag 'Orientation'");
        // A JPEG segment stores its length in 16 bits, so it holds at most 65535 bytes including
        // the length field. The 70000-byte value alone exceeds that.
        QTest::newRow("block larger than a segment")
            << good << QByteArray("EXIF") << QByteArray("UserComment") << QByteArray(70000, 'x') << QString()
            << QStringLiteral("do not fit into one JPEG segment");
        // Cuts the file 8 bytes after the start of the first quantization table segment. That
        // leaves its marker, its length and four bytes of content, so the stated length runs past
        // the end of the file.
        QTest::newRow("segment cut short") << good.left(good.indexOf(QByteArray("\xff\xdb", 2)) + 8)
                                           << QByteArray("EXIF") << QByteArray("UserComment") << QByteArray("x")
                                           << QString() << QStringLiteral("is not a well-formed JPEG file");
        // The block goes in at offset 2, right behind the start-of-image marker. Its length 0x0010
        // counts 2 length bytes, 6 bytes of "Exif\0\0" and 8 bytes of TIFF header; with the 2
        // marker bytes that makes the 18 passed as size. The literal is split after \x10 because
        // the E of "Exif" is a hex digit and would otherwise become part of the escape.
        QByteArray corrupt = plainJpeg();
        // A byte order that is neither "II" nor "MM".
        corrupt.insert(2, QByteArray("\xff\xe1\x00\x10" "Exif\0\0" "XX*\0" "\0\0\0\x08", 18));
        QTest::newRow("corrupt EXIF block") << corrupt << QByteArray("EXIF") << QByteArray("UserComment")
                                            << QByteArray("x") << QString() << QStringLiteral("Corrupt data");
        // Photo, tag and value are all good here, so only the output path can make the call fail.
        QTest::newRow("output folder missing") << good << QByteArray("EXIF") << QByteArray("UserComment")
                                               << QByteArray("x") << QStringLiteral("no/such/folder/out.jpg")
                                               << QStringLiteral("could not be written");
    }

    void failedRunsLeaveTheFileAsItWas()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(QByteArray, ifd);
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, value);
        QFETCH(QString, output);
        QFETCH(QString, warning);
        const QString path = fixture(QStringLiteral("failing.jpg"), jpeg);
        // An empty name must stay empty. Joined to the folder it would become the folder's own
        // path and no longer ask for a change in place.
        const QString outputPath = output.isEmpty() ? QString() : m_dir.filePath(output);

        MessageCatcher catcher;
        QVERIFY(!writeExifTag(path, ifd.constData(), tag.constData(), value.constData(), outputPath));
        // The expected warning is also the failure message, which tells what was missing from the
        // log.
        QVERIFY2(catcher.contains(warning), qPrintable(warning));
        QCOMPARE(readAll(path), jpeg);
        if (!outputPath.isEmpty())
            QVERIFY(!QFileInfo::exists(outputPath));
    }

    void gpsTagsRoundTripWithExiftool()
    {
        // exiftool (libimage-exiftool-perl) reads and writes EXIF without libexif: an outside judge.
        const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        // Without the program this test fails instead of being skipped.
        QVERIFY2(!exiftool.isEmpty(), "exiftool is missing: scripts/install-deps installs it");
        // A time-out after 30 seconds or a non-zero exit code returns "failed: " plus the error
        // output. The text then differs from the expected one, and QCOMPARE prints the reason.
        // trimmed() drops the line break at the end of the normal output.
        const auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.start(exiftool, arguments);
            if (!process.waitForFinished(30000) || process.exitCode() != 0)
                return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        };
        const QString path = fixture(QStringLiteral("gps.jpg"), jpegWithExif());

        QVERIFY(writeExifTag(path, "GPS", "GPSLatitudeRef", "S", QString()));
        // A GPS coordinate is three fractions: degrees, minutes and seconds. Here 2079/100 gives
        // 20.79 seconds, so the value must come back as "55 45 20.79".
        QVERIFY(writeExifTag(path, "GPS", "GPSLatitude", "55/1 45/1 2079/100", QString()));
        QVERIFY(writeExifTag(path, "GPS", "GPSLongitudeRef", "W", QString()));
        QVERIFY(writeExifTag(path, "GPS", "GPSLongitude", "37/1 37/1 12/1", QString()));
        // With -s3 exiftool prints bare values, one per line, and -c sets the layout of the
        // coordinates. The references come back as words, S as "South" and W as "West".
        QCOMPARE(run({QStringLiteral("-s3"), QStringLiteral("-c"), QStringLiteral("%d %d %.2f"),
                      QStringLiteral("-GPS:GPSLatitudeRef"), QStringLiteral("-GPS:GPSLatitude"),
                      QStringLiteral("-GPS:GPSLongitudeRef"), QStringLiteral("-GPS:GPSLongitude"), path}),
                 QStringLiteral("South\n55 45 20.79\nWest\n37 37 12.00"));
        QCOMPARE(QImage(path).size(), imageSize);

        // What exiftool writes is found and removed by its GPS name.
        QCOMPARE(run({QStringLiteral("-overwrite_original"), QStringLiteral("-GPSLatitude=59.9386"),
                      QStringLiteral("-GPSLatitudeRef=N"), path}),
                 QStringLiteral("1 image files updated"));
        // The cast is needed because libexif defines the GPS tags as plain numbers outside the
        // ExifTag enum, some of them sharing values with other tags.
        QCOMPARE(exifValue(path, EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF)), QStringLiteral("N"));
        QVERIFY(removeExifTag(path, "GPS", "GPSLatitude", QString()));
        // Both tags are requested but just one line may come back: the latitude is gone, and its
        // reference, a tag of its own, is still there.
        QCOMPARE(run({QStringLiteral("-s3"), QStringLiteral("-GPS:GPSLatitudeRef"), QStringLiteral("-GPS:GPSLatitude"),
                      path}),
                 QStringLiteral("North"));
    }

    void interoperabilityTagsKeepTheirOwnNames()
    {
        const QString path = fixture(QStringLiteral("interop.jpg"), jpegWithExif());
        MessageCatcher catcher;
        // Tag 1 outside the GPS IFD is the Interoperability index, not a latitude reference.
        QVERIFY(!writeExifTag(path, "EXIF", "GPSLatitudeRef", "N", QString()));
        // The same mix-up the other way round: number 1 exists in the GPS IFD, but there it does
        // not go by the interoperability name.
        QVERIFY(!writeExifTag(path, "GPS", "InteroperabilityIndex", "R98", QString()));
        QVERIFY(catcher.contains(QStringLiteral("Unknown EXIF IFD or tag:")));
    }
};

TELVARION_TEST(ExifTagAccessTest)
#include "ExifTagAccessTest.moc"
