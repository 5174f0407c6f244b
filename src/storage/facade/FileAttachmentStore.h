#pragma once

#include "model/content/attachments/AttachmentItem.h"
#include "storage/dao/ExecutionDao.h"

#include <QList>
#include <QString>

class DatabaseManager;

/** The files an inspector attached to the answers of an execution, as attachment items. */
class FileAttachmentStore
{
public:
    explicit FileAttachmentStore(DatabaseManager *database);

    /** False when the row was not written. */
    [[nodiscard]] bool saveFileAttachment(const AttachmentItem &attachment);
    /** Gives the attachment an id never given before, saves it and returns that id; -1 when it was not saved. */
    [[nodiscard]] int addFileAttachment(AttachmentItem attachment);
    /**
     * Records the server's id and address of an uploaded file in its row, when the row still holds that
     * file and is not yet recorded; a row deleted meanwhile stays deleted. False when it could not be written.
     */
    [[nodiscard]] bool recordUploadedFile(const AttachmentItem &uploaded);
    /**
     * Points the attachment's row at the file's new place, when the row still holds the file at its old one
     * (attachment.fileUrl); a row deleted or given another file meanwhile is left as it is. False when it
     * could not be written.
     */
    [[nodiscard]] bool moveFile(const AttachmentItem &attachment, const QString &newFileUrl);
    [[nodiscard]] bool deleteFileAttachment(const AttachmentItem &attachment);
    QList<AttachmentItem> getFileAttachments(int executionId) const;
    QList<AttachmentItem> getFileAttachmentsBySId(const QString &sExecutionId) const;
    QList<AttachmentItem> getFileAttachmentsByIds(int executionId, const QList<int> &ids) const;

private:
    ExecutionDao *executionDao() const;

    DatabaseManager *m_database;
};
