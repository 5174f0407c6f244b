/*
 * Turns calls about injunctions, violations and their documents into requests to the injunction
 * server. A method puts the id, if it has one, into the path, picks the verb and wraps the typed
 * success callback in a reader for the raw reply. JSON calls go through sendInjunctionsJson, while
 * the multipart upload names the server's base URL itself. The error callback is passed on
 * unchanged.
 */
#include "InjunctionEndpoints.h"

#include "api/documents/ServerAddDocumentRequest.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

/** A list in the envelope of the injunction server, under "results". */
template <typename Record>
JsonSuccessCallback readingResults(const RestApi::Success<QList<Record>> &success, const ErrorCallback &error)
{
    // Record is deduced from the callback, so callers never name it: a Success of
    // QList<ServerViolationData> makes the reader produce ServerViolationData records.
    return RestReplies::readingListUnder(QStringLiteral("results"), success, error);
}

} // namespace

// Only the reference is stored; the sender must outlive this object.
InjunctionEndpoints::InjunctionEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

void InjunctionEndpoints::getInjunctionsList(const Success<QList<ServerInjunctionData>> &success,
                                             const ErrorCallback &error)
{
    // The error callback goes in twice, once to the reader of the list and once to the sender.
    m_sender.sendInjunctionsJson(QStringLiteral("/api/v1/injunctions"), Type::GET, readingResults(success, error),
                                 error);
}

void InjunctionEndpoints::getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success,
                                        const ErrorCallback &error)
{
    // With the id "42" the path becomes /api/v1/injunctions/42/violations.
    m_sender.sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/injunctions/%1/violations"), {injunctionId}),
                                 Type::GET, readingResults(success, error), error);
}

void InjunctionEndpoints::setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success,
                                                const ErrorCallback &error)
{
    // Ignored makes any 2xx a success, even with an empty or unreadable body; ignoringReply fits
    // the callback without arguments to the one the sender expects. The empty braces stand where a
    // body would go.
    m_sender.sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/injunctions/%1/viewed"), {injunctionId}), Type::POST,
                                 RestReplies::ignoringReply(success), error, {}, ReplyUse::Ignored);
}

void InjunctionEndpoints::confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success,
                                              const ErrorCallback &error)
{
    // No body is sent: the violation id in the path is all the request says. The reply is read as
    // a violation record.
    m_sender.sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/violations/%1/corrections"), {violationId}),
                                 Type::POST, RestReplies::readingRecord(success), error);
}

void InjunctionEndpoints::addViolationAttachmentFile(const QString &violationId, QHttpMultiPart *body,
                                                     const Success<ServerViolationDocumentData> &success,
                                                     const ErrorCallback &error, Session session)
{
    // The session comes from the caller, unlike in the JSON calls here, which do not pass one. The
    // reply is read, because the caller gets the document's record from it.
    m_sender.sendUploadTo(m_sender.injunctionsBaseUrl(),
                          fillPath(QStringLiteral("/api/v1/violations/%1/documents"), {violationId}), Type::POST, body,
                          RestReplies::readingRecord(success), error, {}, {}, ReplyUse::Read, session);
}

void InjunctionEndpoints::updateViolationAttachmentFile(const QString &documentId,
                                                        const ServerAddDocumentRequest &request,
                                                        const Success<ServerViolationDocumentData> &success,
                                                        const ErrorCallback &error)
{
    // The path takes the document's own id, not that of its violation.
    m_sender.sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/documents/%1"), {documentId}), Type::PATCH,
                                 RestReplies::readingRecord(success), error, request.toVariantMap());
}

void InjunctionEndpoints::deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success,
                                                        const ErrorCallback &error)
{
    // Same path as the update; only the verb tells them apart.
    m_sender.sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/documents/%1"), {documentId}), Type::DELETE,
                                 RestReplies::ignoringReply(success), error, {}, ReplyUse::Ignored);
}
