#pragma once

#include "api/signing/SignRequestDocumentEntry.h"

#include <QList>
#include <QString>
#include <QVariantMap>

/** The body that asks the platform to have document files of an execution signed. */
struct ServerSignDocumentsRequest
{
    QString executionId;
    int questionComponentId = -1;
    QList<SignRequestDocumentEntry> signers;
    QList<int> documentFileIds;
    QString description;

    ServerSignDocumentsRequest() = default;
    ServerSignDocumentsRequest(const QString &executionId, int questionComponentId,
                               const QList<SignRequestDocumentEntry> &signers, const QList<int> &documentFileIds,
                               const QString &description)
        : executionId(executionId)
        , questionComponentId(questionComponentId)
        , signers(signers)
        , documentFileIds(documentFileIds)
        , description(description)
    {
    }

    /** Every key always; the execution id stays a text. */
    QVariantMap toVariantMap() const;
};
