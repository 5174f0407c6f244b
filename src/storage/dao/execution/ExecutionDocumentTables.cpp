/*
 * Stores and reads three kinds of records in the local SQLite database: files attached to answers,
 * signers of documents, and sign requests with the ids of their documents. Reads mostly go through
 * the table readers defined at the top, which pair a table with a row mapper; writes bind a map of
 * named values. Updates that depend on what a row holds now put that content into the WHERE clause
 * and tell through an out flag whether a row took them. A sign request is spread over signrequests
 * and signrequestdocuments, so both are saved in one transaction and joined when read by
 * component.
 */
#include "ExecutionDocumentTables.h"

#include "storage/dao/AnswerRows.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

using namespace AnswerRows;

const TableReader<FileAttachmentData> fileAttachments{QStringLiteral("fileattachmentdata"),
                                                      QStringLiteral("Reading FileAttachmentData from local DB"),
                                                      fileAttachmentFromRow};
const TableReader<DocumentSignerDbItem> signers{QStringLiteral("documentsigners"),
                                                QStringLiteral("Reading documentsigners from local DB"), signerFromRow};
const TableReader<SignRequestDbItem> componentRequests{
    QStringLiteral("signrequests"), QStringLiteral("Reading signrequests from local DB"), componentSignRequestFromRow};
// Same table and warning as componentRequests with another row mapper. It copies them from that
// object, so it has to stay below it: objects of one file are initialised in the order they are
// written.
const TableReader<SignRequestDbItem> journalRequests{componentRequests.table, componentRequests.warning,
                                                     journalSignRequestFromRow};

// The signers of the record's execution, or of its appeal. An empty appeal id binds NULL: as the
// text '' it would match every signer bound to an execution.
const QString signersOfRecord = QStringLiteral(
    "((executionId=:executionId AND coalesce(sExecutionId, '')=:sExecutionId) OR coalesce(appealId, '')=:appealId)");

// Supplies the three names that signersOfRecord uses, for the update and the delete alike; callers
// add the names of their own conditions to the map. For a signer of execution 5 without an appeal,
// the appeal half compares with NULL and matches nothing, so only rows of execution 5 with the
// same server id are left. With an appeal id, either half is enough.
QVariantMap signerOwnerBinds(const DocumentSignerDbItem &signer)
{
    return binds({{"executionId", signer.executionId},
                  {"sExecutionId", signerServerId(signer)},
                  {"appealId", textOrNull(signer.appealId)}});
}


} // namespace

bool ExecutionDocumentTables::saveFileAttachment(const FileAttachmentData &attachment, bool replace)
{
    return insertRecords(ExecutionTableStatements::fileattachmentdataNumbered, replace, fileAttachments.table,
                  QList<FileAttachmentData>{attachment}, fileAttachmentRow, QStringLiteral("Inserting FileAttachmentData"));
}

int ExecutionDocumentTables::getLastFileAttachmentId() const
{
    // The table's sequence keeps the largest id ever stored, also once its row is deleted.
    int id = 0;
    // Each part is folded to 0 first, because SQLite's max with two arguments gives NULL as soon
    // as one of them is NULL, as for an empty table. With a sequence of 12 and a largest remaining
    // id of 9 the result is 12, so the id of a deleted row is not taken for free.
    select(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'fileattachmentdata'), 0), "
                          "coalesce((SELECT max(id) FROM fileattachmentdata), 0)) AS id"),
           {},
           QStringLiteral("Reading max ExecutionDao Id from local DB"),
           [&](const QSqlQuery &query) { id = intOf(query, "id"); });
    return id;
}

bool ExecutionDocumentTables::recordUploadedFile(const FileAttachmentData &uploaded, bool *recorded)
{
    // Only the row that was uploaded, as it was: a row removed meanwhile stays removed, and one that holds
    // another file (or was recorded already) is left alone.
    if (recorded)
        *recorded = false;
    SqlTransaction transaction;
    QSqlQuery query;
    // The coalesce calls let a row with NULL in uploaded or serverUrl take the values: without
    // them the bracket could become NULL, NOT NULL is still NULL, and the row would be passed
    // over. A row marked uploaded but without an address is also still filled; only one that has
    // both is left as it is.
    const bool ran = exec(query,
                          QStringLiteral("UPDATE fileattachmentdata SET serverId=:serverId , serverUrl=:serverUrl , "
                                         "uploaded=1 , fromServer=1 WHERE id=:id AND executionId=:executionId AND "
                                         "fileUrl=:fileUrl AND NOT (coalesce(uploaded, 0) = 1 AND "
                                         "coalesce(serverUrl, '') <> '')"),
                          binds({{"serverId", uploaded.serverId},
                                 {"serverUrl", uploaded.serverUrl},
                                 {"id", uploaded.id},
                                 {"executionId", uploaded.executionId},
                                 {"fileUrl", uploaded.fileUrl}}),
                          QStringLiteral("Recording the upload of fileattachmentdata with id %1").arg(uploaded.id),
                          QStringLiteral("UPDATE ERROR:"));
    // The count has to be read before finish, since an inactive QSqlQuery reports -1. The
    // statement is then finished so that it is no longer active when the transaction commits.
    const bool took = ran && query.numRowsAffected() > 0;
    query.finish();
    if (!ran || !transaction.commit())
        return false;
    // Set only after the commit, so a true flag stands for a stored change. A return of true with
    // the flag false means that the statement ran but no row fitted the id, execution, file and
    // upload state.
    if (recorded)
        *recorded = took;
    return true;
}

