// A photo's EXIF block as libexif loads it: a tag written and one removed, into a second file.

#include "FuzzTarget.h"

#include "common/media/ExifTagAccess.h"

#include <QFile>
#include <QTemporaryDir>

TELVARION_FUZZ_TARGET(exif)
{
    static QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    const QString written = folder.filePath(QStringLiteral("written.jpg"));
    QFile file(photo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(input);
    file.close();

    (void)writeExifTag(photo, "EXIF", "UserComment", "fuzz", written);
    (void)writeExifTag(photo, "GPS", "GPSLatitude", "55.75", written);
    (void)removeExifTag(photo, "0", "Orientation", written);
}
