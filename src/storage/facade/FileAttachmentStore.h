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
    /** Gives the attachment the next free id, saves it and returns that id. */
    /** The next free id, under which the attachment is saved; -1 when it was not saved. */
    [[nodiscard]] int addFileAttachment(AttachmentItem attachment);
    [[nodiscard]] bool deleteFileAttachment(const AttachmentItem &attachment);
    QList<AttachmentItem> getFileAttachments(int executionId) const;
    QList<AttachmentItem> getFileAttachmentsBySId(const QString &sExecutionId) const;
    QList<AttachmentItem> getFileAttachmentsByIds(int executionId, const QList<int> &ids) const;

private:
    ExecutionDao *executionDao() const;

    DatabaseManager *m_database;
};
