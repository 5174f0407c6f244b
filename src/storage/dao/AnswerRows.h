#pragma once

#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredGeoPointData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/answers/AnsweredTrackPointData.h"
#include "model/content/answers/QuickInputItem.h"
#include "model/content/attachments/FileAttachmentData.h"
#include "model/tasks/documents/DocumentSignerDbItem.h"
#include "model/tasks/documents/SignRequestDbItem.h"

#include <QSqlQuery>
#include <QVariantMap>

// The named binds of an answer table's row made from its record, and the record read back from a row.

namespace AnswerRows {

/** The geoValue, timeline, accuracy, speed and status columns that answer rows share. */
void insertAnswerGeo(QVariantMap &row, const AnswerGeoData &geo);
AnswerGeoData answerGeoOf(const QSqlQuery &query);

QVariantMap answeredChainRow(const AnsweredChainData &chain);
AnsweredChainData answeredChainFromRow(const QSqlQuery &query);

QVariantMap answeredQuestionRow(const AnsweredQuestionData &question);
AnsweredQuestionData answeredQuestionFromRow(const QSqlQuery &query);

/** All 38 columns, by the names of the shared answered-component statement. */
QVariantMap answeredComponentRow(const AnsweredComponentData &component);
AnsweredComponentData answeredComponentFromRow(const QSqlQuery &query);

/** Without the id, which the table numbers. */
QVariantMap trackPointRow(const AnsweredTrackPointData &point);
/** The server execution id is not read back. */
AnsweredTrackPointData trackPointFromRow(const QSqlQuery &query);

QVariantMap geoPointRow(const AnsweredGeoPointData &point, const QString &sExecutionId);
AnsweredGeoPointData geoPointFromRow(const QSqlQuery &query);

QVariantMap fileAttachmentRow(const FileAttachmentData &attachment);
FileAttachmentData fileAttachmentFromRow(const QSqlQuery &query);

/** The server execution id of an executionless signer is NULL, an empty one of an execution "-". */
QString signerServerId(const DocumentSignerDbItem &signer);
QVariantMap signerRow(const DocumentSignerDbItem &signer);
DocumentSignerDbItem signerFromRow(const QSqlQuery &query);

QVariantMap signRequestRow(const SignRequestDbItem &request);
/** The documents of a sign request as stored: a compact JSON array of their server ids. */
QString documentIdsText(const QList<int> &ids);
QList<int> documentIdsFromText(const QString &text);
/** Reads the documents the request stands for from a "documentFileIds" column when the row has one. */
SignRequestDbItem componentSignRequestFromRow(const QSqlQuery &query);
SignRequestDbItem journalSignRequestFromRow(const QSqlQuery &query);

QuickInputItem quickInputFromRow(const QSqlQuery &query);

} // namespace AnswerRows
