#pragma once

#include "model/content/attachments/FileAttachmentData.h"
#include "model/tasks/documents/DocumentSignerDbItem.h"
#include "model/tasks/documents/SignRequestDbItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The files attached to answers, the signers of an execution's or an appeal's documents and the sign
 * requests.
 */
class ExecutionDocumentTables
{
public:
    /** False when the row was not written. */
    [[nodiscard]] bool saveFileAttachment(const FileAttachmentData &attachment, bool replace);
    /** The largest id ever given to a row, kept also once the row is deleted; 0 for none or a failed query. */
    int getLastFileAttachmentId() const;
    /**
     * Writes the server's id and address into the row of the uploaded file, when it still holds that file
     * and is not recorded as uploaded yet. False when the statement failed; recorded tells whether a row
     * took the values.
     */
    [[nodiscard]] bool recordUploadedFile(const FileAttachmentData &uploaded, bool *recorded);
    /**
     * Points the row at the file's new place, when it still holds the file at its old one. False when the
     * statement failed; moved tells whether a row took the place.
     */
    [[nodiscard]] bool moveFileAttachment(const FileAttachmentData &attachment, const QString &newFileUrl, bool *moved);
    QList<FileAttachmentData> getFileAttachmentsByExecution(int executionId) const;
    QList<FileAttachmentData> getFileAttachmentsBySId(const QString &sExecutionId) const;
    QList<FileAttachmentData> getFileAttachmentsByIds(int executionId, const QList<int> &ids) const;
    [[nodiscard]] bool deleteFileAttachment(const FileAttachmentData &attachment);
    /** Whether any file row of any execution names the file; false when the statement failed. */
    [[nodiscard]] bool isFileNamed(const QString &fileUrl, bool *named) const;

    [[nodiscard]] bool saveDocumentSigner(const DocumentSignerDbItem &signer, bool replace);
    [[nodiscard]] bool updateDocumentSigner(const DocumentSignerDbItem &signer);
    [[nodiscard]] bool deleteDocumentSigner(const DocumentSignerDbItem &signer);
    QList<DocumentSignerDbItem> getDocumentSignersByExecution(int executionId, const QString &sExecutionId) const;
    QList<DocumentSignerDbItem> getDocumentSignersByAppeal(const QString &appealId) const;
    [[nodiscard]] bool saveSignRequest(const SignRequestDbItem &request, bool replace);
    /**
     * Writes the request's row, not its documents, with the query's connection (a database set aside, say), inside
     * the unit its caller holds. False when the row was not written.
     */
    [[nodiscard]] static bool insertSignRequestRow(QSqlQuery &query, const SignRequestDbItem &request);
    [[nodiscard]] bool updateSignRequestStatus(int id, const QString &status);
    /**
     * Keeps, of the documents the stored request stands for, those the server's reply names too; a request
     * whose documents were unknown takes the reply's. A reply naming none, or a request not stored, changes
     * nothing. False when the write failed.
     */
    [[nodiscard]] bool confirmSignRequestDocuments(int id, const QList<int> &confirmed);
    /** The requests of the answered components of one chain instance, with the documents they named. */
    [[nodiscard]] bool deleteSignRequestsOfChain(int executionId, int chainId, int answeredPosition);
    /** Newest request first, each with the documents it stands for when they are known. */
    QList<SignRequestDbItem> getSignRequestsByComponent(int executionId, int componentId, int chainId,
                                                        int answeredPosition, int questionId) const;
    /** Newest request first; an empty appeal id finds requests stored without one. */
    QList<SignRequestDbItem> getSignRequestsByJournal(int journalId, const QString &appealId) const;

private:
    [[nodiscard]] bool writeSignRequestDocuments(int id, const QList<int> &documentFileIds);
};
