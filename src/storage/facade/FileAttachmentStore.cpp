/*
 * Maps attachment items to the rows of the execution DAO and back, so callers deal with
 * AttachmentItem alone. Writes that set a whole row build it field by field, while moving and
 * deleting fill in just the fields the DAO is given to find the row by. An item without an id goes
 * through addFileAttachment, and the id returned there is what the later upload, move and delete
 * calls need.
 */
#include "FileAttachmentStore.h"

#include "storage/dao/SqlTransaction.h"
#include "storage/database/DatabaseManager.h"

#include <QDebug>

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
    // The true lets this write replace a row already stored under the same id, so the item must be
    // complete. A new file belongs in addFileAttachment.
    return executionDao()->saveFileAttachment(row, true);
}

int FileAttachmentStore::addFileAttachment(AttachmentItem attachment)
{
    // The id is taken and the row written in one unit; a plain insert never writes over another file's row.
    SqlTransaction transaction;
    // With 41 as the last id the new row gets 42. The item is a copy, so the caller's own keeps
    // its old id and must take the returned one.
    attachment.id = executionDao()->getLastFileAttachmentId() + 1;
    const FileAttachmentData row(attachment.id, attachment.componentId, attachment.fileUrl, attachment.serverUrl,
                                 attachment.type, attachment.serverId, attachment.executionId, attachment.fromServer,
                                 true, attachment.location.coordinates, attachment.location.creationDateTime,
                                 attachment.sExecutionId);
    // The commit is tried only after a successful insert, and the id is returned only after the
    // commit, so a caller never holds the id of a row that was not kept.
    if (executionDao()->saveFileAttachment(row, false) && transaction.commit())
        return attachment.id;
    qWarning() << "Attachment of execution" << attachment.executionId << "was not stored";
    return -1;
}

bool FileAttachmentStore::recordUploadedFile(const AttachmentItem &uploaded)
{
    // The first true marks the file as the server's whatever uploaded.fromServer says, since the
    // upload has just succeeded.
    const FileAttachmentData row(uploaded.id, uploaded.componentId, uploaded.fileUrl, uploaded.serverUrl,
                                 uploaded.type, uploaded.serverId, uploaded.executionId, true, true,
                                 uploaded.location.coordinates, uploaded.location.creationDateTime,
                                 uploaded.sExecutionId);
    bool recorded = false;
    if (!executionDao()->recordUploadedFile(row, &recorded))
        return false;
    // A row that no longer matches is not an error: the method still returns true. True therefore
    // means that no write failed, not that the row was changed.
    if (!recorded)
        qInfo() << "Attachment" << uploaded.id << "was removed or replaced during its upload: nothing recorded";
    return true;
}

bool FileAttachmentStore::moveFile(const AttachmentItem &attachment, const QString &newFileUrl)
{
    // The id, the execution and the old address identify the row; the other fields stay at their
    // defaults and carry no data to store.
    FileAttachmentData row;
    row.id = attachment.id;
    row.executionId = attachment.executionId;
    row.fileUrl = attachment.fileUrl;
    bool moved = false;
    if (!executionDao()->moveFileAttachment(row, newFileUrl, &moved))
        return false;
    // As with uploads, a row that no longer matches gives true, so the caller cannot tell from the
    // result that the new address was stored.
    if (!moved)
        qInfo() << "Attachment" << attachment.id << "was removed or replaced while its file was fetched: left as it is";
    return true;
}

bool FileAttachmentStore::deleteFileAttachment(const AttachmentItem &attachment)
{
    // The id and the component are all that is handed over; the execution is left unset.
    FileAttachmentData row;
    row.id = attachment.id;
    row.componentId = attachment.componentId;
    return executionDao()->deleteFileAttachment(row);
}

namespace {

// Keeps the order in which the DAO returned the rows; no rows give an empty list.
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
