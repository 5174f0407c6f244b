/*
 * Runs an HTTP or HTTPS server on a loopback port and answers from tables that the test may change
 * while it runs. A request reads its body at the pace its reply asks for, is recorded, picks a
 * one-time or standing reply, waits out any delay or hold, runs the callback and then fills the
 * response. Tables, records and the stop and release state are shared between the test's thread
 * and the serving threads under one mutex, and one condition variable wakes the waits. The
 * constructor binds the port before it starts the thread, and the destructor ends all waits before
 * it joins it.
 */
#include "TestHttpServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <QDateTime>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

QByteArray bytesFromStd(const std::string &text)
{
    return QByteArray(text.data(), int(text.size()));
}

// Plus signs are replaced before percent decoding, so an encoded plus survives: "a+b%2Bc" becomes
// "a b+c".
QString formDecoded(QByteArray text)
{
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Splits the raw target, before any decoding, so that an encoded "&" or "=" stays inside its item.
// Empty items are skipped: "/x?a=1&&b" gives a with "1" and b with a null value.
QList<QPair<QString, QString>> queryItemsOf(const std::string &target)
{
    QList<QPair<QString, QString>> items;
    const QByteArray raw = bytesFromStd(target);
    const int start = raw.indexOf('?');
    if (start < 0)
        return items;
    for (const QByteArray &item : raw.mid(start + 1).split('&')) {
        if (item.isEmpty())
            continue;
        // Only the first equals sign separates: "a=b=c" is the name a with the value "b=c".
        const int equals = item.indexOf('=');
        items.append({formDecoded(equals < 0 ? item : item.left(equals)),
                      equals < 0 ? QString() : formDecoded(item.mid(equals + 1))});
    }
    return items;
}

// Owns both OpenSSL objects. The free functions accept null, so a pair that was only half made is
// released as well.
struct KeyAndCertificate
{
    EVP_PKEY *key = nullptr;
    X509 *certificate = nullptr;

    ~KeyAndCertificate()
    {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it is self-signed.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext adds a copy at the end (-1), so the extension made here must still be freed.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

/** A self-signed certificate for the address 127.0.0.1 that can also serve as its own authority. */
bool makeCertificate(KeyAndCertificate &pair)
{
    pair.key = EVP_EC_gen("prime256v1");
    pair.certificate = X509_new();
    if (!pair.key || !pair.certificate)
        return false;
    X509 *certificate = pair.certificate;
    // The version field counts from zero: 2 means X.509 version 3, which extensions need.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), long(std::time(nullptr)));
    // Valid from an hour ago until a day from now, so a client whose clock is slightly behind
    // still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, pair.key);
    X509_NAME *name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    // The signature covers all fields and extensions, so it must come last; a change after it
    // would make it invalid. The address stands in the alternative name because clients check an
    // IP address there. X509_sign returns the signature's size, hence the comparison with 0.
    return addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE")
        && addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign")
        && addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1")
        && X509_sign(certificate, pair.key, EVP_sha256()) > 0;
}

QByteArray pemOf(X509 *certificate)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    const QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

} // namespace

QByteArray TestHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return QByteArray();
}

// Counts repeated headers one by one, so a test can tell a header sent twice from one sent once.
int TestHttpServer::Request::headerCount(const QByteArray &name) const
{
    int count = 0;
    for (const auto &header : headers)
        count += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

struct TestHttpServer::Private
{
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = -1;
    bool tls = false;
    QSslCertificate certificate;

    // Atomic because serving threads read it through now() without taking the mutex.
    std::atomic<qint64> clockOffset{0};

    // Guards all fields below it. Waits on `stopping` release it, so other requests and the
    // setters go on meanwhile.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    // A counter and not a flag: each waiter remembers the value it started at and leaves when it
    // changes. An earlier release therefore does not let a later held reply through.
    quint64 releases = 0;
    QMap<QString, Reply> replies;
    // One-time replies by key, used first in, first out, before the standing reply in `replies`.
    QMap<QString, QList<Reply>> nextReplies;
    QMap<QString, std::function<void(const Request &, int)>> onReplies;
    QList<Request> requests;

    // Only the method's case is evened out: "get" and "/a" give "GET /a".
    static QString key(const QString &method, const QString &path) { return method.toUpper() + u' ' + path; }

    qint64 now() const { return QDateTime::currentSecsSinceEpoch() + clockOffset.load(); }

    /** The time as a Date header writes it: "Sun, 06 Nov 1994 08:49:37 GMT". */
    static std::string httpDate(qint64 seconds)
    {
        // The C locale keeps day and month names English whatever the system's language is.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toStdString();
    }

    /** The body repeated, written in pieces of about a mebibyte; a false return makes the server drop the connection. */
    static void streamBody(httplib::Response &response, const std::string &contentType, const std::string &body,
                           const Reply &reply)
    {
        // With an empty body the loop below would never end, and the remainder would divide by
        // zero.
        if (body.empty())
            return;
        const size_t total = body.size() * size_t(std::max<qint64>(reply.repeat, 1));
        const size_t dropAfter = reply.dropAfter < 0 ? total : size_t(reply.dropAfter);
        auto piece = std::make_shared<std::string>();
        // Whole copies only, up to at least 1048576 bytes: a body of 300000 bytes gives 4 copies,
        // 1200000 bytes. A longer body is one copy.
        while (piece->size() < (1u << 20))
            *piece += body;
        // Captured by value, as the server calls this after handle has returned; the shared
        // pointer saves copying the piece itself.
        const auto write = [body, piece, total, dropAfter](size_t offset, httplib::DataSink &sink) {
            if (offset >= dropAfter)
                return false;
            // The piece is the body repeated, so any offset falls into it at its remainder.
            const size_t start = offset % body.size();
            // Stops at the end of the piece, of the whole or at the drop, whichever comes first.
            // With a body of 300000, a total of 3000000 and a drop after 2500000, offset 2400000
            // sends 100000 bytes, and the next call returns false.
            const size_t length = std::min({piece->size() - start, total - offset, dropAfter - offset});
            sink.write(piece->data() + start, length);
            return true;
        };
        if (reply.chunked) {
            response.set_chunked_content_provider(contentType, [write, total](size_t offset, httplib::DataSink &sink) {
                // Must be checked before write: without a drop, dropAfter equals total, and write
                // would return false at the end and break off a complete reply.
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                return write(offset, sink);
            });
        } else {
            // The full total is announced even when the drop comes sooner, so the client sees a
            // body cut short.
            response.set_content_provider(total, contentType,
                                          [write](size_t offset, size_t, httplib::DataSink &sink) {
                                              return write(offset, sink);
                                          });
        }
    }

    /** The reply a request of this method and path would get now, left in place; a default one when none. */
    Reply peekReply(const QString &requestKey) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        const QList<Reply> next = nextReplies.value(requestKey);
        return !next.isEmpty() ? next.first() : replies.value(requestKey);
    }

    /** Paces the reading of a body as the reply asks, once `length` more bytes of it are in. */
    struct ReadPace
    {
        // State of one request's reading, used by the thread that handles it; only the waits touch
        // the shared server state.
        Private *server = nullptr;
        Reply reply;
        qint64 total = 0;
        qint64 read = 0;
        qint64 sincePause = 0;
        bool stopped = false;

        void received(size_t length)
        {
            read += qint64(length);
            // The hold happens once per request; after a release the rest of the body is read on,
            // still at the pace below.
            if (reply.stopReadingAfter >= 0 && read >= reply.stopReadingAfter && !stopped) {
                stopped = true;
                std::unique_lock<std::mutex> lock(server->mutex);
                const quint64 heldAt = server->releases;
                server->stopping.wait(lock, [this, heldAt] { return server->stopped || server->releases != heldAt; });
            }
            // With a total of 100000 and a tail of 20000, pauses end once 80000 bytes are in.
            // Without a Content-Length the total is 0, so no pause is made.
            if (reply.readPaceBytes <= 0 || read >= total - reply.readFastTail)
                return;
            sincePause += qint64(length);
            // One pause for each full readPaceBytes, the remainder carried over: 2500 bytes at a
            // pace of 1000 make two pauses and leave 500. Only stopping cuts a pause short,
            // releaseHeld does not.
            while (sincePause >= reply.readPaceBytes) {
                sincePause -= reply.readPaceBytes;
                std::unique_lock<std::mutex> lock(server->mutex);
                if (server->stopping.wait_for(lock, std::chrono::milliseconds(reply.readPaceMs),
                                              [this] { return server->stopped; }))
                    return;
            }
        }
    };

    // `reader` is null for GET and OPTIONS. For the other methods the body arrives through it in
    // pieces, which is what lets ReadPace slow the client down.
    void handle(const httplib::Request &request, httplib::Response &response,
                const httplib::ContentReader *reader)
    {
        // How the body is read is known before it is: the reply is chosen, as ever, once it is in.
        ReadPace pace;
        pace.server = this;
        pace.reply = peekReply(key(fromStd(request.method), fromStd(request.path)));
        pace.total = bytesFromStd(request.get_header_value("Content-Length")).toLongLong();

        Request record;
        record.method = fromStd(request.method);
        record.path = fromStd(request.path);
        record.target = bytesFromStd(request.target);
        record.queryItems = queryItemsOf(request.target);
        for (const auto &header : request.headers)
            record.headers.append({bytesFromStd(header.first), bytesFromStd(header.second)});
        record.body = bytesFromStd(request.body);
        if (reader && request.is_multipart_form_data()) {
            (*reader)(
                [&](const httplib::MultipartFormData &part) {
                    record.parts.append({fromStd(part.name), fromStd(part.filename), fromStd(part.content_type), {}});
                    return true;
                },
                [&](const char *data, size_t length) {
                    // Content may come in several pieces and belongs to the part announced last.
                    // Only contents count towards the pace, while the total also includes the
                    // boundaries and part headers.
                    record.parts.last().content.append(data, int(length));
                    pace.received(length);
                    return true;
                });
        } else if (reader) {
            (*reader)([&](const char *data, size_t length) {
                record.body.append(data, int(length));
                pace.received(length);
                return true;
            });
        }

        record.receivedAt = now();
        Reply reply;
        bool known = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Recorded before any wait, so a test can find a request whose reply is still held.
            requests.append(record);
            const QString requestKey = key(record.method, record.path);
            QList<Reply> &next = nextReplies[requestKey];
            const auto found = replies.constFind(requestKey);
            known = !next.isEmpty() || found != replies.constEnd();
            // The reply is copied out here, because the waits below release the mutex and the
            // tables may change meanwhile.
            if (!next.isEmpty())
                reply = next.takeFirst();
            else if (known)
                reply = *found;
            // Must come before the waits: only while the lock has been held throughout is the last
            // record surely this request's.
            requests.last().repliedStatus = known ? reply.status : 404;
            if (reply.delayMs > 0)
                stopping.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped; });
            if (reply.held) {
                // Read after the delay, so a releaseHeld during the delay does not count for this
                // reply.
                const quint64 heldAt = releases;
                stopping.wait(lock, [this, heldAt] { return stopped || releases != heldAt; });
            }
        }
        // The callback is copied under the lock but called without it, so it may call setReply or
        // requests() without a deadlock.
        std::function<void(const Request &, int)> onReply;
        {
            std::unique_lock<std::mutex> lock(mutex);
            onReply = onReplies.value(key(record.method, record.path));
        }
        if (onReply)
            onReply(record, known ? reply.status : 404);
        const bool namesDate = std::any_of(reply.headers.cbegin(), reply.headers.cend(), [](const auto &header) {
            return header.first.compare("Date", Qt::CaseInsensitive) == 0;
        });
        // The clock is read after delay and hold, so the date is that of the answer, not of the
        // request. An unknown path gets one too, as a default reply is dated.
        if (reply.dated && !namesDate)
            response.set_header("Date", httpDate(now()));
        if (!known) {
            response.status = 404;
            return;
        }

        response.status = reply.status;
        // Kept apart from the other headers because the calls that set a body take the type as an
        // argument.
        std::string contentType = "application/json";
        for (const auto &header : reply.headers) {
            if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
                contentType = header.second.toStdString();
            else
                response.set_header(header.first.toStdString(), header.second.toStdString());
        }
        const std::string body = reply.body.toStdString();
        if (reply.repeat > 1 || reply.dropAfter >= 0) {
            streamBody(response, contentType, body, reply);
        } else if (reply.chunked) {
            // Small chunks with pauses between them, so that the client sees the body arrive in steps.
            response.set_chunked_content_provider(contentType, [body](size_t offset, httplib::DataSink &sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                // A body of 20 bytes goes out as 8, 8 and 4 bytes with two pauses; the first chunk
                // is not delayed.
                if (offset > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                sink.write(body.data() + offset, std::min<size_t>(8, body.size() - offset));
                return true;
            });
        } else if (!body.empty()) {
            response.set_content(body, contentType);
        }
    }
};

