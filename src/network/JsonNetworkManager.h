#pragma once

#include "network/InterceptingNetworkManager.h"

#include <QElapsedTimer>
#include <QUrl>

/**
 * Sends the JSON requests of the program, follows a sign-in redirect and turns every failure into
 * one user-facing text. Each request ends in exactly one call of one of its two callbacks.
 */
class JsonNetworkManager : public InterceptingNetworkManager
{
    Q_OBJECT

public:
    static constexpr int timeoutMs = 60000;

    explicit JsonNetworkManager(QObject *parent = nullptr);

    /**
     * How long nothing may move on a request, its body going out or its answer coming in, before it is
     * aborted; timeoutMs unless a test shortens it.
     */
    int replyTimeoutMs() const { return m_replyTimeoutMs; }
    void setReplyTimeoutMs(int milliseconds) { m_replyTimeoutMs = milliseconds; }

    bool isSierAuthorized() const { return m_isSierAuthorized; }
    void setSierAuthorized(bool authorized) { m_isSierAuthorized = authorized; }

    QNetworkRequest createRequest(const QString &baseUrl, const QString &path, const QVariantMap &query,
                                  const QVariantMap &headers) const;

    /** Whether a POST or PUT body is written to the log, its secrets masked. */
    enum class BodyLog
    {
        Masked,
        /**
         * Bodies that describe a person (sign-in, identity look-up) and their replies: the log says only
         * that a body went out and one came back.
         */
        Never,
    };

    /** Which redirect a request follows. */
    enum class Redirects
    {
        /**
         * A GET follows one that stays on its host and port, asked with the headers of the first request,
         * and the page it reaches is the answer; a redirect to another host, a second redirect, and any
         * redirect of a request that writes (POST, PUT, PATCH, DELETE), fails the request: nothing was done.
         */
        WithinHost,
        /**
         * The external sign-in's callback: its redirect leads to the page that carries the sign-in values,
         * which is followed as it comes.
         */
        SignInPage,
    };

    void send(const QString &baseUrl, const QString &path, const JsonSuccessCallback &success,
              const ErrorCallback &error, Type type, const QVariantMap &body = {}, const QVariantMap &query = {},
              const QVariantMap &headers = {}, ReplyUse use = ReplyUse::Read,
              BodyLog bodyLog = BodyLog::Masked, Session session = Session::Bound,
              Redirects redirects = Redirects::WithinHost);

    /** A GET whose success hands over the reply's bytes; bound to the session it is asked under. */
    void getRaw(const QString &baseUrl, const QString &path, const RawSuccessCallback &success,
                const ErrorCallback &error, const QVariantMap &query = {}, const QVariantMap &headers = {});

private:
    QNetworkRequest createRequest(const QUrl &url, const QVariantMap &headers) const;
    QNetworkReply *sendCustom(const QNetworkRequest &request, const QByteArray &verb, const QVariantMap &body);
    void handleReply(QNetworkReply *reply, const QElapsedTimer &elapsed, const JsonSuccessCallback &success,
                     const ErrorCallback &error, ReplyUse use, BodyLog bodyLog, Redirects redirects,
                     bool redirectedBefore = false);
    /** Asks for the page a redirect leads to, bound and limited as the redirected request was. */
    QNetworkReply *followTo(const QNetworkRequest &request, const QNetworkReply *redirect);
    /**
     * The page a sign-in redirect led to: its sign-in values when it carries them all, else the first
     * reply's object decides.
     */
    void handleSignInPage(QNetworkReply *page, const QJsonObject &object, const JsonSuccessCallback &success,
                          const ErrorCallback &error);

    bool m_isSierAuthorized = false;
    int m_replyTimeoutMs = timeoutMs;
};
