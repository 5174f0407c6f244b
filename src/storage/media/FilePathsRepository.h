#pragma once

#include "common/utils/KeptFile.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/entities/AttachmentEntityData.h"
#include "model/kinds/ComponentType.h"
#include "storage/database/AttachmentFileRows.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QDir>
#include <QSet>
#include <QString>

class SettingsStore;

/**
 * Names every file the client keeps outside the database, below the writable data folder, and
 * removes, recompresses and digests them.
 */
class FilePathsRepository
{
public:
    /**
     * Given the settings, a path that work kept for any account names (a recording, a camera shot, an upload not
     * settled yet) is never handed out again, whoever is signed in: the kept file comes back with its owner's data,
     * and a second file of that name would take its place.
     */
    explicit FilePathsRepository(const SettingsStore *keptWork = nullptr);

    QString componentAttachmentFolder(const ComponentIdItem &key, bool uploads, const ComponentType &kind) const;
    QString componentAttachmentFileName(const ComponentIdItem &key, const QString &extension) const;
    /**
     * Absolute path in the created folder. A file made on the phone never replaces an earlier one of
     * the same answer, nor takes a name an attachment row still names (its file gone with the media folder after a
     * send, say) or one kept for any account: when the name is taken, "_<milliseconds>" goes before the extension.
     * A downloaded file keeps its name, so that a second download replaces the first; the downloads lie in a
     * folder of their own, where no file made on the phone goes.
     */
    QString componentAttachmentFilePath(const ComponentIdItem &key, bool uploads, const ComponentType &kind,
                                        const QString &extension) const;

    QString attachmentEntityFolder(int executionId, bool uploads) const;
    QString attachmentEntityFileName(const AttachmentEntityData &entity, const QString &extension) const;
    QString attachmentEntityFilePath(const AttachmentEntityData &entity, bool uploads,
                                     const QString &extension) const;

    QString violationPhotoFolder(const QString &first, const QString &second) const;
    /** A path no file has yet and no kept work names, named after the current millisecond. */
    QString violationPhotoFilePath(const QString &first, const QString &second, const QString &extension) const;

    /** support/<issue id>/<file name>/<file name>, the name taken from the end of the source. */
    QString supportAttachmentFilePath(int issueId, const QString &source) const;

    /**
     * Creates media/avatar/photo/uploads and makes it the working directory; gives the media folder,
     * or a directory with an empty path when the folder cannot be made.
     */
    QDir userPhotoFolder() const;
    QString selfiePhotoPath() const;

    /**
     * A file still being written (a recording under way, or one not yet attached): the media removals leave
     * it, and the folders that lead to it, until it is released.
     */
    void holdFile(const QString &path);
    void releaseFile(const QString &path);

    /** What a removal of media left, by the rule every removal keeps (filesThatStay). */
    struct MediaRemoval
    {
        /**
         * Files that stayed: named by rows the server does not hold, held, or kept as work in flight. A choice's picture
         * that stays is not counted.
         */
        int kept = 0;
        /** Which files hold work not on the server could not be read: nothing was removed. */
        bool unreadable = false;
    };

    /**
     * Deletes a file of an answer, once no attachment row names it any more and it is not held. Only a file of
     * the media folder goes: a picture picked from the device's gallery is stored where it lies, and is the user's.
     * True when the file is gone; false, with the reason logged, when it stays (or was never there).
     */
    bool removeUnnamedFile(const QString &path) const;

    // Removals touch only a sub-folder that exists: never the data folder itself.
    /** Empties the execution's media folder, but for the files the rule keeps. */
    void removeExecutionMedia(int executionId) const;
    /** Empties the media folder, but for the files the rule keeps: the maintenance tools' removal. */
    [[nodiscard]] MediaRemoval removeAllMedia() const;
    /**
     * How many files of the media folder are named by rows the server does not hold yet: what an account leaving
     * the phone must take along; -1 when the rows cannot be read.
     */
    int unsentMediaFiles() const;
    void removeLogs() const;

    /**
     * Scales down to maxWidth when wider and saves over the file as JPEG; false when nothing was saved, and the
     * file is then as it was.
     */
    bool compressPhoto(const QString &path, int maxWidth, int quality) const;
    /** The raw 16-byte MD5 digest of the file, or "0" when it cannot be read. */
    QByteArray fileMd5(const QString &path) const;

    /**
     * Both rewrite the file in place; false, with the reason logged and its kind in why, when it was left as it
     * was.
     */
    [[nodiscard]] bool writeFileExifTag(const QString &path, const QByteArray &ifdName, const QByteArray &tagName,
                                        const QByteArray &value, KeptFile::Outcome *why = nullptr) const;
    [[nodiscard]] bool removeFileExifTag(const QString &path, const QByteArray &ifdName, const QByteArray &tagName,
                                         KeptFile::Outcome *why = nullptr) const;

private:
    /**
     * The one rule of every removal of media: a file may go only when no row names it, or when the rows that name it
     * are on the server, which gives the file again. The rows are the answers' files and the pictures of photo
     * choices alike (a picture whose row lost the server's address stays). A held file and one kept as work in flight,
     * of any account, stay too. With Rows::Every a row on the server keeps its file as well: a file taken out of one
     * answer (a deleted attachment, a removed chain) stays while another row still shows it. Gives the files that stay
     * (absolute, cleaned), and adds to pictures those that stay only as a choice's picture; none when the rows cannot
     * be read, and then nothing may go.
     */
    boost::optional<QSet<QString>> filesThatStay(AttachmentFileRows::Rows naming,
                                                 QSet<QString> *pictures = nullptr) const;
    /** Removes the folder but for the files the rule keeps, and the folders to them. */
    MediaRemoval removeMediaFolder(const QString &subPath) const;
    /** The first "<stem>_<ms>[.<extension>]" in dir that is free, from the current millisecond on. */
    QString freeTimedName(const QDir &dir, const QString &stem, const QString &extension,
                          const QSet<QString> *named = nullptr) const;
    /** Whether a file holds the name in dir, a path of named (absolute, cleaned) is it, or kept work names it. */
    bool isTaken(const QDir &dir, const QString &name, const QSet<QString> *named = nullptr) const;

    const SettingsStore *m_keptWork = nullptr;

    /** Absolute, cleaned paths of the held files. */
    QSet<QString> m_heldFiles;
};
