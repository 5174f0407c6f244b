/*
 * Builds paths below the app's data folder for answers, entities, violations, support issues and
 * the selfie, and clears media and logs there. A path method typically joins a relative folder
 * with a file name, has the folder made by writableDataDir and gives back an absolute path; the
 * file itself is left to the caller to write. Media removals first ask filesThatStay what must
 * survive, and delete nothing when it gives none. Names for new files pass through isTaken, which
 * looks at the disc, the rows' paths and the kept recordings. Paths are compared as text, so both
 * sides must be absolute and cleaned.
 */
#include "FilePathsRepository.h"

#include "common/constants/MediaPaths.h"
#include "common/media/ExifTagAccess.h"
#include "common/utils/FileUtils.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "storage/database/AttachmentFileRows.h"
#include "storage/settings/SettingsStore.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString supportFolder = QStringLiteral("support");
// Handed to QImage::save as the format, so a compressed photo is JPEG data whatever extension its
// path has.
const QString photoFormat = QStringLiteral("JPG");

QString kindFolder(const ComponentType &kind)
{
    switch (kind.value()) {
    case ComponentType::Photo:
        return LocalPathWords::photoFolder;
    case ComponentType::Video:
        return LocalPathWords::videoFolder;
    case ComponentType::Document:
        return LocalPathWords::documentFolder;
    // Any kind other than the three above shares the audio folder, so a new kind that needs its
    // own folder needs its own case here.
    default:
        return LocalPathWords::audioFolder;
    }
}

// The extension comes without its dot: "a" and "jpg" give "a.jpg", while an empty extension gives
// plain "a" with no dot at the end.
QString withExtension(const QString &name, const QString &extension)
{
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

/**
 * Removes a folder below the data folder when it exists as a folder. Never goes through
 * writableDataDir, which hands back the data folder itself when the sub-folder cannot be made.
 */
void removeDataSubFolder(const QString &subPath)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return;
    const QFileInfo info(QDir(base).filePath(subPath));
    // isDir follows links, so a link to a folder has to be refused separately: the folder it leads
    // to may lie elsewhere.
    if (!info.isDir() || info.isSymLink())
        return;
    // The canonical path has links and ".." resolved, so a sub-path that leads back to the data
    // folder is caught by the comparison below, however it is spelled.
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || target == QFileInfo(base).canonicalFilePath())
        return;
    if (!QDir(target).removeRecursively())
        qWarning() << "Can not remove folder" << target;
}

/** Removes what the folder holds except the kept files and the folders on their way; false when one stayed. */
bool removeAllBut(const QString &folder, const QSet<QString> &kept)
{
    // Set when a kept file, or a folder leading to one, is met at this level. A file that merely
    // could not be deleted does not set it.
    bool keptOne = false;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = QDir::cleanPath(entry.absoluteFilePath());
        if (entry.isDir() && !entry.isSymLink()) {
            // A folder that leads to a file kept stays, the file written yet or not.
            const bool leadsToKept = std::any_of(kept.cbegin(), kept.cend(), [&path](const QString &file) {
                // The slash keeps a folder from matching a sibling whose name starts alike:
                // ".../12" leads to ".../12/a.jpg" but not to ".../123/a.jpg".
                return file.startsWith(path + QLatin1Char('/'));
            });
            // The recursive call must stand first: with leadsToKept in front, the short circuit
            // would skip it and leave the unneeded files beside a kept one. A folder is removed
            // after its contents, since rmdir takes only empty folders.
            if (removeAllBut(path, kept) || leadsToKept)
                keptOne = true;
            else if (!QDir(folder).rmdir(entry.fileName()))
                qWarning() << "Can not remove folder" << path;
        } else if (kept.contains(path)) {
            keptOne = true;
        } else if (!QFile::remove(path)) {
            qWarning() << "Can not remove file" << path;
        }
    }
    // True tells the level above that its folder is still needed, so it does not try rmdir on it.
    return keptOne;
}

