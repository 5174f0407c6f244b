#pragma once

#include "network/BaseNetworkManager.h"
#include "network/NetworkCallbacks.h"

#include <QNetworkRequest>
#include <QVariantMap>
#include <QVector>

class IRequestInterceptor;
class QSslConfiguration;
class SignInSession;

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

    /** Whether a request belongs to the sign-in it is asked under. */
    enum class Session
    {
        /**
         * Its reply is for the account signed in when it was asked: once that sign-in has ended (a
         * sign-out, another sign-in) the request is aborted, and whatever comes reaches neither its
         * success callback nor storage; the error callback gets SignInSession::changedText once. What is
         * asked while the sign-out is under way (SignInSession::isEnding) is sent whole all the same.
         */
        Bound,
        /** The sign-in itself and what anyone may ask (the version check): it passes whatever the session. */
        Unbound,
    };

    explicit InterceptingNetworkManager(QObject *parent = nullptr);

    /** Interceptors are applied in the order they were added; they are not owned. */
    void addInterceptor(IRequestInterceptor *interceptor);
    /** Not owned; null means the platform's default TLS settings. */
    void setSslConfiguration(QSslConfiguration *configuration);

    /** Not owned; without one no request is bound to a session. */
    void setSession(const SignInSession *session);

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
    /** Stamps a bound request's reply with the session it is asked under; the end of that session aborts it. */
    void bindToSession(QNetworkReply *reply, Session session);
    /** Gives a reply that follows another (a redirect's target) the first one's stamp. */
    void bindAsBefore(QNetworkReply *reply, const QNetworkReply *before);
    /** The reply was asked under a session that has ended. */
    bool isForeign(const QNetworkReply *reply) const;
    /**
     * Ends a foreign reply: nothing of it is read, the error callback gets the account-changed text, and the
     * reply is closed and deleted later.
     */
    void dropForeign(QNetworkReply *reply, const ErrorCallback &error);

    /** Emits authorizationFailed for a 401 to a request made with the access token stored now. */
    void reportRefusedToken(const QNetworkReply *reply);
    /** The error of a type that sends nothing, reported later as every other outcome is. */
    void failUnsupportedType(const ErrorCallback &error);

private:
    QVector<IRequestInterceptor *> m_interceptors;
    QSslConfiguration *m_sslConfiguration = nullptr;
    const SignInSession *m_session = nullptr;
};
