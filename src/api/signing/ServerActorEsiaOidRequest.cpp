/*
 * Builds the lookup body in two passes: the required fields fill an inner map, a filter then adds
 * the optional ones, and the result is wrapped under a single key.
 */
#include "ServerActorEsiaOidRequest.h"

QVariantMap ServerActorEsiaOidRequest::toVariantMap() const
{
    QVariantMap envelope{{QStringLiteral("execution_id"), executionId},
                         {QStringLiteral("last_name"), lastName},
                         {QStringLiteral("first_name"), firstName},
                         {QStringLiteral("middle_name"), middleName},
                         {QStringLiteral("doc_series"), docSeries},
                         {QStringLiteral("doc_number"), docNumber},
                         {QStringLiteral("doc_issue_date"), docIssueDate}};
    // An empty text leaves its key out altogether; a text of spaces is not empty and is still
    // sent.
    const auto insertGiven = [&envelope](const char *key, const QString &text) {
        if (!text.isEmpty())
            envelope.insert(QLatin1String(key), text);
    };
    insertGiven("email", email);
    insertGiven("mobile", mobile);
    insertGiven("snils", snils);
    insertGiven("inn", inn);
    return {{QStringLiteral("envelope"), envelope}};
}