bool ExecutionDocumentTables::moveFileAttachment(const FileAttachmentData &attachment, const QString &newFileUrl,
                                                 bool *moved)
{
    if (moved)
        *moved = false;
    SqlTransaction transaction;
    QSqlQuery query;
    // The old address in the condition makes this a compare-and-set: the row changes only while it
    // still names the file the caller moved. Repeating the call with the same arguments, and a new
    // address that differs from the old, finds no row and gives true with moved false.
    const bool ran = exec(query,
                          QStringLiteral("UPDATE fileattachmentdata SET fileUrl=:newFileUrl WHERE id=:id AND "
                                         "executionId=:executionId AND fileUrl=:fileUrl"),
                          binds({{"newFileUrl", newFileUrl},
                                 {"id", attachment.id},
                                 {"executionId", attachment.executionId},
                                 {"fileUrl", attachment.fileUrl}}),
                          QStringLiteral("Moving the file of fileattachmentdata with id %1").arg(attachment.id),
                          QStringLiteral("UPDATE ERROR:"));
    // As in recordUploadedFile, the count is taken while the query is active, and the flag is set
    // only once the commit has succeeded.
    const bool took = ran && query.numRowsAffected() > 0;
    query.finish();
    if (!ran || !transaction.commit())
        return false;
    if (moved)
        *moved = took;
    return true;
}

QList<FileAttachmentData> ExecutionDocumentTables::getFileAttachmentsByExecution(int executionId) const
{
    return byExecution(fileAttachments, executionId);
}

QList<FileAttachmentData> ExecutionDocumentTables::getFileAttachmentsBySId(const QString &sExecutionId) const
{
    // Selects by the server's execution id alone, so the local executionId of the rows plays no
    // part.
    return fileAttachments.where(QStringLiteral("sExecutionId=:sExecutionId"), binds({{"sExecutionId", sExecutionId}}));
}

QList<FileAttachmentData> ExecutionDocumentTables::getFileAttachmentsByIds(int executionId, const QList<int> &ids) const
{
    // The condition stops at the open bracket because the list of ids follows it. It uses
    // positional marks, so the execution id, which stands first in the text, is passed ahead of
    // the ids.
    return fileAttachments.whereIn(QStringLiteral("executionId=? AND id IN ("), {executionId}, intsToVariants(ids));
}

bool ExecutionDocumentTables::deleteFileAttachment(const FileAttachmentData &attachment)
{
    return change(QStringLiteral("DELETE FROM fileattachmentdata WHERE id=:id AND componentId=:componentId"),
        binds({{"id", attachment.id}, {"componentId", attachment.componentId}}),
        QStringLiteral("Deleting fileattachmentdata with id %1").arg(attachment.id), QStringLiteral("DELETE ERROR:"));
}

bool ExecutionDocumentTables::isFileNamed(const QString &fileUrl, bool *named) const
{
    // One row is enough to answer, hence LIMIT 1; the callback runs only when there is one, and
    // otherwise found stays false. On a failed read named is left untouched, so a caller must look
    // at the return value before relying on it.
    bool found = false;
    if (!select(QStringLiteral("SELECT 1 FROM fileattachmentdata WHERE fileUrl=:fileUrl LIMIT 1"),
                binds({{"fileUrl", fileUrl}}), QStringLiteral("Reading fileattachmentdata from local DB"),
                [&](const QSqlQuery &) { found = true; }))
        return false;
    if (named)
        *named = found;
    return true;
}

bool ExecutionDocumentTables::saveDocumentSigner(const DocumentSignerDbItem &signer, bool replace)
{
    return insertRecords(ExecutionTableStatements::documentsigners, replace, signers.table, QList<DocumentSignerDbItem>{signer},
                  signerRow, QStringLiteral("Inserting into documentsigners"));
}

