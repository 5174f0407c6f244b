/*
 * Resolves folders under the application's data location, writes streams there, and derives file
 * names and media types from addresses. Names taken from addresses pass through plainFileName as
 * the last step, after all decoding, so that no separator can reappear. The media check works on
 * real paths, while the type checks look at the name alone.
 */
#include "FileUtils.h"

#include "common/constants/MediaPaths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {
// Relative on purpose: writableDataDir joins it to the data location.
const QString graphFolder = QStringLiteral("Vendrolix/graph/");
} // namespace

QDir writableDataDir(const QString &subPath)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) {
        qCritical() << "Can not get writable location path";
        return QDir(QString());
    }
    QDir dir(base);
    if (subPath.isEmpty() || subPath == QLatin1String(".") || subPath == QLatin1String("/."))
        return dir;

    // mkpath also creates the missing parents, the data folder among them.
    if (!dir.exists(subPath) && !dir.mkpath(subPath))
        qWarning() << "Can not create path" << base + QDir::separator() + subPath;
    // A failed cd leaves dir unchanged, which is how the data folder comes back when the sub-path
    // could not be created.
    dir.cd(subPath);
    return dir;
}

QString offlineGeoDataDir()
{
    return QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("../share/")
           + QCoreApplication::applicationName() + QStringLiteral("/mls_data/");
}

void writeStreamToDataFile(std::istream &stream, const QString &fileName)
{
    // The dump folder is created only for a relative name; an absolute path is used as given.
    const QString path = QDir::isAbsolutePath(fileName)
                             ? fileName
                             : writableDataDir(graphFolder).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    char buffer[8192];
    // The last, short read sets the stream's fail state yet still delivers bytes, so gcount() must
    // be asked too. 10000 bytes come as 8192, then 1808, then 0, which ends the loop.
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0)
        file.write(buffer, stream.gcount());
}

QString plainFileName(const QString &name)
{
    QString result = name;
    for (QChar &character : result) {
        if (character == QLatin1Char('/') || character == QLatin1Char('\\') || character.isNull())
            character = QLatin1Char('_');
    }
    // Replacing separators leaves these cases: "../a" has already become ".._a", but a bare ".."
    // would still name a folder.
    if (result.isEmpty() || result == QLatin1String(".") || result == QLatin1String(".."))
        return QStringLiteral("file");
    return result;
}

bool isOwnMediaFile(const QString &path)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty() || path.isEmpty())
        return false;
    // Canonical paths have links and ".." resolved and are empty for what does not exist, so a
    // missing file is never counted as own.
    const QString media = QFileInfo(QDir(base).filePath(DataFolders::media)).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // Without the empty check a missing media folder would match every absolute path. The added
    // slash keeps out a sibling whose name merely begins with the media folder's name.
    return !media.isEmpty() && file.startsWith(media + QLatin1Char('/'));
}

bool isLackOfSpaceText(const QString &error)
{
    // SQLite's own words for SQLITE_FULL, and the system's for ENOSPC.
    return error.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
           || error.contains(QLatin1String("No space left"), Qt::CaseInsensitive);
}

QString urlSuffix(const QString &url)
{
    // The complete suffix starts after the first dot: "a.tar.gz" gives "tar.gz", and a name
    // without a dot gives an empty text.
    QString suffix = QFileInfo(QUrl(url).fileName()).completeSuffix();
    suffix.remove(QLatin1Char('/'));
    suffix.remove(QLatin1Char('\\'));
    suffix.remove(QChar(0));
    return suffix;
}

QString fileNameFromUrl(const QUrl &url, bool subtitles)
{
    QString name = url.fileName(QUrl::FullyDecoded);
    if (subtitles) {
        const QString path = url.path(QUrl::FullyDecoded);
        const int last = path.lastIndexOf(QLatin1Char('/'));
        // The folder is what lies between the last two slashes. For "/ru.srt" last is 0 and before
        // stays -1, so the name is left as it is.
        const int before = last > 0 ? path.lastIndexOf(QLatin1Char('/'), last - 1) : -1;
        if (last >= 0 && before >= 0) {
            const QString folder = path.mid(before + 1, last - before - 1);
            name.replace(QStringLiteral(".srt"), QLatin1Char('.') + folder + QStringLiteral(".srt"));
        }
    }
    // Servers send some names encoded twice; what the second decoding yields must stay one name.
    return plainFileName(QUrl::fromPercentEncoding(name.toUtf8()));
}

QString mimeTypeName(const QString &address)
{
    // Matching by extension never opens the file, so this works for an address whose file is not
    // on the device. An unknown extension gives the general binary type, which is neither image
    // nor video.
    return QMimeDatabase().mimeTypeForFile(address, QMimeDatabase::MatchExtension).name();
}

bool isImageFile(const QString &address)
{
    return mimeTypeName(address).contains(QLatin1String("image"));
}

bool isVideoFile(const QString &address)
{
    return mimeTypeName(address).contains(QLatin1String("video"));
}
