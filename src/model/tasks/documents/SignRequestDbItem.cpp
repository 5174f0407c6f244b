/*
 * Converts stored sign requests and picks the one that speaks for the documents held now. The
 * choice takes two passes over the list: the first gathers what completed requests cover together,
 * the second looks for a single request when that is not enough. Both rely on the caller's
 * newest-first order.
 */
#include "SignRequestDbItem.h"

#include <QSet>

SignRequestItem toSignRequest(const SignRequestDbItem &request)
{
    if (request.journalId == -1) {
        const ComponentIdItem key(request.componentId, request.chainId, request.answeredPosition, request.questionId,
                                  request.executionId, QString());
        SignRequestItem item(key, request.id, request.status);
        if (request.documentFileIds)
            item.documentFileIds = *request.documentFileIds;
        return item;
    }
    return SignRequestItem(request.id, request.status, request.appealId, request.journalId);
}

SignRequestItem signRequestForDocuments(const QList<SignRequestDbItem> &newestFirst, const QList<int> &heldDocumentIds)
{
    if (heldDocumentIds.isEmpty())
        return SignRequestItem();
    const QSet<int> held(heldDocumentIds.cbegin(), heldDocumentIds.cend());
    // A document not on the server yet has no id that any request could have named.
    if (held.contains(0))
        return SignRequestItem();
    // Dereferences the optional, so callers must first check that the ids are set.
    const auto names = [](const SignRequestDbItem &request) {
        const QList<int> &ids = *request.documentFileIds;
        return QSet<int>(ids.cbegin(), ids.cend());
    };
    QSet<int> signedIds;
    const SignRequestDbItem *newestCompleted = nullptr;
    for (const SignRequestDbItem &request : newestFirst) {
        if (!request.documentFileIds
            || SignRequestItem::statusFromString(request.status) != SignRequestItem::Completed)
            continue;
        // Coverage is a union: completed requests naming {1, 2} and {3} together sign held {1, 3},
        // though neither does alone. The newest completed one is then returned.
        signedIds.unite(names(request));
        if (!newestCompleted)
            newestCompleted = &request;
    }
    if (newestCompleted && signedIds.contains(held))
        return toSignRequest(*newestCompleted);
    for (const SignRequestDbItem &request : newestFirst) {
        // Ends the search at once, so an older request that names every held document is not
        // reached once a newer one has unknown documents.
        if (!request.documentFileIds) {
            SignRequestItem unknown = toSignRequest(request);
            unknown.status = SignRequestItem::Other;
            unknown.documentsKnown = false;
            return unknown;
        }
        if (SignRequestItem::statusFromString(request.status) != SignRequestItem::Completed
            && names(request).contains(held))
            return toSignRequest(request);
    }
    return SignRequestItem();
}