bool ExecutionDocumentTables::updateDocumentSigner(const DocumentSignerDbItem &signer)
{
    // The map carries both the new values and the conditions. Only searchStatus, esiaOid and
    // signType are written; searchRequestId narrows the signers of the record to those of one
    // search and stays as it is.
    QVariantMap values = signerOwnerBinds(signer);
    values.insert(QStringLiteral("searchStatus"), signer.searchStatus);
    values.insert(QStringLiteral("esiaOid"), signer.esiaOid);
    values.insert(QStringLiteral("signType"), signer.signType);
    values.insert(QStringLiteral("searchRequestId"), signer.searchRequestId);
    // The outer brackets in signersOfRecord matter here: AND binds tighter than OR, so without
    // them the searchRequestId condition would apply to the appeal half only, and every signer of
    // the execution would be updated.
    return change(QStringLiteral("UPDATE documentsigners SET searchStatus=:searchStatus , esiaOid=:esiaOid , signType=:signType "
                       "WHERE ")
            + signersOfRecord + QStringLiteral(" AND searchRequestId=:searchRequestId"),
        values, QStringLiteral("Update documentsigners"), QStringLiteral("UPDATE:"));
}

bool ExecutionDocumentTables::deleteDocumentSigner(const DocumentSignerDbItem &signer)
{
    QVariantMap values = signerOwnerBinds(signer);
    values.insert(QStringLiteral("docSeries"), signer.docSeries);
    values.insert(QStringLiteral("docNumber"), signer.docNumber);
    // The document's series and number pick the signer within the record. This too relies on the
    // brackets of signersOfRecord: without them, a match on the appeal alone would delete its
    // signers whatever their documents.
    return change(QStringLiteral("DELETE FROM documentsigners WHERE docSeries=:docSeries AND docNumber=:docNumber AND ")
            + signersOfRecord,
        values,
        QStringLiteral("Deleting documentsigners with: executionId = %1, sExecutionId = %2, appealId = %3, "
                       "docSeries = %4, docNumber = %5")
            .arg(signer.executionId)
            .arg(signer.sExecutionId, signer.appealId)
            .arg(signer.docSeries)
            .arg(signer.docNumber),
        QStringLiteral("DELETE ERROR:"));
}

QList<DocumentSignerDbItem> ExecutionDocumentTables::getDocumentSignersByExecution(int executionId,
                                                                                   const QString &sExecutionId) const
{
    // A signer is filled in only to pass the id through signerServerId, so this read compares the
    // same form of the server id as signerOwnerBinds does for updates and deletes.
    DocumentSignerDbItem owner;
    owner.sExecutionId = sExecutionId;
    return signers.where(QStringLiteral("executionId=:executionId AND coalesce(sExecutionId, '')=:sExecutionId"),
                         binds({{"executionId", executionId}, {"sExecutionId", signerServerId(owner)}}));
}

QList<DocumentSignerDbItem> ExecutionDocumentTables::getDocumentSignersByAppeal(const QString &appealId) const
{
    // A plain comparison, unlike the one in signersOfRecord: rows whose appealId is NULL are never
    // returned, as NULL equals nothing in SQL.
    return signers.where(QStringLiteral("appealId=:appealId"), binds({{"appealId", appealId}}));
}

bool ExecutionDocumentTables::saveSignRequest(const SignRequestDbItem &request, bool replace)
{
    // The request and the documents it stands for are one record.
    SqlTransaction transaction;
    if (!insertRecords(ExecutionTableStatements::signrequests, replace, componentRequests.table,
                       QList<SignRequestDbItem>{request}, signRequestRow, QStringLiteral("Inserting into signrequests")))
        return false;
    // Unset document ids mean unknown, and then the documents table is not touched: a row stored
    // there earlier for this request stays. A set but empty list is written, which records that
    // the request stands for no documents.
    if (request.documentFileIds && !writeSignRequestDocuments(request.id, *request.documentFileIds))
        return false;
    return transaction.commit();
}

bool ExecutionDocumentTables::insertSignRequestRow(QSqlQuery &query, const SignRequestDbItem &request)
{
    // The keys of this one map give the column list and the map itself gives the values, so names
    // and binds cannot drift apart. The table is created first on the same query, and a failure
    // there stops the insert.
    const QVariantMap row = signRequestRow(request);
    return exec(query, ExecutionTableStatements::signrequests, {}, QStringLiteral("Create table signrequests"),
                QStringLiteral("CREATE TABLE ERROR:"))
           && exec(query, insertStatement(true, QStringLiteral("signrequests"), row.keys()), row,
                   QStringLiteral("Inserting into signrequests"), QStringLiteral("INSERT INTO ERROR:"));
}