// Brings a path to the form AttachmentFileRows uses, so that it can be looked up in the sets of
// paths named by rows.
QString cleanAbsolute(const QString &path)
{
    return AttachmentFileRows::cleanPath(path);
}

} // namespace

FilePathsRepository::FilePathsRepository(const SettingsStore *keptWork)
    : m_keptWork(keptWork)
{
}

// A name is had when something lies there, when the given set holds its path, or when a kept
// recording entry names it. A null set skips the second test and missing settings the third. Held
// files are not looked at.
bool FilePathsRepository::isTaken(const QDir &dir, const QString &name, const QSet<QString> *named) const
{
    if (dir.exists(name))
        return true;
    const QString path = cleanAbsolute(dir.filePath(name));
    if (named && named->contains(path))
        return true;
    if (!m_keptWork)
        return false;
    // The owner's file may lie aside with the owner's data now: only the entry still tells that the name is had.
    for (const AudioRecordingEntry &entry : m_keptWork->audioRecordings()) {
        if (cleanAbsolute(entry.filePath) == path)
            return true;
    }
    return false;
}

// Counts up from the present millisecond until isTaken says no: if "5_1700000000000.jpg" is had,
// "5_1700000000001.jpg" is tried next. An empty stem leaves out the underscore too. Nothing is
// created or reserved, so the name stays free until a file, a row or a kept entry takes it.
QString FilePathsRepository::freeTimedName(const QDir &dir, const QString &stem, const QString &extension,
                                           const QSet<QString> *named) const
{
    qint64 milliseconds = QDateTime::currentMSecsSinceEpoch();
    const QString prefix = stem.isEmpty() ? QString() : stem + QLatin1Char('_');
    QString name = withExtension(prefix + QString::number(milliseconds), extension);
    while (isTaken(dir, name, named))
        name = withExtension(prefix + QString::number(++milliseconds), extension);
    return name;
}

