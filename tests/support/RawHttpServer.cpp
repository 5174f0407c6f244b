/*
 * Serves one canned HTTP reply to loopback clients, one connection after another on a single
 * background thread. The constructor opens the listening socket and starts serve(), which accepts
 * a connection, lets answer() finish with it and closes it before accepting the next. Callers
 * change the reply and release held bodies from their own threads, so m_mutex guards both, while
 * the stop flag and connection count are atomic.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawHttpServer::RawHttpServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    // Started last, since serve() uses the listener from its first step; after a failed setup no
    // thread runs.
    m_thread = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer()
{
    {
        // The flag is set under the mutex so that answer() cannot test it, miss the wake-up and
        // then wait forever.
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_bodyReleased.wakeAll();
    }
    // The join comes before the close because serve() still polls the listener until it ends.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void RawHttpServer::setReply(const Reply &reply)
{
    QMutexLocker locker(&m_mutex);
    m_reply = reply;
    // A new reply takes back an earlier release, so releaseBody() has to follow setReply().
    m_released = false;
}

void RawHttpServer::releaseBody()
{
    QMutexLocker locker(&m_mutex);
    m_released = true;
    m_bodyReleased.wakeAll();
}

void RawHttpServer::serve()
{
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 50 ms limit lets the loop notice m_stopping when no client connects.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        answer(socket);
        ::close(socket);
        // Counted once answer() has returned, even if the client left early.
        ++m_connections;
    }
}

void RawHttpServer::answer(int socket)
{
    // The head of the request, up to its blank line.
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n") && !m_stopping) {
        pollfd readable{socket, POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0)
            continue;
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, int(got));
    }
    Reply reply;
    {
        QMutexLocker locker(&m_mutex);
        // A copy, so the lock is not held during blocking sends and a later setReply() leaves this
        // reply unchanged.
        reply = m_reply;
    }

    const auto sendAll = [&](const QByteArray &bytes) {
        qint64 sent = 0;
        while (sent < bytes.size()) {
            // send() may take part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer
            // into an error instead of a SIGPIPE that would end the process.
            const ssize_t written = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            // The client went away (it aborted): nothing more to write.
            if (written <= 0 || m_stopping)
                return false;
            sent += written;
        }
        return true;
    };

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n"
                      "Content-Type: application/json\r\nConnection: close\r\n";
    if (reply.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(reply.body.size() * reply.repeat) + "\r\n";
    head += "\r\n";
    if (!sendAll(head))
        return;
    if (reply.holdBody) {
        QMutexLocker locker(&m_mutex);
        while (!m_released && !m_stopping)
            m_bodyReleased.wait(&m_mutex);
        if (m_stopping)
            return;
    }
    // Large writes keep the socket full: the body is sent in blocks of at least a mebibyte.
    int perBlock = 1;
    // Doubles until a block reaches 1 MiB or covers the repeats: 1000 bytes repeated 5000 times
    // gives 2048 per block, sent as 2048, 2048 and 904.
    while (reply.body.size() > 0 && qint64(perBlock) * reply.body.size() < 1024 * 1024 && perBlock < reply.repeat)
        perBlock *= 2;
    const QByteArray block = reply.body.repeated(perBlock);
    qint64 left = reply.repeat;
    while (left > 0) {
        const int count = int(qMin<qint64>(left, perBlock));
        const QByteArray piece = count == perBlock ? block : reply.body.repeated(count);
        // A chunk carries a whole block, its size in hex: 2048000 bytes are announced as 1f4000.
        const QByteArray framed = reply.chunked
                                      ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n"
                                      : piece;
        if (!sendAll(framed))
            return;
        left -= count;
    }
    if (reply.chunked)
        sendAll("0\r\n\r\n");
}