// When the certificate or the port can't be had, it returns without a thread, and isListening
// tells the test so.
TestHttpServer::TestHttpServer(Mode mode)
    : d(std::make_unique<Private>())
{
    if (mode == Mode::Tls) {
        KeyAndCertificate pair;
        if (!makeCertificate(pair))
            return;
        d->certificate = QSslCertificate(pemOf(pair.certificate), QSsl::Pem);
        d->server = std::make_unique<httplib::SSLServer>(pair.certificate, pair.key);
        d->tls = true;
    } else {
        d->server = std::make_unique<httplib::Server>();
    }
    httplib::Server &server = *d->server;
    // One request per connection and short idle waits, so that stopping never waits on a client.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);
    server.set_read_timeout(2, 0);

    Private *p = d.get();
    // The raw pointer stays valid in the handlers because the destructor joins the thread before
    // Private goes.
    const httplib::Server::Handler plain = [p](const httplib::Request &request, httplib::Response &response) {
        p->handle(request, response, nullptr);
    };
    const httplib::Server::HandlerWithContentReader withBody =
        [p](const httplib::Request &request, httplib::Response &response, const httplib::ContentReader &reader) {
            p->handle(request, response, &reader);
        };
    const std::string any = ".*";
    server.Get(any, plain);
    server.Options(any, plain);
    server.Post(any, withBody);
    server.Put(any, withBody);
    server.Patch(any, withBody);
    server.Delete(any, withBody);

    // Binding on the constructor's thread makes the port known, and a failure visible, before
    // serving starts.
    d->port = server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        return;
    d->thread = std::thread([p] { p->server->listen_after_bind(); });
    // Serving starts inside the thread; wait until it does so that the first request is answered.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Set under the mutex, so that a waiter between its check and its sleep can't miss it. It
        // must precede the join, or a held request would keep the thread from ending.
        d->stopped = true;
    }
    d->stopping.notify_all();
    if (d->server)
        d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
}