// The holds form a set, not a count: a path held twice is let go by a single release.
void FilePathsRepository::holdFile(const QString &path)
{
    if (!path.isEmpty())
        m_heldFiles.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

void FilePathsRepository::releaseFile(const QString &path)
{
    // Must clean the path just as holdFile does; otherwise another spelling of the same path would
    // leave the hold in place.
    m_heldFiles.remove(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

boost::optional<QSet<QString>> FilePathsRepository::filesThatStay(AttachmentFileRows::Rows naming,
                                                                  QSet<QString> *pictures) const
{
    // Both reads have to succeed. An answer from one of them alone would look complete and let the
    // other's files be deleted.
    const boost::optional<QSet<QString>> named = AttachmentFileRows::namedPaths(naming);
    const boost::optional<QSet<QString>> choices = AttachmentFileRows::choicePicturePaths(naming);
    if (!named || !choices)
        return boost::none;
    // A row whose file is gone keeps no folder: only a file that lies there stays for it.
    boost::optional<QSet<QString>> staying = QSet<QString>();
    for (const QString &file : *named) {
        if (QFileInfo(file).isFile())
            staying->insert(file);
    }
    for (const QString &file : *choices) {
        // The rows' files are in the set by now, so a picture that is also named by a row is
        // passed over and not reported in pictures: it counts as work.
        if (!QFileInfo(file).isFile() || staying->contains(file))
            continue;
        staying->insert(file);
        if (pictures)
            pictures->insert(file);
    }
    // Work in flight names its file in the settings only, whoever's it is: the owner's next sign-in attaches it. A
    // file of it that went aside with its owner's data keeps no folder here either.
    if (m_keptWork) {
        for (const AudioRecordingEntry &entry : m_keptWork->audioRecordings()) {
            const QString file = cleanAbsolute(entry.filePath);
            if (!entry.filePath.isEmpty() && QFileInfo(file).isFile())
                staying->insert(file);
        }
    }
    // A held file keeps its place whether it is written yet or not.
    staying->unite(m_heldFiles);
    return staying;
}

// Ends in one of three ways: nothing is touched when the rows cannot be read, the whole folder
// goes when no staying path lies in it, or the folder remains and only its other contents go.
FilePathsRepository::MediaRemoval FilePathsRepository::removeMediaFolder(const QString &subPath) const
{
    MediaRemoval removal;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return removal;
    // Cleaning drops a slash at the end, so the prefix test below can add exactly one.
    const QString folder = QDir::cleanPath(QFileInfo(QDir(base).filePath(subPath)).absoluteFilePath());
    QSet<QString> pictures;
    // Rows on the server do not protect their files here, because those can be downloaded again.
    const boost::optional<QSet<QString>> staying = filesThatStay(AttachmentFileRows::Rows::NotOnServer, &pictures);
    if (!staying) {
        qWarning() << "The files of" << folder << "stay: which of them the server does not hold yet is unknown";
        removal.unreadable = true;
        return removal;
    }
    QSet<QString> inFolder;
    for (const QString &file : *staying) {
        if (file.startsWith(folder + QLatin1Char('/')))
            inFolder.insert(file);
    }
    if (inFolder.isEmpty()) {
        removeDataSubFolder(subPath);
        return removal;
    }
    // removeAllBut makes no check of the folder it is given, so a missing folder or a link has to
    // be turned away here.
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return removal;
    // A choice's picture that stays is no unsent work: the words count what only a Send frees.
    for (const QString &file : qAsConst(inFolder)) {
        // A held file not written yet protects its folders but is not counted. With one unsent
        // photo, one choice's picture and one unwritten recording, kept is 1 although all three
        // paths are spared.
        if (QFileInfo(file).isFile() && !pictures.contains(file))
            ++removal.kept;
    }
    qInfo() << "Folder" << folder << "is emptied except" << removal.kept
            << "file(s) still being written or not yet on the server";
    removeAllBut(folder, inFolder);
    return removal;
}

// The caller must delete or change its own row first: while that row still names the path, the
// file stays and the result is false.
bool FilePathsRepository::removeUnnamedFile(const QString &path) const
{
    if (!QFileInfo(path).isFile())
        return false;
    if (!isOwnMediaFile(path)) {
        qInfo() << "The file" << path << "lies outside the media folder: it is the user's, and stays";
        return false;
    }
    const QString file = cleanAbsolute(path);
    // Two rows may name one file (a row whose file went after a send, and a later one): it goes with the last.
    const boost::optional<QSet<QString>> staying = filesThatStay(AttachmentFileRows::Rows::Every);
    // Unreadable rows count as a possible owner, so doubt keeps the file.
    if (!staying) {
        qWarning() << "Whether a row names the file" << file << "is unknown: it stays";
        return false;
    }
    if (staying->contains(file)) {
        qInfo() << "The file" << file << "is named by an attachment row still, or still being written: it stays";
        return false;
    }
    if (!QFile::remove(file)) {
        qWarning() << "Can not remove attachment file" << file;
        return false;
    }
    return true;
}

// The path is relative to the data folder; callers that need it on disc pass it through
// writableDataDir. Uploads and downloads part at the last step.
QString FilePathsRepository::componentAttachmentFolder(const ComponentIdItem &key, bool uploads,
                                                       const ComponentType &kind) const
{
    return DataFolders::media + QString::number(key.executionId) + QLatin1Char('/') + kindFolder(kind)
           + (uploads ? LocalPathWords::uploadFolder : LocalPathWords::downloadFolder);
}

QString FilePathsRepository::componentAttachmentFileName(const ComponentIdItem &key, const QString &extension) const
{
    // Chain 4, question 5, component 17 and position 2 give "4_5_17_2". The execution is not in
    // the name, since the folder already carries it.
    const QString name = QStringLiteral("%1_%2_%3_%4")
                             .arg(key.chainId)
                             .arg(key.questionId)
                             .arg(key.componentId)
                             .arg(key.answeredPosition);
    return withExtension(name, extension);
}

QString FilePathsRepository::componentAttachmentFilePath(const ComponentIdItem &key, bool uploads,
                                                         const ComponentType &kind, const QString &extension) const
{
    const QDir dir = writableDataDir(componentAttachmentFolder(key, uploads, kind));
    QString name = componentAttachmentFileName(key, extension);
    if (uploads) {
        // A row keeps its path when the file went with the media folder after a send: the name is still had, and
        // a file given it would be shown, and deleted, as that row's. Rows that cannot be read have every name.
        const boost::optional<QSet<QString>> named = AttachmentFileRows::namedPaths();
        // The stem is passed without its extension so that the milliseconds land before it:
        // "4_5_17_2.jpg" becomes "4_5_17_2_1700000000000.jpg". When the rows are unreadable,
        // get_ptr gives null and only the disc and the kept entries are searched for a free name.
        if (!named || isTaken(dir, name, &*named))
            name = freeTimedName(dir, componentAttachmentFileName(key, QString()), extension, named.get_ptr());
    }
    return QFileInfo(dir.filePath(name)).absoluteFilePath();
}

QString FilePathsRepository::attachmentEntityFolder(int executionId, bool uploads) const
{
    return DataFolders::media + QString::number(executionId) + QDir::separator()
           + LocalPathWords::entityAttachmentFolder
           + (uploads ? LocalPathWords::uploadFolder : LocalPathWords::downloadFolder);
}

QString FilePathsRepository::attachmentEntityFileName(const AttachmentEntityData &entity,
                                                      const QString &extension) const
{
    // The id comes from the server: it must not lead the name out of its folder.
    const QString name = QStringLiteral("%1_%2_%3_%4")
                             .arg(entity.componentId)
                             .arg(entity.executionId)
                             .arg(plainFileName(entity.id.toString()))
                             .arg(entity.entityValueId);
    return withExtension(name, extension);
}

// No search for a free name is made, so the same entity and extension lead to the same path, and a
// later write there meets the earlier file.
QString FilePathsRepository::attachmentEntityFilePath(const AttachmentEntityData &entity, bool uploads,
                                                      const QString &extension) const
{
    const QDir dir = writableDataDir(attachmentEntityFolder(entity.executionId, uploads));
    return QFileInfo(dir.filePath(attachmentEntityFileName(entity, extension))).absoluteFilePath();
}

QString FilePathsRepository::violationPhotoFolder(const QString &first, const QString &second) const
{
    // Both texts become folder names, so each goes through plainFileName first, as the entity's id
    // does.
    return DataFolders::violations + plainFileName(first) + QLatin1Char('/') + plainFileName(second)
           + QLatin1Char('/') + LocalPathWords::photoFolder + LocalPathWords::uploadFolder;
}

QString FilePathsRepository::violationPhotoFilePath(const QString &first, const QString &second,
                                                    const QString &extension) const
{
    const QDir dir = writableDataDir(violationPhotoFolder(first, second));
    // The empty stem makes the name bare milliseconds, such as "1700000000000.jpg". No rows are
    // asked here.
    return QFileInfo(dir.filePath(freeTimedName(dir, QString(), extension))).absoluteFilePath();
}

QString FilePathsRepository::supportAttachmentFilePath(int issueId, const QString &source) const
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and takes the whole source;
    // "a/b/c.png" gives 3, so mid starts at 4 and takes "c.png".
    const QString fileName = plainFileName(source.mid(source.lastIndexOf(QLatin1Char('/')) + 1));
    const QString folder = supportFolder + QDir::separator() + QString::number(issueId) + QDir::separator() + fileName;
    const QDir dir = writableDataDir(folder);
    return QFileInfo(dir.filePath(fileName)).absoluteFilePath();
}

QDir FilePathsRepository::userPhotoFolder() const
{
    QDir media = writableDataDir(DataFolders::media);
    if (!media.mkpath(LocalPathWords::userPhotoFolder)) {
        qWarning() << "Can not create mkpath for user profile photo folder";
        return QDir(QString());
    }
    // The working directory belongs to the whole process, so relative paths used anywhere
    // afterwards resolve against this folder. It has to exist before it can be entered, hence
    // mkpath comes first.
    QDir::setCurrent(media.absolutePath() + QDir::separator() + LocalPathWords::userPhotoFolder);
    return media;
}

// Not a plain lookup: userPhotoFolder creates folders and changes the working directory on each
// call.
QString FilePathsRepository::selfiePhotoPath() const
{
    return userPhotoFolder().filePath(LocalPathWords::selfieFileName);
}

void FilePathsRepository::removeExecutionMedia(int executionId) const
{
    // A file the server does not hold yet is the only copy of the inspector's work: it stays with its row.
    const MediaRemoval removal = removeMediaFolder(DataFolders::media + QString::number(executionId));
    // Only the unreadable case is told here; the number of files kept is logged by
    // removeMediaFolder and not passed on.
    if (removal.unreadable)
        qWarning() << "The files of execution" << executionId << "stay";
}

FilePathsRepository::MediaRemoval FilePathsRepository::removeAllMedia() const
{
    return removeMediaFolder(DataFolders::media);
}

// Counts by rows alone, so held files, kept recordings and choices' pictures are left out and the
// number can differ from MediaRemoval::kept. Callers must test for -1 before using it as a count.
int FilePathsRepository::unsentMediaFiles() const
{
    const boost::optional<QSet<QString>> unsent = AttachmentFileRows::namedPaths(AttachmentFileRows::Rows::NotOnServer);
    if (!unsent)
        return -1;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return 0;
    const QString media = QDir::cleanPath(QFileInfo(QDir(base).filePath(DataFolders::media)).absoluteFilePath());
    // A row whose file is gone, or whose file lies outside the media folder, adds nothing.
    return int(std::count_if(unsent->cbegin(), unsent->cend(), [&media](const QString &file) {
        return file.startsWith(media + QLatin1Char('/')) && QFileInfo(file).isFile();
    }));
}

void FilePathsRepository::removeLogs() const
{
    removeDataSubFolder(DataFolders::logs);
}

bool FilePathsRepository::compressPhoto(const QString &path, int maxWidth, int quality) const
{
    // An image that cannot be read is null with width 0: it skips the scaling, and save then
    // fails, which gives false.
    QImage image(path);
    // The height is only the upper bound of the box: 4000x3000 with maxWidth 1000 is fitted into
    // 1000x3000 and comes out as 1000x750. A narrower photo keeps its size but is still encoded
    // again.
    if (image.width() > maxWidth)
        image = image.scaled(maxWidth, image.height(), Qt::KeepAspectRatio, Qt::FastTransformation);
    // Encoded from the pixels alone, so the old file's EXIF tags do not carry over: tags that must
    // last are to be written after compressing.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, photoFormat.toLatin1().constData(), quality))
        return false;
    // Saved over the photo only once whole: a full disk must not leave it cut.
    return KeptFile::writeWhole(path, encoded) == KeptFile::Written;
}

QByteArray FilePathsRepository::fileMd5(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("0");
    // The file is fed to the hash as a stream and need not fit in memory. The result is raw bytes,
    // not hex text; the one-byte "0" of a failure cannot equal a 16-byte digest.
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QByteArrayLiteral("0");
    return hash.result();
}

bool FilePathsRepository::writeFileExifTag(const QString &path, const QByteArray &ifdName,
                                           const QByteArray &tagName, const QByteArray &value,
                                           KeptFile::Outcome *why) const
{
    // Pointers go on without lengths, so the names and the value must be text without zero bytes
    // inside.
    return writeExifTag(path, ifdName.constData(), tagName.constData(), value.constData(), QString(), why);
}

bool FilePathsRepository::removeFileExifTag(const QString &path, const QByteArray &ifdName,
                                            const QByteArray &tagName, KeptFile::Outcome *why) const
{
    return removeExifTag(path, ifdName.constData(), tagName.constData(), QString(), why);
}
