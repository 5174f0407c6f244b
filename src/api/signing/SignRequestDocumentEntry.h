#pragma once

#include <QString>
#include <QVariantMap>

/** One signer of a sign request. */
struct SignRequestDocumentEntry
{
    QString esiaOid; // decimal text; "" or "0" when the signer has no account
    QString signType;
    QString snils;

    SignRequestDocumentEntry() = default;
    SignRequestDocumentEntry(const QString &esiaOid, const QString &signType, const QString &snils)
        : esiaOid(esiaOid), signType(signType), snils(snils)
    {
    }

    /** "esia_oid" only for a real account: the server rejects "" and "0". */
    QVariantMap toVariantMap() const;
};
