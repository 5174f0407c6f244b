/*
 * Saves files by URL through one shared Downloader and gives the profile avatar special handling.
 * An avatar is stored under a fixed word plus the suffix found in its URL, and once it has arrived
 * the suffix is corrected from the content. The file's name is therefore not settled in advance,
 * and removal searches the media folder for the word instead of a known path.
 */
#include "DownloadFilesRepository.h"

#include "common/constants/MediaPaths.h"
#include "common/utils/FileUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

/** Everything after the first "." of the last path segment of the URL text, a query included. */
QString urlCompleteSuffix(const QString &url)
{
    const QString segment = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = segment.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : segment.mid(dot + 1);
}

/** Gives the file the suffix its content calls for; the path the file has afterwards. */
QString repairAvatarSuffix(const QString &path)
{
    const QFileInfo info(path);
    const QString current = info.suffix();
    // MatchContent leaves the name out of the decision, so a wrong suffix cannot confirm itself.
    const QString detected = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).preferredSuffix();
    if (current == detected || detected.isEmpty())
        return path;

    qInfo() << "Avatar has not correct extension, rename...";
    // Only the name's own suffix changes: the folders above may hold the same letters.
    const QString fileName = info.fileName();
    // The extra 1 is the dot: "a.jpg" keeps 5 - 3 - 1 = 1 letter. "a." has an empty suffix but
    // still loses its dot; "a" stays whole.
    const QString base = current.isEmpty() && !fileName.endsWith(QLatin1Char('.'))
                             ? fileName
                             : fileName.left(fileName.size() - current.size() - 1);
    const QString newPath = info.dir().filePath(base + QLatin1Char('.') + detected);
    // QFile::rename does not overwrite, so a file already under the new name has to go first.
    if (QFileInfo::exists(newPath))
        QFile::remove(newPath);
    if (!QFile::rename(path, newPath)) {
        qWarning() << "Can not rename avatar to" << newPath;
        return path;
    }
    qInfo() << "Avatar renamed to" << newPath;
    return newPath;
}

} // namespace

DownloadFilesRepository::DownloadFilesRepository()
    : m_downloader(nullptr)
{
}

void DownloadFilesRepository::downloadFile(const QString &url, const QString &folderPath, const QString &fileName,
                                           const std::function<void()> &onFinished,
                                           const std::function<void(qint64, qint64)> &onProgress,
                                           const ErrorCallback &onError)
{
    const QString target = QDir(folderPath).filePath(plainFileName(fileName));
    m_downloader.download(url, target, onFinished, onProgress, onError);
}

QString DownloadFilesRepository::downloadUserAvatar(const QString &url,
                                                    const std::function<void(const QString &)> &onDone)
{
    if (url.isEmpty())
        return QString();

    const QDir media = writableDataDir(DataFolders::media);
    const QString suffix = urlCompleteSuffix(url);
    const QString name = suffix.isEmpty() ? MediaFiles::avatarWord
                                          : MediaFiles::avatarWord + QLatin1Char('.') + plainFileName(suffix);
    const QString path = media.filePath(name);
    downloadFile(
        url, media.absolutePath(), name,
        [path, onDone] {
            // A missing file on the server finishes the download without writing one.
            if (!QFileInfo::exists(path)) {
                qWarning() << "Avatar was not downloaded";
                return;
            }
            const QString finalPath = repairAvatarSuffix(path);
            if (onDone)
                onDone(finalPath);
        },
        [](qint64, qint64) {}, [](const QString &) {});
    // Returned while the download is still running: the path may hold no file yet, or the previous
    // avatar, and the suffix may still change.
    return path;
}

void DownloadFilesRepository::removeUserAvatars()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With an empty base the path below would be relative, and files would be removed under the
    // working directory.
    if (base.isEmpty())
        return;
    QDir media(QDir(base).filePath(DataFolders::media));
    if (!media.exists())
        return;
    const QStringList files = media.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &file : files) {
        // Matches the word anywhere in the name, whatever the suffix, so other files kept in this
        // folder must not contain it.
        if (file.contains(MediaFiles::avatarWord) && !media.remove(file))
            qWarning() << "Can not remove avatar" << media.filePath(file);
    }
}
