/*
 * Builds signers from full data, from the signed-in user or from a search reply, and decides when
 * two entries mean one person. The two shorter constructors delegate to the full one and fill the
 * gaps with fixed values. Full equality compares every field, while the same-person test looks
 * only at document and identity id.
 */
#include "DocumentSignerItem.h"

DocumentSignerItem::DocumentSignerItem(int docSeries, int docNumber, int esiaOid,
                                       const QString &fullName, const QString &signType,
                                       bool isCurrentUser, int searchStatus, const QString &snils,
                                       int searchRequestId, bool addedManually)
    : docSeries(docSeries)
    , docNumber(docNumber)
    , esiaOid(esiaOid)
    , fullName(fullName)
    , signType(signType)
    , isCurrentUser(isCurrentUser)
    , searchStatus(searchStatus)
    , snils(snils)
    , searchRequestId(searchRequestId)
    , addedManually(addedManually)
{
}

DocumentSignerItem::DocumentSignerItem(int esiaOid, const QString &fullName,
                                       const QString &signType, bool isCurrentUser,
                                       int searchStatus, const QString &snils, bool addedManually)
    : DocumentSignerItem(0, 0, esiaOid, fullName, signType, isCurrentUser, searchStatus, snils, -1,
                         addedManually)
{
}

// The reply's id serves both as document number and as search request id, which lets two results
// be told apart without a document. For id 7 and an empty text the entry has number 7, identity id
// 0, status 1 and request 7. A text that is not a number also gives identity id 0, but with status
// 0.
DocumentSignerItem::DocumentSignerItem(int id, const QString &fullName,
                                       const QString &esiaOidText)
    : DocumentSignerItem(0, id, esiaOidText.toInt(), fullName, QString(), false,
                         esiaOidText.isEmpty() ? 1 : 0, QString(), id, false)
{
}

bool DocumentSignerItem::isSameSigner(const DocumentSignerItem &other) const
{
    // A series and number of 0 mean "no document", like an identity id of 0: they never match.
    const bool hasDocument = docSeries != 0 || docNumber != 0;
    // Checking this side alone is enough, since equality then makes the other side non-zero too.
    // Matching is not transitive: one entry can share its document with a second and the second
    // its identity id with a third, while the first and third share nothing.
    if (hasDocument && docSeries == other.docSeries && docNumber == other.docNumber)
        return true;
    return esiaOid > 0 && esiaOid == other.esiaOid;
}

bool DocumentSignerItem::operator==(const DocumentSignerItem &other) const
{
    return docSeries == other.docSeries && docNumber == other.docNumber
        && esiaOid == other.esiaOid && fullName == other.fullName && signType == other.signType
        && isCurrentUser == other.isCurrentUser && searchStatus == other.searchStatus
        && snils == other.snils && searchRequestId == other.searchRequestId
        && addedManually == other.addedManually;
}

QString esiaSearchStatusText(int searchStatus)
{
    switch (searchStatus) {
    case 0:
        return QStringLiteral("Подтвержден");
    case 1:
        return QStringLiteral("По данному аккаунту еще нет информации в ЕСИА");
    case 2:
        return QStringLiteral("Идет проверка наличия в ЕСИА");
    case 3:
        return QStringLiteral("Подписант не найден в ЕСИА");
    default:
        return QString();
    }
}