bool ExecutionDocumentTables::writeSignRequestDocuments(int id, const QList<int> &documentFileIds)
{
    // Creates the table on first need, then writes the ids as one text value. It opens no
    // transaction of its own: both callers hold one and commit only after this returns true.
    QSqlQuery create;
    if (!exec(create, ExecutionTableStatements::signrequestdocuments, {}, QStringLiteral("Create table signrequestdocuments"),
              QStringLiteral("CREATE TABLE ERROR:")))
        return false;
    return run(QStringLiteral("INSERT OR REPLACE INTO signrequestdocuments (requestId, documentFileIds) VALUES "
                              "(:requestId, :documentFileIds)"),
               binds({{"requestId", id}, {"documentFileIds", documentIdsText(documentFileIds)}}),
               QStringLiteral("Inserting into signrequestdocuments"), QStringLiteral("INSERT INTO ERROR:"));
}

bool ExecutionDocumentTables::confirmSignRequestDocuments(int id, const QList<int> &confirmed)
{
    // A reply that names no documents confirms nothing and takes nothing away.
    if (confirmed.isEmpty())
        return true;
    // Stays unset when the request has no documents row, which is different from a row that holds
    // an empty list.
    boost::optional<QList<int>> stored;
    bool read = select(QStringLiteral("SELECT documentFileIds FROM signrequestdocuments WHERE requestId=:requestId"),
                       binds({{"requestId", id}}), QStringLiteral("Reading signrequestdocuments from local DB"),
                       [&](const QSqlQuery &query) { stored = documentIdsFromText(textOf(query, "documentFileIds")); });
    if (!read)
        return false;
    QList<int> kept = confirmed;
    if (stored) {
        // What the device sent and the server names both: a document only one of them names is not vouched for.
        kept.clear();
        // Walks the stored list, so kept follows the stored order whatever the order of the reply.
        // With 4, 5, 6 stored and 6, 4, 9 confirmed, kept becomes 4, 6 and is written. With 4, 5
        // stored and 5, 4 confirmed it equals the stored list, and the method ends without a
        // write.
        for (int documentId : qAsConst(*stored)) {
            if (confirmed.contains(documentId))
                kept << documentId;
        }
        if (kept == *stored)
            return true;
    }
    // Looks for the request itself, so that a reply for one that is not stored does not leave a
    // documents row without its request.
    bool requestStored = false;
    read = select(QStringLiteral("SELECT id FROM signrequests WHERE id=:id"), binds({{"id", id}}), QString(),
                  [&](const QSqlQuery &) { requestStored = true; });
    if (!read)
        return false;
    if (!requestStored)
        return true;
    SqlTransaction transaction;
    return writeSignRequestDocuments(id, kept) && transaction.commit();
}

bool ExecutionDocumentTables::deleteSignRequestsOfChain(int executionId, int chainId, int answeredPosition)
{
    return run(QStringLiteral("DELETE FROM signrequests WHERE executionId=:executionId AND chainId=:chainId AND "
                              "answeredPosition=:answeredPosition"),
               binds({{"executionId", executionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}}),
               QStringLiteral("Deleting signrequests of chain %1 at %2").arg(chainId).arg(answeredPosition),
               QStringLiteral("DELETE ERROR:"));
}

bool ExecutionDocumentTables::updateSignRequestStatus(int id, const QString &status)
{
    return change(QStringLiteral("UPDATE signrequests SET status=:status WHERE id=:id;"), binds({{"status", status}, {"id", id}}),
        QStringLiteral("Update signrequests"), QStringLiteral("UPDATE:"));
}

QList<SignRequestDbItem> ExecutionDocumentTables::getSignRequestsByComponent(int executionId, int componentId, int chainId,
                                                                             int answeredPosition, int questionId) const
{
    QVariantMap key = questionKeyBinds(executionId, chainId, answeredPosition, questionId);
    key.insert(QStringLiteral("componentId"), componentId);
    // The left join keeps requests that have no documents row; their documentFileIds is then NULL.
    // The query is written out instead of using componentRequests.where because of the join, but
    // the reader's warning and row mapper are the same. Columns are qualified with r, and the five
    // names in key must match the placeholders.
    return selectList<SignRequestDbItem>(
        QStringLiteral("SELECT r.*, d.documentFileIds AS documentFileIds FROM signrequests r LEFT JOIN "
                       "signrequestdocuments d ON d.requestId = r.id WHERE r.executionId=:executionId AND "
                       "r.componentId=:componentId AND r.chainId=:chainId AND r.answeredPosition=:answeredPosition AND "
                       "r.questionId=:questionId ORDER BY r.id DESC"),
        key, componentRequests.warning, componentSignRequestFromRow);
}

QList<SignRequestDbItem> ExecutionDocumentTables::getSignRequestsByJournal(int journalId, const QString &appealId) const
{
    // Rows with a NULL appealId are compared as empty text, so they can be found by an empty
    // appeal id. The sort order travels at the end of the condition text, so a further condition
    // has to go before it.
    return journalRequests.where(QStringLiteral("journalId=:journalId AND coalesce(appealId, '')=:appealId ORDER BY id DESC"),
                                 binds({{"journalId", journalId}, {"appealId", appealId}}));
}
