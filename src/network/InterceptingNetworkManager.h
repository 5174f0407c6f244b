#pragma once

#include "network/BaseNetworkManager.h"
#include "network/NetworkCallbacks.h"

#include <QNetworkRequest>
#include <QVariantMap>
#include <QVector>

class IRequestInterceptor;
class QSslConfiguration;

/** What the JSON and multipart transports share: interceptors, TLS settings and the reply outcome. */
class InterceptingNetworkManager : public BaseNetworkManager
{
    Q_OBJECT

public:
    enum Type
    {
        POST = 0,
        GET = 1,
        PATCH = 2,
        PUT = 3,
        DELETE = 4,
    };
    Q_ENUM(Type)

    /**
     * Whether the caller reads the reply's body. A call that does not read it succeeds on any 2xx,
     * whatever its body: the server has done what was asked.
     */
    enum class ReplyUse
    {
        Read,
        Ignored,
    };

    explicit InterceptingNetworkManager(QObject *parent = nullptr);

    /** Interceptors are applied in the order they were added; they are not owned. */
    void addInterceptor(IRequestInterceptor *interceptor);
    /** Not owned; null means the platform's default TLS settings. */
    void setSslConfiguration(QSslConfiguration *configuration);

    /** What the interceptors put on a blank request, by header name; a later one wins. */
    QVariantMap interceptorHeaders() const;

signals:
    /** The server refused the authentication (HTTP 401). */
    void authorizationFailed();
    void sendBackupAndReturnInMenu();

protected:
    static QString typeName(Type type);
    /**
     * Base URL + path with the query items in key order. Every item is percent-encoded whole, so
     * "+" and "&" in a value arrive as they are.
     */
    static QUrl makeUrl(const QString &baseUrl, const QString &path, const QVariantMap &query);
    /** A request with the interceptors, then the content type (when given), then the header map. */
    QNetworkRequest prepareRequest(const QUrl &url, const QByteArray &contentType, const QVariantMap &headers) const;

    /**
     * Calls exactly one callback for a finished reply, closes it and deletes it later. A reply with a
     * fault (replyFault) fails with that fault's text.
     */
    void deliver(QNetworkReply *reply, QJsonObject object, bool readable, const JsonSuccessCallback &success,
                 const ErrorCallback &error, bool signalAuthorization);
    /** Emits authorizationFailed for a 401 to a request made with the access token stored now. */
    void reportRefusedToken(const QNetworkReply *reply);
    /** The error of a type that sends nothing, reported later as every other outcome is. */
    void failUnsupportedType(const ErrorCallback &error);

private:
    QVector<IRequestInterceptor *> m_interceptors;
    QSslConfiguration *m_sslConfiguration = nullptr;
};
