/*
 * Builds the base address for a request and passes it, with the current interceptor headers, to
 * one of two network managers: JSON bodies to one, multipart bodies to the other. Addresses are
 * put together from the stored host, port and scheme on every call, so a changed host applies from
 * the next request on. Callbacks go through untouched; reading the reply is the endpoints' work.
 */
#include "RestSender.h"

#include "common/utils/UrlUtils.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

} // namespace

RestSender::RestSender(JsonNetworkManager *jsonManager, MultiPartNetworkManager *multiPartManager,
                       const QString &serverHost, const QString &injunctionsHost, int port, bool isHttps)
    : m_jsonManager(jsonManager)
    , m_multiPartManager(multiPartManager)
    , m_serverHost(serverHost)
    , m_injunctionsHost(injunctionsHost)
    , m_port(port)
    , m_isHttps(isHttps)
{
}

QString RestSender::baseUrl() const
{
    return buildServerUrl(m_serverHost, m_port, m_isHttps);
}

QString RestSender::injunctionsBaseUrl() const
{
    // The port and the scheme are shared with the platform server; only the host differs.
    return buildServerUrl(m_injunctionsHost, m_port, m_isHttps);
}

QString RestSender::baseUrlWithoutPort() const
{
    return buildHostUrl(m_serverHost, m_isHttps);
}

void RestSender::setServerHost(const QString &host)
{
    m_serverHost = host;
}

void RestSender::setInjunctionsHost(const QString &host)
{
    m_injunctionsHost = host;
}

void RestSender::sendJson(const QString &path, Type type, const JsonSuccessCallback &success,
                          const ErrorCallback &error, const QVariantMap &body, const QVariantMap &query, ReplyUse use,
                          Session session)
{
    // The headers are asked for at each send, not kept, so a change in what the interceptors
    // supply reaches the next request. BodyLog::Masked is fixed here: a body that needs another
    // log mode has to go through the JSON manager directly.
    m_jsonManager->send(baseUrl(), path, success, error, type, body, query, m_jsonManager->interceptorHeaders(), use,
                        JsonNetworkManager::BodyLog::Masked, session);
}

void RestSender::sendUpload(const QString &path, Type type, QHttpMultiPart *body, const JsonSuccessCallback &success,
                            const ErrorCallback &error, const QVariantMap &query, const QVariantMap &headers,
                            ReplyUse use, Session session)
{
    sendUploadTo(baseUrl(), path, type, body, success, error, query, headers, use, session);
}

void RestSender::sendUploadTo(const QString &base, const QString &path, Type type, QHttpMultiPart *body,
                              const JsonSuccessCallback &success, const ErrorCallback &error, const QVariantMap &query,
                              const QVariantMap &headers, ReplyUse use, Session session)
{
    // The interceptors' headers go in first and the caller's after them, because insert() replaces
    // the value of an equal key: the caller wins. Keys are compared by case, so names that differ
    // only in case both stay in the map.
    QVariantMap allHeaders = m_multiPartManager->interceptorHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        allHeaders.insert(it.key(), it.value());
    m_multiPartManager->send(base, path, success, error, type, body, query, allHeaders,
                             m_multiPartManager->replyTimeoutMs(), use, session);
}

void RestSender::sendInjunctionsJson(const QString &path, Type type, const JsonSuccessCallback &success,
                                     const ErrorCallback &error, const QVariantMap &body, ReplyUse use)
{
    // Takes no session argument, so the manager's own default for it applies here.
    m_jsonManager->send(injunctionsBaseUrl(), path, success, error, type, body, {}, m_jsonManager->interceptorHeaders(),
                        use);
}
