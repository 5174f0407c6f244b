#include "FileAttachmentStore.h"

#include "storage/database/DatabaseManager.h"

FileAttachmentStore::FileAttachmentStore(DatabaseManager *database)
    : m_database(database)
{
}

ExecutionDao *FileAttachmentStore::executionDao() const
{
    return m_database->executionDao();
}

bool FileAttachmentStore::saveFileAttachment(const AttachmentItem &attachment)
{
    // The column "uploaded" keeps the from-server flag and "fromServer" is always set: what reading expects.
    const FileAttachmentData row(attachment.id, attachment.componentId, attachment.fileUrl, attachment.serverUrl,
                                 attachment.type, attachment.serverId, attachment.executionId, attachment.fromServer,
                                 true, attachment.location.coordinates, attachment.location.creationDateTime,
                                 attachment.sExecutionId);
    return executionDao()->saveFileAttachment(row, true);
}

int FileAttachmentStore::addFileAttachment(AttachmentItem attachment)
{
    attachment.id = executionDao()->getLastFileAttachmentId() + 1;
    return saveFileAttachment(attachment) ? attachment.id : -1;
}

bool FileAttachmentStore::deleteFileAttachment(const AttachmentItem &attachment)
{
    FileAttachmentData row;
    row.id = attachment.id;
    row.componentId = attachment.componentId;
    return executionDao()->deleteFileAttachment(row);
}

namespace {

QList<AttachmentItem> attachmentItems(const QList<FileAttachmentData> &rows)
{
    QList<AttachmentItem> items;
    items.reserve(rows.size());
    for (const FileAttachmentData &row : rows)
        items.append(row.toAttachmentItem());
    return items;
}

} // namespace

QList<AttachmentItem> FileAttachmentStore::getFileAttachments(int executionId) const
{
    return attachmentItems(executionDao()->getFileAttachmentsByExecution(executionId));
}

QList<AttachmentItem> FileAttachmentStore::getFileAttachmentsBySId(const QString &sExecutionId) const
{
    return attachmentItems(executionDao()->getFileAttachmentsBySId(sExecutionId));
}

QList<AttachmentItem> FileAttachmentStore::getFileAttachmentsByIds(int executionId, const QList<int> &ids) const
{
    return attachmentItems(executionDao()->getFileAttachmentsByIds(executionId, ids));
}
