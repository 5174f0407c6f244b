/*
 * Flattens a sign request into a variant map, leaving each signer to build its own part.
 */
#include "ServerSignDocumentsRequest.h"

#include <QVariantList>

QVariantMap ServerSignDocumentsRequest::toVariantMap() const
{
    // Signers keep their order, and an empty list is sent as an empty list, not left out.
    QVariantList signerMaps;
    signerMaps.reserve(signers.size());
    for (const SignRequestDocumentEntry &signer : signers)
        signerMaps.append(signer.toVariantMap());

    QVariantList fileIds;
    fileIds.reserve(documentFileIds.size());
    for (int id : documentFileIds)
        fileIds.append(id);

    return {{QStringLiteral("execution_id"), executionId},
            {QStringLiteral("question_component_id"), questionComponentId},
            {QStringLiteral("document_file_ids"), fileIds},
            {QStringLiteral("description"), description},
            {QStringLiteral("signers"), signerMaps}};
}
