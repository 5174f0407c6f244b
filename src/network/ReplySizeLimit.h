#pragma once

#include <QObject>

class QNetworkReply;

/**
 * Aborts a reply whose body passes a size limit, as soon as its announced length or the bytes received
 * show it; lives as a child of the reply and goes away with it.
 */
class ReplySizeLimit : public QObject
{
    Q_OBJECT

public:
    // Far over any real JSON answer (the largest, an execution with its check lists, is a few megabytes):
    // a body past it is a fault of the server or the network and would only exhaust the phone's memory.
    static constexpr qint64 maxJsonReplyBytes = 32 * 1024 * 1024;

    /** Arms the limit on a reply; a null reply gets none. */
    static void set(QNetworkReply *reply, qint64 maxBytes = maxJsonReplyBytes);
    /** Whether the reply passed its limit; it is then aborted, or no longer read. */
    static bool exceeded(const QNetworkReply *reply);

private:
    ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes);
    void check(qint64 bytes);

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    bool m_exceeded = false;
};
