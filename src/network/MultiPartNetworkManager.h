#pragma once

#include "network/InterceptingNetworkManager.h"

class QHttpMultiPart;

/**
 * Sends file uploads as multipart form-data bodies, with a time-out chosen by the caller: how long nothing
 * may move before the upload is aborted. A redirect is never followed: it fails the upload.
 */
class MultiPartNetworkManager : public InterceptingNetworkManager
{
    Q_OBJECT

public:
    /** How long every upload of the program waits while nothing moves, either way. */
    static constexpr int uploadTimeoutMs = 600000;

    explicit MultiPartNetworkManager(QObject *parent = nullptr);

    QNetworkRequest createRequest(const QString &baseUrl, const QString &path, const QVariantMap &query,
                                  const QVariantMap &headers) const;

    /**
     * Posts or puts the body, which the manager takes over; any other type sends nothing, deletes
     * the body and reports an error.
     */
    void send(const QString &baseUrl, const QString &path, const JsonSuccessCallback &success,
              const ErrorCallback &error, Type type, QHttpMultiPart *body, const QVariantMap &query,
              const QVariantMap &headers, int timeoutMs, ReplyUse use = ReplyUse::Read,
              Session session = Session::Bound);

    /**
     * Whether a success reply must carry a JSON object. The log server's reply is only logged and its
     * form is not known, so its transport takes any success body as before.
     */
    void setRequiresJsonReply(bool required) { m_requiresJsonReply = required; }

    /** How long the program's uploads wait while nothing moves; uploadTimeoutMs unless set (tests wait less). */
    int replyTimeoutMs() const { return m_replyTimeoutMs; }
    void setReplyTimeoutMs(int milliseconds) { m_replyTimeoutMs = milliseconds; }

private:
    bool m_requiresJsonReply = true;
    int m_replyTimeoutMs = uploadTimeoutMs;
};
