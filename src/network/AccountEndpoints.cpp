/*
 * Sends the requests for signing in, for the profile and password, and for the selfie of a held
 * sign-in, and turns their replies into typed records for the caller's callbacks. Requests made
 * before a session is stored go out as Session::Unbound; those that already have sign-in values
 * carry them as explicit headers. The external sign-in takes two calls in order:
 * launchSierAuthRequest clears the transport's flag and sets it on success, then
 * launchProfileSierSignInRequest clears it again on either outcome. Nothing is returned directly,
 * so results and failures reach the caller only through the callbacks.
 */
#include "AccountEndpoints.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/account/UpdateProfileRequest.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "common/constants/NetworkConstants.h"
#include "model/account/AgentDataHeader.h"
#include "network/JsonNetworkManager.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QDebug>
#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

/** The sign-in values as request headers, over whatever the interceptors put from the stored ones. */
QVariantMap signInHeaderMap(const AgentDataHeader &headers)
{
    // An empty value is left out instead of being inserted, so it cannot blank a header of the
    // same name. With accessToken "abc", client empty and uid "u1", the map holds two entries and
    // names no client at all.
    QVariantMap map;
    const QPair<QByteArray, QString> values[] = {{HeaderNames::accessToken, headers.accessToken},
                                                 {HeaderNames::client, headers.client},
                                                 {HeaderNames::uid, headers.uid}};
    for (const auto &value : values)
        if (!value.second.isEmpty())
            map.insert(QString::fromLatin1(value.first), value.second.toUtf8());
    return map;
}

} // namespace

// The sender is kept by reference, so it must outlive this object.
AccountEndpoints::AccountEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

// Reads two records out of one reply: the account from the JSON body and the sign-in values from
// the raw response headers. Both are handed over together, and the caller has to judge whether the
// header values are usable.
void AccountEndpoints::launchAuthRequest(const ServerCredentialsRequest &credentials,
                                         const Success<ServerAgentDataResponse, ServerAgentDataHeaderResponse> &success,
                                         const ErrorCallback &error)
{
    // The body holds the user's e-mail and password: it never reaches the log.
    m_sender.jsonManager()->send(
        m_sender.baseUrl(), QStringLiteral("/api/v1/auth/sign_in"),
        [success](const QJsonObject &reply, const RawHeaderPairs &headers) {
            if (success)
                success(ServerAgentDataResponse::fromJson(reply),
                        ServerAgentDataHeaderResponse::fromRawHeaders(headers));
        },
        error, Type::POST, credentials.toVariant(), {}, m_sender.jsonManager()->interceptorHeaders(), ReplyUse::Read,
        JsonNetworkManager::BodyLog::Never, Session::Unbound);
}

// The token is computed from the client key and the user info, and travels apart from the body
// built from jsons. Unlike the password sign-in, this request passes an empty header map instead
// of the interceptors' headers.
void AccountEndpoints::launchSierAuthRequest(const QString &clientKey, const SierAuthJsons &jsons,
                                             const QJsonObject &esiaUserInfo,
                                             const Success<ServerAgentDataHeaderResponse> &success,
                                             const ErrorCallback &error)
{
    const QString token = SierAuthJsons::tokenFor(clientKey, esiaUserInfo);
    // The token signs the user in: that it was made is all the log may say.
    qDebug() << "Sier sign-in token made.";
    // Cleared before sending, because the error callback below is passed on as it is and does not
    // touch the flag: a failed attempt therefore leaves it false.
    m_sender.jsonManager()->setSierAuthorized(false);
    // The callback captures the manager and not this object, so it needs only the manager to be
    // alive when the reply comes.
    JsonNetworkManager *manager = m_sender.jsonManager();
    // The body holds the identity provider's data on the user: it never reaches the log.
    m_sender.jsonManager()->send(
        m_sender.baseUrl(), QStringLiteral("/omniauth/sier/callback"),
        [manager, success](const QJsonObject &, const RawHeaderPairs &headers) {
            qInfo() << "Sier authorized.";
            // Set before the caller is told, so that a profile request started from inside success
            // already runs with the flag on.
            manager->setSierAuthorized(true);
            if (success)
                success(ServerAgentDataHeaderResponse::fromRawHeaders(headers));
        },
        error, Type::POST, jsons.toVariant(), {{QStringLiteral("token"), token}}, {}, ReplyUse::Read,
        JsonNetworkManager::BodyLog::Never, Session::Unbound, JsonNetworkManager::Redirects::SignInPage);
}

// The second step of the external sign-in, asked with the header values the first step returned.
void AccountEndpoints::launchProfileSierSignInRequest(const AgentDataHeader &headers,
                                                      const Success<ServerAgentDataResponse> &success,
                                                      const ErrorCallback &error)
{
    JsonNetworkManager *manager = m_sender.jsonManager();
    // The sign-in values are not stored before the profile has decided: the request carries them.
    m_sender.jsonManager()->send(
        m_sender.baseUrl(), QStringLiteral("/api/v1/actor/profile"),
        [manager, success](const QJsonObject &reply, const RawHeaderPairs &) {
            // On success the flag goes down before the callback runs, so whatever the callback
            // starts is handled as ordinary signed-in traffic.
            manager->setSierAuthorized(false);
            if (success)
                success(ServerAgentDataResponse::fromJson(reply));
        },
        // A failed profile must not leave the flag set: later 401s would sign nobody out.
        [manager, error](const NetworkFailure &message) {
            // Here the order is the reverse of the success path: the error callback still sees the
            // flag set, and it is cleared once the callback returns.
            if (error)
                error(message);
            manager->setSierAuthorized(false);
        },
        Type::GET, {}, {}, signInHeaderMap(headers), ReplyUse::Read, JsonNetworkManager::BodyLog::Masked,
        Session::Unbound);
}

// Asks the same path as the external sign-in's profile step, but names no headers or session of
// its own and reads a different record type.
void AccountEndpoints::launchProfileRequest(const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    m_sender.sendJson(QStringLiteral("/api/v1/actor/profile"), Type::GET, RestReplies::readingRecord(success), error);
}

void AccountEndpoints::updateProfile(const UpdateProfileRequest &request, QHttpMultiPart *body,
                                     const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    m_sender.sendUpload(QStringLiteral("/api/v1/actor/profile"), Type::PUT, body, RestReplies::readingRecord(success),
                        error, request.toVariant());
}

// Shares path and verb with updateProfile; only the content differs, with the passwords in a JSON
// body here and a multi-part body plus query there.
void AccountEndpoints::changePassword(const UpdatePasswordRequest &request,
                                      const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    m_sender.sendJson(QStringLiteral("/api/v1/actor/profile"), Type::PUT, RestReplies::readingRecord(success), error,
                      request.toVariant());
}

void AccountEndpoints::getProfileSchema(const Success<ProfileSchemaResponse> &success, const ErrorCallback &error)
{
    m_sender.sendJson(QStringLiteral("/api/v1/actor/profile/schema"), Type::GET, RestReplies::readingRecord(success),
                      error);
}

void AccountEndpoints::uploadSelfie(QHttpMultiPart *body, const AgentDataHeader &headers,
                                    const std::function<void()> &success, const ErrorCallback &error)
{
    // Part of a sign-in held for its selfie: no session is stored yet.
    m_sender.sendUpload(QStringLiteral("/api/v1/authorization_track"), Type::POST, body,
                        RestReplies::ignoringReply(success), error, {}, signInHeaderMap(headers), ReplyUse::Ignored,
                        Session::Unbound);
}
