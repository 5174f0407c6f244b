/*
 * Sends requests through the JSON network manager to a local HTTP server and checks four things:
 * what goes over the wire, what the callbacks receive, when the end of a sign-in is signalled, and
 * what reaches the log. Most tests register a reply, call one of the two send helpers, which wait
 * for the callbacks, and inspect the returned outcome. Settings, manager and server belong to one
 * transport that is rebuilt for each test, so a sign-in stored by a test affects just its own
 * later requests. The TLS test adds a server and a manager of its own.
 */
#include "RequireWritten.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "network/JsonNetworkManager.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

class JsonNetworkManagerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PlatformTransport<JsonNetworkManager>> m_transport;
    // These three point into m_transport and are set by init. They dangle once cleanup has reset
    // it.
    TestHttpServer *m_server = nullptr;
    TemporarySettings *m_settings = nullptr;
    JsonNetworkManager *m_manager = nullptr;

    // Turns the callback interface into a plain return value: it sends, waits until the callbacks
    // have settled, and returns what they recorded.
    JsonOutcome send(const QString &path, JsonNetworkManager::Type type, const QVariantMap &body = {},
                     const QVariantMap &query = {}, const QVariantMap &headers = {})
    {
        JsonOutcome outcome;
        m_manager->send(m_server->baseUrl(), path, outcome.onSuccess(), outcome.onError(), type, body, query,
                        headers);
        // A wrong number of callbacks is just a warning here, as QVERIFY contains a bare return
        // and cannot be used in a function that returns a value. Tests catch the case through the
        // counters and values in the outcome.
        if (!settlesOnce(outcome))
            qWarning() << "callbacks of" << path << "ran" << outcome.calls() << "times";
        return outcome;
    }

    /** A GET on the external sign-in's road: its redirect leads to the page of its sign-in values. */
    JsonOutcome sendOnSignInRoad(const QString &path)
    {
        JsonOutcome outcome;
        // The three empty maps are body, query and headers, in the same order as in send above.
        m_manager->send(m_server->baseUrl(), path, outcome.onSuccess(), outcome.onError(), JsonNetworkManager::GET, {},
                        {}, {}, JsonNetworkManager::ReplyUse::Read, JsonNetworkManager::BodyLog::Never,
                        JsonNetworkManager::Session::Unbound, JsonNetworkManager::Redirects::SignInPage);
        if (!settlesOnce(outcome))
            qWarning() << "callbacks of" << path << "ran" << outcome.calls() << "times";
        return outcome;
    }

    // The order is client, token, uid: cl-1 goes out later as the client header, tok-1 as
    // access-token and uid-1 as uid.
    void storeSignIn()
    {
        REQUIRE_WRITTEN(m_settings->store->setAuthHeaders(AgentDataHeader(QStringLiteral("cl-1"), QStringLiteral("tok-1"),
                                                          QStringLiteral("uid-1"))));
    }

