#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

/**
 * An HTTP server on 127.0.0.1 at a free port, running on its own thread. It answers from a table of
 * replies by method and path (404 for anything else) and records every request it receives.
 */
class TestHttpServer
{
public:
    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    struct Reply
    {
        int status = 200;
        HeaderList headers;
        QByteArray body;
        /** Time the server waits before it answers. */
        int delayMs = 0;
        /** Sent in chunks of 8 bytes, 20 ms apart, without a Content-Length. */
        bool chunked = false;
        /**
         * The body is sent this many times over, streamed, so that a huge reply costs the server no
         * memory; with chunked set it goes without a Content-Length, in large chunks and without pauses.
         */
        qint64 repeat = 1;
        /**
         * The connection is dropped once this many bytes of the body are out, although the Content-Length
         * announced the whole; -1 sends the whole body.
         */
        qint64 dropAfter = -1;
        /** The server holds the reply until releaseHeld is called (or it stops). */
        bool held = false;
        /**
         * The request's body is read slowly but steadily: readPaceBytes, then a pause of readPaceMs, and again,
         * until only its last readFastTail bytes are left, which are read at once. 0 reads it at full speed.
         * The tail is there so that the client is still writing while the server reads slowly: what the two
         * ends' socket buffers hold goes without a pause.
         */
        int readPaceBytes = 0;
        int readPaceMs = 0;
        qint64 readFastTail = 0;
        /**
         * The server stops reading the request's body once this many bytes are in, until releaseHeld is called
         * (or it stops); -1 reads it whole.
         */
        qint64 stopReadingAfter = -1;
        /**
         * The reply carries a Date header of the server's clock, as every server's does; a Date among headers is
         * sent instead. false sends none.
         */
        bool dated = true;
    };

    struct Part
    {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
    };

    struct Request
    {
        QString method;
        /** Decoded path, without the query. */
        QString path;
        /** The request target exactly as it came on the request line. */
        QByteArray target;
        /** Query items in arrival order, decoded as a form ("+" is a space). */
        QList<QPair<QString, QString>> queryItems;
        HeaderList headers;
        /** The body of a request that is not multipart. */
        QByteArray body;
        /** The parts of a multipart body, in arrival order. */
        QList<Part> parts;
        /** When the whole request had come, in seconds since the epoch: the server's own clock (see setClockOffset). */
        qint64 receivedAt = 0;
        /** The status the server chose to answer with (404 for a path it holds no reply for). */
        int repliedStatus = 0;

        /** The first value of a header, compared without case; null when absent. */
        QByteArray header(const QByteArray &name) const;
        int headerCount(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const { return headerCount(name) > 0; }
    };

    enum class Mode
    {
        Plain,
        /** HTTPS with a self-signed certificate for 127.0.0.1, made when the server starts. */
        Tls,
    };

    explicit TestHttpServer(Mode mode = Mode::Plain);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    bool isListening() const;
    int port() const;
    /** "http://127.0.0.1:<port>", or https in TLS mode. */
    QString baseUrl() const;
    QString url(const QString &path) const { return baseUrl() + path; }
    /** The server's certificate in TLS mode; null otherwise. */
    QSslCertificate certificate() const;

    void setReply(const QString &method, const QString &path, const Reply &reply);
    void setReply(const QString &method, const QString &path, int status, const QByteArray &body = {},
                  const HeaderList &headers = {});
    /** The reply of the next request with this method and path only; later ones get the standing reply. */
    void setNextReply(const QString &method, const QString &path, const Reply &reply);
    /** Forgets the replies set for next requests and not used yet: the standing replies answer from now on. */
    void clearNextReplies();
    /**
     * Runs on the server's thread for each request with this method and path, once its reply is chosen and before it
     * goes out (a held reply once released), with the request and the status it gets: what the server does with what
     * it accepts, before the client can ask anything after it.
     */
    void setOnReply(const QString &method, const QString &path,
                    const std::function<void(const Request &, int status)> &onReply);

    /**
     * The server's clock runs this many seconds ahead of the phone's (behind when negative): its replies' Date and
     * the time it records requests at.
     */
    void setClockOffset(qint64 seconds);
    /** The server's clock now, in seconds since the epoch. */
    qint64 now() const;

    /** Lets every reply held now go. */
    void releaseHeld();

    QList<Request> requests() const;
    /** The requests received with this method and path, in arrival order. */
    QList<Request> requests(const QString &method, const QString &path) const;
    int requestCount() const;
    /** The last request received; an empty record when there was none. */
    Request lastRequest() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
