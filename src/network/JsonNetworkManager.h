#pragma once

#include "network/InterceptingNetworkManager.h"

#include <QElapsedTimer>
#include <QSet>
#include <QUrl>

#include <memory>

/**
 * Sends the JSON requests of the program, follows a sign-in redirect and turns every failure into
 * one user-facing text. Each request ends in exactly one call of one of its two callbacks.
 */
class JsonNetworkManager : public InterceptingNetworkManager
{
    Q_OBJECT

public:
    static constexpr int timeoutMs = 60000;
    /** A paged GET reads at most this many pages. */
    static constexpr int maxMulishPages = 1000;

    explicit JsonNetworkManager(QObject *parent = nullptr);

    /** How long a request may run before it is aborted; timeoutMs unless a test shortens it. */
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
        /** Sign-in bodies and their replies: the log says only that a body went out and one came back. */
        Never,
    };

    void send(const QString &baseUrl, const QString &path, const JsonSuccessCallback &success,
              const ErrorCallback &error, Type type, const QVariantMap &body = {}, const QVariantMap &query = {},
              const QVariantMap &headers = {}, ReplyUse use = ReplyUse::Read,
              BodyLog bodyLog = BodyLog::Masked);

    /** A GET whose success hands over the reply's bytes. */
    void getRaw(const QString &baseUrl, const QString &path, const RawSuccessCallback &success,
                const ErrorCallback &error, const QVariantMap &query = {}, const QVariantMap &headers = {});

    /**
     * A paged GET that follows the replies' "next" links until one has none. A link to a page already
     * read, or a page past maxMulishPages, ends it with an error.
     */
    void sendMulishRequest(const QString &baseUrl, const QString &path, const JsonSuccessCallback &success,
                           const ErrorCallback &error, const std::function<void()> &finished);

private:
    QNetworkRequest createRequest(const QUrl &url, const QVariantMap &headers) const;
    QNetworkReply *sendCustom(const QNetworkRequest &request, const QByteArray &verb, const QVariantMap &body);
    void handleReply(QNetworkReply *reply, const QElapsedTimer &elapsed, const JsonSuccessCallback &success,
                     const ErrorCallback &error, ReplyUse use, BodyLog bodyLog);
    void handleRedirectPage(QNetworkReply *page, const QJsonObject &object, const JsonSuccessCallback &success,
                            const ErrorCallback &error);
    void sendMulish(const QString &baseUrl, const QUrl &url, const std::shared_ptr<QSet<QUrl>> &visited,
                    const JsonSuccessCallback &success, const ErrorCallback &error,
                    const std::function<void()> &finished);

    bool m_isSierAuthorized = false;
    int m_replyTimeoutMs = timeoutMs;
};
