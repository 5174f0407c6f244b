/*
 * Sends multipart uploads through a MultiPartNetworkManager to a local HTTP server and checks both
 * ends: the request the server recorded and what the callbacks were told. init() builds a new
 * transport before a test or data row and stores a sign-in in its settings; the raw pointers
 * beside it point into that transport. upload() sends one form and waits for the outcome, so a
 * test sets the server's reply first, then uploads, then compares. The log tests use a second
 * manager of their own, without the sign-in interceptors but on the same server.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "network/LogHeadersInterceptor.h"
#include "network/MultiPartNetworkManager.h"

#include <QHttpMultiPart>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Returns a form without a parent, so nothing but the receiver of the pointer will free it; the
// tests hand it to send() and check in two places that it is deleted. It has one text part and one
// file part, in that order, which postsPartsWithTheirOwnContentType() relies on.
QHttpMultiPart *formWithFile()
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"description\""));
    // Non-ASCII text shows that the bytes go out as UTF-8 and are not re-encoded on the way.
    text.setBody("Фото фасада");
    form->append(text);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"document_file\"; filename=\"photo.jpg\""));
    // The length is given because the bytes are binary: 4 escaped bytes plus the 11 characters of
    // " jpeg bytes" make 15. The space after \xE0 also ends the hex escape. The comparison on the
    // server's side repeats the same literal and length.
    file.setBody(QByteArray("\xFF\xD8\xFF\xE0 jpeg bytes", 15));
    form->append(file);
    return form;
}

} // namespace

class MultiPartNetworkManagerTest : public QObject
{
    Q_OBJECT

private:
    // Owns the server, the settings and the manager. The three pointers below are valid from
    // init() to cleanup().
    std::unique_ptr<PlatformTransport<MultiPartNetworkManager>> m_transport;
    TestHttpServer *m_server = nullptr;
    TemporarySettings *m_settings = nullptr;
    MultiPartNetworkManager *m_manager = nullptr;

    // Runs one request to its end and returns what the callbacks got. The callbacks write into the
    // local outcome, so the wait has to come before the return. The manager is a parameter because
    // the log tests pass their own.
    JsonOutcome upload(MultiPartNetworkManager &manager, const QString &path, MultiPartNetworkManager::Type type,
                       QHttpMultiPart *body, int timeoutMs = MultiPartNetworkManager::uploadTimeoutMs)
    {
        JsonOutcome outcome;
        manager.send(m_server->baseUrl(), path, outcome.onSuccess(), outcome.onError(), type, body, {}, {},
                     timeoutMs);
        // QVERIFY cannot be used here, since it leaves the function by a return without a value. A
        // wrong number of calls is therefore logged, and the counts go back to the test: with no
        // call at all successes is 0 and the test's comparison with 1 fails.
        if (!settlesOnce(outcome))
            qWarning() << "callbacks of" << path << "ran" << outcome.calls() << "times";
        return outcome;
    }

private slots:
    void init()
    {
        m_transport = std::make_unique<PlatformTransport<MultiPartNetworkManager>>();
        m_server = &m_transport->server;
        QVERIFY(m_server->isListening());
        m_settings = &m_transport->settings;
        m_manager = &m_transport->manager;
        // Gives the sign-in interceptor something to send: the token "tok" is expected later in
        // the access-token header, and its absence means something in the log upload.
        REQUIRE_WRITTEN(m_settings->store->setAuthHeaders(AgentDataHeader(QStringLiteral("cl"), QStringLiteral("tok"),
                                                          QStringLiteral("u"))));
    }

    void cleanup()
    {
        // Ends the server and the manager together, so no request or recorded reply is carried
        // into the next test.
        m_transport.reset();
    }

    void postsPartsWithTheirOwnContentType()
    {
        // The reply is 201, not 200, so the test also shows that another 2xx code with a JSON body
        // is a success.
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/attachments"), 201,
                           R"({"id":5,"url":"/f/5"})");
        const JsonOutcome outcome =
            upload(*m_manager, QStringLiteral("/api/v1/attachments"), MultiPartNetworkManager::POST, formWithFile());
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(outcome.object.value(QLatin1String("id")).toInt(), 5);

        const TestHttpServer::Request request = m_server->lastRequest();
        // Only the start is compared because QHttpMultiPart generates a new boundary for a form.
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // A second Content-Type, for instance one set for JSON bodies, would hide the boundary,
        // and the server could not split the parts.
        QCOMPARE(request.headerCount("Content-Type"), 1);
        QCOMPARE(request.header("access-token"), QByteArray("tok"));
        QCOMPARE(request.header("X-PLATFORM"), QByteArray("SailfishOS"));
        QCOMPARE(request.parts.size(), 2);
        QCOMPARE(request.parts.at(0).name, QStringLiteral("description"));
        QCOMPARE(request.parts.at(0).content, QStringLiteral("Фото фасада").toUtf8());
        QCOMPARE(request.parts.at(1).name, QStringLiteral("document_file"));
        QCOMPARE(request.parts.at(1).fileName, QStringLiteral("photo.jpg"));
        QCOMPARE(request.parts.at(1).contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(request.parts.at(1).content, QByteArray("\xFF\xD8\xFF\xE0 jpeg bytes", 15));
    }

    void putPuts()
    {
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/avatar"), 200, "{}");
        const JsonOutcome outcome =
            upload(*m_manager, QStringLiteral("/avatar"), MultiPartNetworkManager::PUT, formWithFile());
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(m_server->lastRequest().method, QStringLiteral("PUT"));
    }

    void typesThatSendNothingDeleteTheBodyAndFail_data()
    {
        // The type travels as an int, so the enum needs no metatype registration for QTest; the
        // test casts it back.
        QTest::addColumn<int>("type");
        QTest::newRow("get") << int(MultiPartNetworkManager::GET);
        QTest::newRow("patch") << int(MultiPartNetworkManager::PATCH);
        QTest::newRow("delete") << int(MultiPartNetworkManager::DELETE);
    }

    void typesThatSendNothingDeleteTheBodyAndFail()
    {
        QFETCH(int, type);
        // QPointer turns null when the object is destroyed, which lets the test see the deletion
        // without touching freed memory.
        QPointer<QHttpMultiPart> body = formWithFile();
        const JsonOutcome outcome =
            upload(*m_manager, QStringLiteral("/x"), MultiPartNetworkManager::Type(type), body.data());
        QCOMPARE(outcome.errors, 1);
        QCOMPARE(outcome.message, QStringLiteral("Неподдерживаемый тип запроса"));
        QVERIFY(body.isNull());
        // The refusal has to come before any traffic: the caller gets its error and the server
        // sees nothing.
        QCOMPARE(m_server->requestCount(), 0);
    }

    void failuresReachTheErrorCallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("signalCount");

        // No redirect is followed for an upload: it is told as one.
        QTest::newRow("redirect") << 302 << QByteArray()
                                  << QStringLiteral("302. Сервер перенаправил запрос на другой адрес, запрос не выполнен. "
                                                    "Возможно, сеть требует входа через браузер.")
                                  << 0;
        // A message in the reply body replaces the general text, and 401 is the one row here that
        // also raises authorizationFailed. The 413 row has no body, so it falls back to the
        // general text with the code.
        QTest::newRow("unauthorized") << 401 << QByteArray(R"({"message":"Войдите снова"})")
                                      << QStringLiteral("Войдите снова") << 1;
        QTest::newRow("too large") << 413 << QByteArray() << QStringLiteral("Ошибка сервера. HTTP error: 413 (299)")
                                   << 0;
    }

    void failuresReachTheErrorCallback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, signalCount);

        // The Location header goes out with all three rows but has a meaning only for 302. The
        // single request counted at the end shows that /elsewhere was not asked for.
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/up"), status, body,
                           {{"Location", "/elsewhere"}});
        // The spy has to be connected before the upload starts, or a signal sent during it would
        // be missed.
        QSignalSpy spy(m_manager, &MultiPartNetworkManager::authorizationFailed);
        const JsonOutcome outcome =
            upload(*m_manager, QStringLiteral("/up"), MultiPartNetworkManager::POST, formWithFile());
        QCOMPARE(outcome.errors, 1);
        QCOMPARE(outcome.message, message);
        QCOMPARE(spy.count(), signalCount);
        QCOMPARE(m_server->requestCount(), 1);
    }

    void slowReplyIsCutByTheTimeout()
    {
        // Held past any wait of the test, so only the upload's own time-out of 300 ms can end it, however
        // busy the machine; the default time-out would leave it running.
        TestHttpServer::Reply slow;
        slow.body = "{}";
        slow.delayMs = 600000;
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/slow"), slow);

        QPointer<QHttpMultiPart> body = formWithFile();
        const JsonOutcome outcome = upload(*m_manager, QStringLiteral("/slow"), MultiPartNetworkManager::POST,
                                           body.data(), 300);
        QCOMPARE(outcome.errors, 1);
        QCOMPARE(outcome.message, QStringLiteral("0. Таймаут"));
        // A timed-out upload must give up its form as well, or the file content would stay in
        // memory after the failure.
        TRY_VERIFY(body.isNull());
    }

    void logUploadCarriesOnlyTheLogHeaders()
    {
        // The temporary QSettings is destroyed at the end of this statement, which writes the
        // address to user.ini before the interceptor has to read it.
        QSettings(m_settings->dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("agent/email"), QStringLiteral("inspector@example.org"));
        // Declared before the manager that uses it: locals are destroyed in reverse order, so the
        // interceptor outlives the manager holding its pointer.
        LogHeadersInterceptor logHeaders(m_settings->store.get());
        MultiPartNetworkManager logManager;
        logManager.addInterceptor(&logHeaders);
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/logs"), 200, "{}");

        const JsonOutcome outcome =
            upload(logManager, QStringLiteral("/api/logs"), MultiPartNetworkManager::POST, formWithFile());
        QCOMPARE(outcome.successes, 1);
        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(request.header("X-AUTH-TOKEN"), QByteArray("5b0c9d27-3a61-4f88-b2e4-7c1d06a9f353"));
        QCOMPARE(request.header("X-USER-UID"), QByteArray("inspector@example.org"));
        QCOMPARE(request.header("X-PLATFORM"), QByteArray("SailfishOS"));
        // init() has stored a sign-in, so a missing access-token means that the log upload left it
        // out, not that there was none to send.
        QVERIFY(!request.hasHeader("access-token"));
        QVERIFY(!request.hasHeader("X-UNIQUE-TOKEN"));
    }

    void plainTextSuccessFailsAnUploadButNotALogUpload()
    {
        // One reply serves both uploads, so the different outcomes can come only from the
        // manager's settings: the default one needs JSON, the log one is told not to.
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/logs"), 200, "Logs saved");
        const JsonOutcome upload1 =
            upload(*m_manager, QStringLiteral("/api/logs"), MultiPartNetworkManager::POST, formWithFile());
        QCOMPARE(upload1.errors, 1);
        QCOMPARE(upload1.message, QStringLiteral("Ответ сервера не удалось прочитать."));

        MultiPartNetworkManager logManager;
        logManager.setRequiresJsonReply(false);
        const JsonOutcome logUpload =
            upload(logManager, QStringLiteral("/api/logs"), MultiPartNetworkManager::POST, formWithFile());
        QCOMPARE(logUpload.successes, 1);
    }
};

TELVARION_TEST(MultiPartNetworkManagerTest)
#include "MultiPartNetworkManagerTest.moc"
