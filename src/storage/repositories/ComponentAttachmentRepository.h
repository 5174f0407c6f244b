#pragma once

#include "model/content/answers/AnswerGeoData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/kinds/ComponentType.h"
#include "storage/repositories/DevicePosition.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class ApiRepository;
class FilePathsRepository;
class LocalStorage;
class PositionRepository;

/**
 * Keeps the attachment rows of answers and the attachment ids inside the typed answers in step, and
 * stamps an answer with the current position whenever its files change.
 */
class ComponentAttachmentRepository
{
public:
    /** The API repository is held for callers that reach it through here; no operation uses it. */
    ComponentAttachmentRepository(ApiRepository *api, LocalStorage *storage, FilePathsRepository *paths,
                                  PositionRepository *positions);

    /** The coordinates and the time are kept only together: both given, or neither. */
    [[nodiscard]] AttachmentItem addPhotoAttachment(const ComponentIdItem &key, const QString &localPath,
                                      const QList<double> &coordinates, const QDateTime &creationTime);
    [[nodiscard]] AttachmentItem addVideoAttachment(const ComponentIdItem &key, const QString &localPath);
    [[nodiscard]] AttachmentItem addAudioAttachment(const ComponentIdItem &key, const QString &localPath);
    [[nodiscard]] AttachmentItem addDocumentAttachment(const ComponentIdItem &key, const QString &localPath,
                                         const QString &serverUrl);

    /**
     * Records a file fetched from the server. A stored row named by localId only gets the new path, and the server's
     * address when one is given.
     * Otherwise the row takes the server id when no other row can hold it, else the next free id.
     */
    [[nodiscard]] AttachmentItem addServerAttachment(const ComponentIdItem &key, int serverId, const QString &serverUrl,
                                       const ComponentType &type, const QString &localPath,
                                       const QList<double> &coordinates, const QDateTime &creationTime,
                                       int localId);

    /**
     * Stores a new photo's row and puts its id into the answer as one write: both are kept, or neither,
     * since a row that no answer names would still be uploaded. The distance is that of the photo from
     * the task, -1 when not checked. The answer's attachments after the change; empty when nothing was
     * stored.
     */
    [[nodiscard]] QList<AttachmentItem> addPhotoToAnswer(const ComponentIdItem &key, const QString &localPath,
                                           const QList<double> &coordinates, const QDateTime &creationTime,
                                           int distance);
    /** A new video's row and its id in the answer, kept together as a photo's are. */
    [[nodiscard]] QList<AttachmentItem> addVideoToAnswer(const ComponentIdItem &key, const QString &localPath);
    /** A new recording's row and its id in the answer, kept together as a photo's are. */
    [[nodiscard]] QList<AttachmentItem> addAudioToAnswer(const ComponentIdItem &key, const QString &localPath);
    /** The same, with the answer's length limits (milliseconds) written in the same write. */
    [[nodiscard]] QList<AttachmentItem> addAudioToAnswer(const ComponentIdItem &key, const QString &localPath,
                                                         qint64 shortestMs, qint64 longestMs);
    /**
     * A new document's row and its id in the answer, kept together as a photo's are; the last attachment
     * of the result carries the size given.
     */
    [[nodiscard]] QList<AttachmentItem> addDocumentToAnswer(const ComponentIdItem &key, const QString &localPath,
                                              const QString &serverUrl, qint64 size = 0);
    /** The answer's attachments after the change; the last one carries the size of the one passed in. */
    [[nodiscard]] QList<AttachmentItem> attachToAnswer(const ComponentIdItem &key, const AttachmentItem &attachment);
    /** The answer's attachment ids after the change; empty when nothing was saved. */
    [[nodiscard]] QList<int> addAttachmentId(const ComponentIdItem &key, int attachmentId, const AnswerGeoData &geo, int distance);
    /**
     * Deletes the row (not the file) and takes the id out of the answer, in one write: the attachments left
     * after it, or none, with the row and the answer as they were, when the answer could not be stored.
     */
    [[nodiscard]] boost::optional<QList<AttachmentItem>> removeAttachment(const ComponentIdItem &key,
                                                            const AttachmentItem &attachment);

    QList<AttachmentItem> getAttachments(const ComponentIdItem &key) const;
    QList<AttachmentItem> getAttachmentsByIds(const ComponentIdItem &key, const QList<int> &ids) const;

    DevicePosition currentPosition() const;

    [[nodiscard]] bool writeFileExifTag(const QString &path, const QByteArray &ifdName, const QByteArray &tagName,
                          const QByteArray &value) const;
    [[nodiscard]] bool removeFileExifTag(const QString &path, const QByteArray &ifdName, const QByteArray &tagName) const;
    QByteArray fileMd5(const QString &path) const;

private:
    [[nodiscard]] AttachmentItem addLocalAttachment(const ComponentIdItem &key, AttachmentItem item);
    /** Runs store, which adds a row, and attaches what it gave in one write; empty when either failed. */
    [[nodiscard]] QList<AttachmentItem> storeAndAttach(const ComponentIdItem &key, const std::function<AttachmentItem()> &store);
    /**
     * Takes out of the key's answer the files no road can send any more (gone from the phone, not on the server nor
     * fetchable), but the row newId; false, with nothing changed, when the answer could not be stored.
     */
    [[nodiscard]] bool replaceGoneFiles(const ComponentIdItem &key, int newId);
    /** What removeAttachment promises, but for the answer's following of a newer server copy. */
    [[nodiscard]] boost::optional<QList<AttachmentItem>> removeFromAnswer(const ComponentIdItem &key,
                                                                          const AttachmentItem &attachment);
    /**
     * The answer of the key and its files were written, the execution's revision being before first: over a content
     * the server holds newer they are the page's, kept when that copy is loaded again (NewerServerCopies::followSave).
     */
    void followWrite(const ComponentIdItem &key, const boost::optional<qint64> &before,
                     const QList<int> &removedServerIds = {}) const;
    /** The position an answer is stamped with; not valid while the device has no fix of this run. */
    AnswerGeoData positionStamp() const;
    /** The id asked for when no other file holds it, else the next free one. */
    int serverAttachmentId(const ComponentIdItem &key, int localId, int serverId) const;

    ApiRepository *m_api;
    LocalStorage *m_storage;
    FilePathsRepository *m_paths;
    PositionRepository *m_positions;
};