private slots:
    void init()
    {
        m_transport = std::make_unique<PlatformTransport<JsonNetworkManager>>();
        m_server = &m_transport->server;
        // When a check fails in init, Qt Test skips the test function, so a server that could not
        // open its port does not show up as a row of confusing network errors.
        QVERIFY(m_server->isListening());
        m_settings = &m_transport->settings;
        m_manager = &m_transport->manager;
    }

    void cleanup()
    {
        m_transport.reset();
    }

    // Each row gives a status and a body, and what the caller must be told. expectedObject counts
    // only where succeeds is true, expectedMessage only where it is false; the unused one stays
    // empty.
    void outcomeOfReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QByteArray>("expectedObject");
        QTest::addColumn<QString>("expectedMessage");

        // The success callback delivers an object, so a top-level array has to be wrapped: [1,2]
        // arrives under magic_array_key.
        QTest::newRow("array wrapped") << 200 << QByteArray("[1,2]") << true
                                       << QByteArray(R"({"magic_array_key":[1,2]})") << QString();
        // A success status is not enough. Text that is not JSON ends in the error callback,
        // although the server said 200.
        QTest::newRow("html success is unreadable")
            << 200 << QByteArray("<html><body>hi</body></html>") << false << QByteArray()
            << QStringLiteral("Ответ сервера не удалось прочитать.");
        // An empty body is the exception to the rule of the row before: it counts as an empty
        // object, so a 204 succeeds.
        QTest::newRow("empty success is an empty object") << 204 << QByteArray() << true << QByteArray("{}")
                                                          << QString();
        QTest::newRow("html failure keeps the status text")
            << 502 << QByteArray("<html>bad gateway</html>") << false << QByteArray()
            << QStringLiteral("502. Ошибка обмена данных сервера.");
        // The upper edge of the success range; the 302 in the last row already fails.
        QTest::newRow("299 succeeds") << 299 << QByteArray(R"({"a":1})") << true << QByteArray(R"({"a":1})")
                                      << QString();
        // This status has no wording of its own, unlike 502 and 404 below, so the general text
        // appears with the HTTP status and, in brackets, Qt's network error code, which is 206 for
        // a conflict.
        QTest::newRow("empty 409") << 409 << QByteArray() << false << QByteArray()
                                   << QStringLiteral("Ошибка сервера. HTTP error: 409 (206)");
        QTest::newRow("empty 502") << 502 << QByteArray() << false << QByteArray()
                                   << QStringLiteral("502. Ошибка обмена данных сервера.");
        QTest::newRow("empty 404") << 404 << QByteArray() << false << QByteArray()
                                   << QStringLiteral("404. Запрашиваемый ресурс не найден.");
        QTest::newRow("geo blank") << 400 << QByteArray(R"({"type":"geo_value_blank"})") << false << QByteArray()
                                   << QStringLiteral("Пустое гео у одного из компонентов");
        // Attribute and type together select this text, and it wins over the server's own message
        // "x". The next row differs by one capital letter in the attribute, misses the special
        // case and so shows the server's message.
        QTest::newRow("execution reassigned")
            << 404 << QByteArray(R"({"attribute":"execution","type":"not_found","message":"x"})") << false
            << QByteArray() << QStringLiteral("Задание переназначено на другого пользователя");
        QTest::newRow("attribute compared exactly")
            << 404 << QByteArray(R"({"attribute":"Execution","type":"not_found","message":"как есть"})") << false
            << QByteArray() << QStringLiteral("как есть");
        // The type is found inside the errors list as well as at the top level, as the next row
        // has it.
        QTest::newRow("server failure in errors")
            << 500 << QByteArray(R"({"errors":[{"type":"Server failure"}]})") << false << QByteArray()
            << QStringLiteral("Ошибка на сервере");
        QTest::newRow("russian server failure")
            << 500 << QByteArray(R"({"type":"Серверная ошибка"})") << false << QByteArray()
            << QStringLiteral("Ошибка на сервере");
        // A message that is present but null leads to the text for the type. In the next row the
        // key is absent altogether, and the same type gives the status text instead.
        QTest::newRow("unprocessable with null message")
            << 422 << QByteArray(R"({"type":"unprocessable_entity","message":null})") << false << QByteArray()
            << QStringLiteral("Необрабатываемый объект");
        QTest::newRow("no message gives the status")
            << 422 << QByteArray(R"({"type":"unprocessable_entity"})") << false << QByteArray()
            << QStringLiteral("422. Неверно заполненная форма.");
        // Details without a message count as no message, so the status text is used. A message
        // inside details would be shown, as the 401 reply in
        // unauthorizedSignalsOnceAndForbiddenNever proves.
        QTest::newRow("no details message gives the status")
            << 422 << QByteArray(R"({"errors":[{"attribute":"answers","type":"invalid","details":{}}]})") << false
            << QByteArray() << QStringLiteral("422. Неверно заполненная форма.");
        QTest::newRow("server message") << 400 << QByteArray(R"({"message":"Плохой запрос"})") << false
                                        << QByteArray() << QStringLiteral("Плохой запрос");
        // A redirect that is not followed is told as one, whatever else it lacks.
        QTest::newRow("redirect without target")
            << 302 << QByteArray() << false << QByteArray()
            << QStringLiteral("302. Сервер перенаправил запрос на другой адрес, запрос не выполнен. Возможно, сеть требует входа через браузер.");
    }

    void outcomeOfReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        QFETCH(QByteArray, expectedObject);
        QFETCH(QString, expectedMessage);

        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/thing"), status, body);
        // Has to exist before the request is sent, or the parse error line would be missed.
        MessageCatcher catcher;
        const JsonOutcome outcome = send(QStringLiteral("/api/v1/thing"), JsonNetworkManager::GET);

        QCOMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.successes, succeeds ? 1 : 0);
        if (succeeds)
            QCOMPARE(outcome.object, QJsonDocument::fromJson(expectedObject).object());
        else
            QCOMPARE(outcome.message, expectedMessage);
        // Covers both HTML rows: the unreadable body must be logged for the 502 too, where the
        // caller is given just the status text.
        if (body.startsWith('<'))
            QVERIFY(catcher.contains(QStringLiteral("Json parse error. replyText:")));
    }

    // Follows one spy through three requests: 401 while signed out leaves the count at 0, 401 with
    // a stored sign-in raises it to 1, and 403 keeps it at 1. The messages reach the caller in all
    // three cases, signal or not.
    void unauthorizedSignalsOnceAndForbiddenNever()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/expired"), 401,
                           R"({"errors":[{"details":{"message":"Сессия истекла"}}]})");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/forbidden"), 403);
        QSignalSpy spy(m_manager, &JsonNetworkManager::authorizationFailed);

        // With nobody signed in there is no sign-in to end.
        const JsonOutcome signedOut = send(QStringLiteral("/expired"), JsonNetworkManager::GET);
        QCOMPARE(signedOut.message, QStringLiteral("Сессия истекла"));
        QCOMPARE(spy.count(), 0);

        REQUIRE_WRITTEN(m_settings->store->setAuthHeaders(
            AgentDataHeader(QStringLiteral("cl-1"), QStringLiteral("tok-1"), QStringLiteral("u-1"))));
        const JsonOutcome expired = send(QStringLiteral("/expired"), JsonNetworkManager::GET);
        QCOMPARE(expired.message, QStringLiteral("Сессия истекла"));
        QCOMPARE(spy.count(), 1);

        const JsonOutcome forbidden = send(QStringLiteral("/forbidden"), JsonNetworkManager::GET);
        // Forbidden is no expired sign-in: a reassigned task is refused so.
        QCOMPARE(forbidden.message, QStringLiteral("403. Нет доступа: сервер отказал в выполнении запроса."));
        QCOMPARE(spy.count(), 1);
    }

    // Sends the same request before and after a sign-in is stored. While signed out, the three
    // sign-in headers must be missing altogether, whereas the device headers go out even when
    // empty.
    void requestCarriesInterceptorAndMapHeaders()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/h"), 200, "{}");
        send(QStringLiteral("/h"), JsonNetworkManager::POST);
        // A copy, since the second request replaces what lastRequest returns.
        TestHttpServer::Request before = m_server->lastRequest();
        QVERIFY(!before.hasHeader("access-token"));
        QVERIFY(!before.hasHeader("client"));
        QVERIFY(!before.hasHeader("uid"));
        QCOMPARE(before.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(before.header("Accept"), QByteArray("application/json"));
        QCOMPARE(before.header("X-PLATFORM"), QByteArray("SailfishOS"));
        QCOMPARE(before.header("X-APP-BUILD-NUMBER"), QByteArray("0"));
        // Sent even before anything is stored, with an empty value (the test server drops empty values).
        const QNetworkRequest built = m_manager->createRequest(m_server->baseUrl(), QStringLiteral("/h"), {}, {});
        for (const QByteArray name : {"X-PUSH-TOKEN", "X-UNIQUE-TOKEN", "X-APP-VERSION"})
            QVERIFY2(built.hasRawHeader(name) && built.rawHeader(name).isEmpty(), name.constData());
        // An empty body map still goes out as a JSON object.
        QCOMPARE(QJsonDocument::fromJson(before.body).object(), QJsonObject());

        storeSignIn();
        REQUIRE_WRITTEN(m_settings->store->setPushToken("push-9"));
        // The header map has the last word: X-PLATFORM is also set by an interceptor, and the
        // caller's value must replace it rather than add a second line. The value is not ASCII and
        // is expected as UTF-8 bytes.
        send(QStringLiteral("/h"), JsonNetworkManager::POST, {}, {},
             {{QStringLiteral("X-PLATFORM"), QStringLiteral("Другая")}});
        const TestHttpServer::Request after = m_server->lastRequest();
        QCOMPARE(after.header("access-token"), QByteArray("tok-1"));
        QCOMPARE(after.header("client"), QByteArray("cl-1"));
        QCOMPARE(after.header("uid"), QByteArray("uid-1"));
        QCOMPARE(after.header("X-PUSH-TOKEN"), QByteArray("push-9"));
        QCOMPARE(after.headerCount("X-PLATFORM"), 1);
        QCOMPARE(after.header("X-PLATFORM"), QStringLiteral("Другая").toUtf8());
    }

    // The returned map is made to be handed back to send or createRequest. It is a snapshot: the
    // token is missing before storeSignIn and appears when the map is asked for again.
    void interceptorHeadersHoldWhatInterceptorsSet()
    {
        QVariantMap headers = m_manager->interceptorHeaders();
        QVERIFY(!headers.contains(QStringLiteral("access-token")));
        QCOMPARE(headers.value(QStringLiteral("X-PLATFORM")).toByteArray(), QByteArray("SailfishOS"));
        QVERIFY(headers.contains(QStringLiteral("X-APP-VERSION")));

        storeSignIn();
        headers = m_manager->interceptorHeaders();
        QCOMPARE(headers.value(QStringLiteral("access-token")).toByteArray(), QByteArray("tok-1"));

        // Passed back as the header map, the empty device headers are still sent, once each.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/h"), 200, "{}");
        // Looked at before sending, because the test server drops headers with empty values and
        // could not show this one.
        const QNetworkRequest built =
            m_manager->createRequest(m_server->baseUrl(), QStringLiteral("/h"), {}, headers);
        QVERIFY(built.hasRawHeader("X-APP-VERSION"));
        send(QStringLiteral("/h"), JsonNetworkManager::GET, {}, {}, headers);
        // The interceptors set these headers as well, so a count of 1 shows that the map
        // overwrites their values instead of appending to them.
        QCOMPARE(m_server->lastRequest().headerCount("access-token"), 1);
        QCOMPARE(m_server->lastRequest().headerCount("Accept"), 1);
    }

    // verbHeader is the expected value of a request header literally named HTTP. It repeats the
    // verb for PATCH and for DELETE with a body; an empty value means the header must not carry
    // anything, as for PUT, GET and DELETE without a body.
    void methodsAndCustomVerbs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("body");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("verbHeader");

        const QVariantMap body{{QStringLiteral("id"), 7}};
        QTest::newRow("delete without body") << int(JsonNetworkManager::DELETE) << QVariantMap() << "DELETE"
                                             << QByteArray();
        QTest::newRow("delete with body") << int(JsonNetworkManager::DELETE) << body << "DELETE"
                                          << QByteArray("DELETE");
        QTest::newRow("patch") << int(JsonNetworkManager::PATCH) << body << "PATCH" << QByteArray("PATCH");
        QTest::newRow("put") << int(JsonNetworkManager::PUT) << body << "PUT" << QByteArray();
        QTest::newRow("get ignores body") << int(JsonNetworkManager::GET) << body << "GET" << QByteArray();
    }

    void methodsAndCustomVerbs()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, body);
        QFETCH(QString, method);
        QFETCH(QByteArray, verbHeader);

        m_server->setReply(method, QStringLiteral("/m"), 200, "{}");
        const JsonOutcome outcome = send(QStringLiteral("/m"), JsonNetworkManager::Type(type), body);
        QCOMPARE(outcome.successes, 1);
        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.header("HTTP"), verbHeader);
        // GET drops the body even when the caller passes one, so its row expects an empty map
        // although body holds id 7. In the other rows the int 7 is compared with a number read
        // back from JSON, which works because QVariant compares numbers by value across types.
        const bool bodySent = method != QLatin1String("GET") && !body.isEmpty();
        QCOMPARE(QJsonDocument::fromJson(request.body).object().toVariantMap(), bodySent ? body : QVariantMap());
    }

    // The value 9 is cast into the enum to reach the branch for unknown types. The caller still
    // gets its error callback, and no request may leave, hence the count of 0 on the server.
    void unsupportedTypeReportsAnError()
    {
        const JsonOutcome outcome = send(QStringLiteral("/m"), JsonNetworkManager::Type(9));
        QCOMPARE(outcome.errors, 1);
        QCOMPARE(outcome.message, QStringLiteral("Неподдерживаемый тип запроса"));
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The search text holds characters that have a meaning in a query: a bare & would split it
    // into two items, and a bare + may be read as a space. They must arrive unchanged, and the
    // number 2 as the text "2". page comes first because QVariantMap iterates in key order, not in
    // the order written here.
    void queryValuesArriveAsGiven()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/search"), 200, "{}");
        send(QStringLiteral("/search"), JsonNetworkManager::GET, {},
             {{QStringLiteral("search"), QStringLiteral("1+2 &x")}, {QStringLiteral("page"), 2}});
        const QList<QPair<QString, QString>> expected = {{QStringLiteral("page"), QStringLiteral("2")},
                                                         {QStringLiteral("search"), QStringLiteral("1+2 &x")}};
        QCOMPARE(m_server->lastRequest().queryItems, expected);
    }

    // Puts personal data and secrets in the places where a request could leak them: the body, a
    // nested map, the query and the reply. One key is spelt with a capital P, so the outcome must
    // not hinge on the case of a key.
    void secretsStayOutOfTheLog()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/sign_in"), 200,
                           R"({"data":{"access_token":"reply-secret","first_name":"Иван"}})");
        MessageCatcher catcher;
        const QVariantMap body{{QStringLiteral("email"), QStringLiteral("a@b.c")},
                               {QStringLiteral("password"), QStringLiteral("pw")},
                               {QStringLiteral("comment"), QStringLiteral("kept")},
                               {QStringLiteral("user"),
                                QVariantMap{{QStringLiteral("Password_confirmation"), QStringLiteral("pw2")},
                                            {QStringLiteral("firstName"), QStringLiteral("Пётр")},
                                            {QStringLiteral("phone_number"), QStringLiteral("+79990001122")},
                                            {QStringLiteral("snils"), QStringLiteral("112-233-445 95")}}}};
        const JsonOutcome outcome = send(QStringLiteral("/api/v1/sign_in"), JsonNetworkManager::POST, body,
                                         {{QStringLiteral("push_token"), QStringLiteral("query-secret")}});
        QCOMPARE(outcome.successes, 1);

        // The server gets everything; the log none of the secrets.
        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(QJsonDocument::fromJson(request.body).object().value(QLatin1String("password")).toString(),
                 QStringLiteral("pw"));
        QCOMPARE(request.queryItems.value(0).second, QStringLiteral("query-secret"));
        // The body shows by its shape: its keys and the size of each text.
        QVERIFY(catcher.contains(QStringLiteral("\"comment\":text(4)")));
        // Even the harmless comment "kept" must be absent, as only its length of 4 may show. The
        // passwords are searched for with their quotes, because pw alone is short enough to turn
        // up inside other text.
        for (const QString &secret :
             {QStringLiteral("kept"), QStringLiteral("\"pw\""), QStringLiteral("\"pw2\""), QStringLiteral("query-secret"),
              QStringLiteral("reply-secret"), QStringLiteral("a@b.c"), QStringLiteral("Пётр"),
              QStringLiteral("+79990001122"), QStringLiteral("112-233-445 95"), QStringLiteral("Иван")})
            QVERIFY2(!catcher.contains(secret), qPrintable(secret));
    }

    // Follows the whole external sign-in: the callback answers with a redirect, the manager loads
    // its target, and the values in that page reach the caller as headers next to an empty object.
    // The relative target done?state=1 is resolved against /omniauth/sier/callback, which gives
    // /omniauth/sier/done?state=1.
    void signInRedirectDeliversValuesOnce()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/omniauth/sier/callback"), 302, QByteArray(),
                           {{"Location", "done?state=1"}});
        // The page is HTML text, so its values are separated by &amp;amp; and not by a plain
        // ampersand. They must be split correctly, or client_id and uid would be lost.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/omniauth/sier/done"), 200,
                           "auth_token=Tq7&amp;client_id=Cz4&amp;uid=Uy2");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/profile"), 401);
        QSignalSpy spy(m_manager, &JsonNetworkManager::authorizationFailed);
        MessageCatcher catcher;

        const JsonOutcome outcome = sendOnSignInRoad(QStringLiteral("/omniauth/sier/callback"));
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(outcome.object, QJsonObject());
        // The names change on the way: auth_token becomes access-token and client_id becomes
        // client, matching the headers that later requests carry. The comparison is exact, so the
        // page's ordinary reply headers must not be mixed in.
        const RawHeaderPairs expected = {{"access-token", "Tq7"}, {"client", "Cz4"}, {"uid", "Uy2"}};
        QCOMPARE(outcome.headers, expected);
        QVERIFY(m_manager->isSierAuthorized());
        QCOMPARE(m_server->lastRequest().target, QByteArray("/omniauth/sier/done?state=1"));
        QVERIFY(!catcher.contains(QStringLiteral("Tq7")));

        // A failure while the sign-in runs still reaches its caller and the log, but signs nobody out.
        const JsonOutcome profile = send(QStringLiteral("/api/v1/profile"), JsonNetworkManager::GET);
        QCOMPARE(profile.message, QStringLiteral("401. Неверный логин или пароль."));
        QCOMPARE(spy.count(), 0);
        QVERIFY(catcher.contains(QStringLiteral("Sending error:")));
    }

    // client_id is missing from the page, so the two values that are there must not count as a
    // sign-in. The caller gets a plain success with the page's own headers, X-Page among them. The
    // body is not JSON, which fails for an ordinary GET but not on this road.
    void redirectPageWithoutAllValuesIsAPlainReply()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/start"), 302, QByteArray(),
                           {{"Location", "/page"}});
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/page"), 200, "auth_token=T&amp;uid=U",
                           {{"X-Page", "yes"}});

        const JsonOutcome outcome = sendOnSignInRoad(QStringLiteral("/start"));
        QCOMPARE(outcome.successes, 1);
        QVERIFY(!m_manager->isSierAuthorized());
        QVERIFY(outcome.headers.contains({"X-Page", "yes"}));
    }

    void rawGet()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/doc"), 200, "%PDF-1.4 bytes");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/missing"), 404, "not here");
        QByteArray bytes;
        QString message;
        // Both callbacks raise the same counter, so settlesOnce notices a second call whichever of
        // the two makes it.
        int calls = 0;
        const auto onBytes = [&](const QByteArray &reply, const RawHeaderPairs &) {
            ++calls;
            bytes = reply;
        };
        const auto onError = [&](const QString &text) {
            ++calls;
            message = text;
        };

        m_manager->getRaw(m_server->baseUrl(), QStringLiteral("/doc"), onBytes, onError);
        QVERIFY(settlesOnce([&] { return calls; }));
        QCOMPARE(bytes, QByteArray("%PDF-1.4 bytes"));

        // Must go back to 0 before the second request, or the first call would already satisfy the
        // count.
        calls = 0;
        m_manager->getRaw(m_server->baseUrl(), QStringLiteral("/missing"), onBytes, onError);
        QVERIFY(settlesOnce([&] { return calls; }));
        // Raw downloads report one fixed text: neither the 404 nor the server's "not here" gets
        // through to the caller.
        QCOMPARE(message, QStringLiteral("Ошибка загрузки"));
    }

    // Asks the same server twice: first with the default trust, which does not know its
    // certificate, then with a configuration that trusts it.
    void tlsNeedsTheTrustedCertificate()
    {
        TestHttpServer server(TestHttpServer::Mode::Tls);
        QVERIFY(server.isListening());
        QVERIFY(!server.certificate().isNull());
        server.setReply(QStringLiteral("GET"), QStringLiteral("/secure"), 200, R"({"ok":true})");

        JsonOutcome untrusted;
        m_manager->send(server.baseUrl(), QStringLiteral("/secure"), untrusted.onSuccess(), untrusted.onError(),
                        JsonNetworkManager::GET);
        QVERIFY(settlesOnce(untrusted));
        // The handshake fails before any HTTP reply exists, so the status is 0. The 6 in brackets
        // is Qt's code for a failed TLS handshake.
        QCOMPARE(untrusted.message, QStringLiteral("Ошибка сервера. HTTP error: 0 (6)"));

        // A manager of its own: Qt keeps an open connection per host whatever TLS settings asked for it.
        JsonNetworkManager manager;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Replaces the whole list of authorities, so this manager accepts the test server's
        // certificate and no longer the system's.
        configuration.setCaCertificates({server.certificate()});
        manager.setSslConfiguration(&configuration);
        JsonOutcome trusted;
        manager.send(server.baseUrl(), QStringLiteral("/secure"), trusted.onSuccess(), trusted.onError(),
                     JsonNetworkManager::GET);
        QVERIFY(settlesOnce(trusted));
        // An empty message shows that the error callback did not run; the object below proves that
        // the reply was read over the encrypted connection.
        QCOMPARE(trusted.message, QString());
        QCOMPARE(trusted.object.value(QLatin1String("ok")).toBool(), true);
    }
};

TELVARION_TEST(JsonNetworkManagerTest)
#include "JsonNetworkManagerTest.moc"
