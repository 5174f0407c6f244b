/*
 * Sends the calls for signing documents, finding a person's ESIA id and fetching a document file,
 * and turns each reply into a typed value for the caller. Both the signing and the look-up run in
 * steps: one call starts the work on the server, and another asks for its state by an id. Nothing
 * is remembered between the calls, so the caller keeps the id and decides when to ask again.
 */
#include "SigningEndpoints.h"

#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignDocumentsRequest.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "model/reply/signing/ServerEsiaOidFindStatusResponse.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"
#include "network/JsonNetworkManager.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;

} // namespace

// The sender is held by reference and must outlive this object.
SigningEndpoints::SigningEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

void SigningEndpoints::sendSignDocumentsRequest(const ServerSignDocumentsRequest &request,
                                                const Success<ServerSignDocumentsResponse> &success,
                                                const ErrorCallback &error,
                                                InterceptingNetworkManager::Session session)
{
    // The session is left to the caller, unlike in the other calls here. The empty query and
    // ReplyUse::Read are the usual defaults, written out only to reach that last argument.
    m_sender.sendJson(QStringLiteral("/api/v1/actor/sign_requests"), Type::POST, RestReplies::readingRecord(success),
                      error, request.toVariantMap(), {}, ReplyUse::Read, session);
}

void SigningEndpoints::getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success,
                                           const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/sign_requests/%1"), {signRequestId}), Type::GET,
                      RestReplies::readingRecord(success), error);
}

void SigningEndpoints::getSignRequestSigners(const QString &ogrn,
                                             const Success<QList<ServerSignSignersResponse>> &success,
                                             const ErrorCallback &error)
{
    // The reply is a top-level array, so the list rule applies. The error callback is passed twice
    // for that reason: the reader uses it for a reply of the wrong shape, and the sender takes it
    // for the request itself.
    m_sender.sendJson(QStringLiteral("/api/v1/actor/sign_requests/signers"), Type::GET,
                      RestReplies::readingList(success, error), error, {}, {{QStringLiteral("ogrn"), ogrn}});
}

// Goes to the JSON manager directly, because sendJson fixes the log mode to Masked. The base
// address and the interceptor headers, which sendJson would add, are therefore passed by hand and
// must stay in the call.
void SigningEndpoints::findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success,
                                              const ErrorCallback &error)
{
    // The body holds a person's name and identity document: it never reaches the log.
    m_sender.jsonManager()->send(
        m_sender.baseUrl(), QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes"),
        [success](const QJsonObject &reply, const RawHeaderPairs &) {
            // toInt() gives 0 when "id" is missing or is not a whole number: 17 arrives as 17, the
            // string "17" as 0. Such a reply still ends in success, not in error.
            if (success)
                success(reply.value(QLatin1String("id")).toInt());
        },
        error, Type::POST, request.toVariantMap(), {}, m_sender.jsonManager()->interceptorHeaders(), ReplyUse::Read,
        JsonNetworkManager::BodyLog::Never);
}

void SigningEndpoints::getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error)
{
    // Asks once and does not repeat itself. `envelopeId` is the number that findEsiaOidByActorInfo
    // handed to its success callback.
    m_sender.sendJson(
        fillPath(QStringLiteral("/api/v1/actor/smev_converts/envelopes/%1"), {envelopeId}), Type::GET,
        [success](const QJsonObject &reply, const RawHeaderPairs &) {
            // Only the oid leaves this method; the rest of the parsed response is dropped, so a
            // caller that needs more of it needs another callback type.
            if (success)
                success(ServerEsiaOidFindStatusResponse::fromJson(reply).oid);
        },
        error);
}

void SigningEndpoints::getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success,
                                       const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/document_files/%1"), {documentFileId}), Type::GET,
                      RestReplies::readingRecord(success), error);
}
