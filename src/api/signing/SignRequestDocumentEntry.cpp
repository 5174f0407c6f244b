/*
 * Builds one signer's part of a sign request.
 */
#include "SignRequestDocumentEntry.h"

QVariantMap SignRequestDocumentEntry::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("sign_type"), signType);
    if (!esiaOid.isEmpty() && esiaOid != QLatin1String("0"))
        map.insert(QStringLiteral("esia_oid"), esiaOid);
    // Sent even when empty, unlike the account id.
    map.insert(QStringLiteral("snils"), snils);
    return map;
}
