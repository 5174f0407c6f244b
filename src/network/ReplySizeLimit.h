#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

/**
 * Reads a reply's body as it arrives, up to a size limit, and aborts the reply as soon as its announced
 * length or the bytes received pass the limit; lives as a child of the reply and goes away with it.
 * The reply holds no more than a small read buffer of its own: past the limit nothing more is read, so
 * the network stops delivering until the abort ends the reply, however fast the server writes.
 */
class ReplySizeLimit : public QObject
{
    Q_OBJECT

public:
    // Far over any real JSON answer (the largest, an execution with its check lists, is a few megabytes):
    // a body past it is a fault of the server or the network and would only exhaust the phone's memory.
    static constexpr qint64 maxJsonReplyBytes = 32 * 1024 * 1024;
    /** What the reply itself may hold before it is read; the network waits while it is full. */
    static constexpr qint64 readBufferBytes = 256 * 1024;

    /** Arms the limit on a reply; a null reply gets none. */
    static void set(QNetworkReply *reply, qint64 maxBytes = maxJsonReplyBytes);
    /** Whether the reply passed its limit; it is then aborted, or no longer read. */
    static bool exceeded(const QNetworkReply *reply);
    /**
     * The body received so far, taken out of the limit and the reply; empty once the limit was passed.
     * On a reply without a limit, whatever the reply holds.
     */
    static QByteArray takeBody(QNetworkReply *reply);

private:
    ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes);
    void check(qint64 bytes);
    void readAvailable();

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    bool m_exceeded = false;
    QByteArray m_body;
};
