/*
 * Declares the sender that endpoint classes share by reference, so that one change of host reaches
 * all of those that hold the same object. It keeps the two network managers, two hosts, and one
 * port and scheme used for both hosts. Endpoints normally give a path, callbacks and a body, and
 * the sender adds the base address and headers. For a request with its own headers or log mode,
 * they take the JSON manager and the base address from here.
 */
#pragma once

#include "network/InterceptingNetworkManager.h"
#include "network/NetworkCallbacks.h"

#include <QString>
#include <QVariantMap>

/* Forward declarations are enough because only pointers to these types appear here; a source file
   that calls into them includes their headers itself. */
class JsonNetworkManager;
class MultiPartNetworkManager;
class QHttpMultiPart;

/** The servers' addresses and the one way each endpoint sends: JSON or a multipart body, with the interceptors'
 * headers. */
class RestSender
{
public:
    /* The port and the scheme are settled here for the object's life, as only the hosts have
       setters. */
    RestSender(JsonNetworkManager *jsonManager, MultiPartNetworkManager *multiPartManager, const QString &serverHost,
               const QString &injunctionsHost, int port, bool isHttps);

    /* For requests that sendJson cannot express. The caller then has to pass the base address and
       the headers itself, since nothing is added on this way. */
    JsonNetworkManager *jsonManager() const { return m_jsonManager; }

    QString baseUrl() const;
    QString injunctionsBaseUrl() const;
    QString baseUrlWithoutPort() const;
    QString serverHost() const { return m_serverHost; }
    int port() const { return m_port; }
    bool isHttps() const { return m_isHttps; }

    void setServerHost(const QString &host);
    void setInjunctionsHost(const QString &host);

    /** One JSON request to the platform server with the interceptor headers as its header map. */
    void sendJson(const QString &path, InterceptingNetworkManager::Type type, const JsonSuccessCallback &success,
                  const ErrorCallback &error, const QVariantMap &body = {}, const QVariantMap &query = {},
                  InterceptingNetworkManager::ReplyUse use = InterceptingNetworkManager::ReplyUse::Read,
                  InterceptingNetworkManager::Session session = InterceptingNetworkManager::Session::Bound);
    /** One JSON request to the injunction server with the interceptor headers as its header map. */
    void sendInjunctionsJson(const QString &path, InterceptingNetworkManager::Type type,
                             const JsonSuccessCallback &success, const ErrorCallback &error,
                             const QVariantMap &body = {},
                             InterceptingNetworkManager::ReplyUse use = InterceptingNetworkManager::ReplyUse::Read);
    /* The upload with a free choice of base address. Entries of `headers` are added to the
       interceptors' ones and replace those with an equal key. */
    void sendUploadTo(const QString &base, const QString &path, InterceptingNetworkManager::Type type,
                      QHttpMultiPart *body, const JsonSuccessCallback &success, const ErrorCallback &error,
                      const QVariantMap &query = {}, const QVariantMap &headers = {},
                      InterceptingNetworkManager::ReplyUse use = InterceptingNetworkManager::ReplyUse::Read,
                      InterceptingNetworkManager::Session session = InterceptingNetworkManager::Session::Bound);
    /* The same upload with the platform server's address as its base. */
    void sendUpload(const QString &path, InterceptingNetworkManager::Type type, QHttpMultiPart *body,
                    const JsonSuccessCallback &success, const ErrorCallback &error, const QVariantMap &query = {},
                    const QVariantMap &headers = {},
                    InterceptingNetworkManager::ReplyUse use = InterceptingNetworkManager::ReplyUse::Read,
                    InterceptingNetworkManager::Session session = InterceptingNetworkManager::Session::Bound);

private:
    /* This class does not delete the managers and uses them without a null test, so both must be
       valid and outlive it. */
    JsonNetworkManager *m_jsonManager;
    MultiPartNetworkManager *m_multiPartManager;
    QString m_serverHost;
    QString m_injunctionsHost;
    /* The constructor sets both this and m_isHttps, so these initial values do not take effect. */
    int m_port = -1;
    bool m_isHttps = true;
};
