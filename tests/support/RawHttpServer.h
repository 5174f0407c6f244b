#pragma once

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <thread>

/**
 * An HTTP server on 127.0.0.1 without any library between it and the socket: every connection gets
 * the current reply, written from a thread of its own as fast as the socket takes it (blocking writes,
 * no pacing), so that a client that reads slower than the network delivers is seen as it is.
 * The request is read up to the end of its head; a body it may carry is ignored.
 */
class RawHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        /** The body is written this many times over, from one buffer. */
        qint64 repeat = 1;
        /** Without a Content-Length, in chunks of the body's size. */
        bool chunked = false;
        /** The head goes out at once, the body only after releaseBody(). */
        bool holdBody = false;
    };

    RawHttpServer();
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer &) = delete;
    RawHttpServer &operator=(const RawHttpServer &) = delete;

    bool isListening() const { return m_listener >= 0; }
    int port() const { return m_port; }
    /** The reply of every connection accepted from now on. */
    void setReply(const Reply &reply);
    /** Lets the body of a reply that holds it go, now and for the connections to come. */
    void releaseBody();
    /** Connections served so far. */
    int connections() const { return m_connections.load(); }

private:
    void serve();
    void answer(int socket);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    mutable QMutex m_mutex;
    QWaitCondition m_bodyReleased;
    bool m_released = false;
    Reply m_reply;
    std::thread m_thread;
};