bool TestHttpServer::isListening() const
{
    // The thread is started only after a successful bind, so its existence stands for that.
    return d->thread.joinable();
}

int TestHttpServer::port() const
{
    return d->port;
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(d->tls ? QStringLiteral("https") : QStringLiteral("http")).arg(d->port);
}

QSslCertificate TestHttpServer::certificate() const
{
    return d->certificate;
}

// Replaces the standing reply. A request already waiting keeps the copy it took.
void TestHttpServer::setReply(const QString &method, const QString &path, const Reply &reply)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->replies.insert(Private::key(method, path), reply);
}

// Replaces the earlier callback for the key; an empty function turns it off.
void TestHttpServer::setOnReply(const QString &method, const QString &path,
                                const std::function<void(const Request &, int status)> &onReply)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->onReplies.insert(Private::key(method, path), onReply);
}

// Several calls queue up and answer one request each, in the order they were made.
void TestHttpServer::setNextReply(const QString &method, const QString &path, const Reply &reply)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->nextReplies[Private::key(method, path)].append(reply);
}

void TestHttpServer::setReply(const QString &method, const QString &path, int status, const QByteArray &body,
                              const HeaderList &headers)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = headers;
    setReply(method, path, reply);
}

void TestHttpServer::clearNextReplies()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->nextReplies.clear();
}

void TestHttpServer::setClockOffset(qint64 seconds)
{
    d->clockOffset = seconds;
}

qint64 TestHttpServer::now() const
{
    return d->now();
}

void TestHttpServer::releaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Wakes held replies and bodies stopped by stopReadingAfter alike. What starts to wait
        // after this needs another call.
        ++d->releases;
    }
    d->stopping.notify_all();
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->requests;
}

QList<TestHttpServer::Request> TestHttpServer::requests(const QString &method, const QString &path) const
{
    QList<Request> found;
    // requests() takes the mutex itself, so it must not be held here. The method is compared
    // exactly: "get" finds nothing recorded as "GET".
    for (const Request &request : requests()) {
        if (request.method == method && request.path == path)
            found << request;
    }
    return found;
}

int TestHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->requests.size();
}

TestHttpServer::Request TestHttpServer::lastRequest() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Last by when its body was in; its reply may not have gone out yet.
    return d->requests.isEmpty() ? Request() : d->requests.last();
}
