/*
 * Checks signing in by password and through the external identity provider, what the log may show
 * of it, and when a 401 reply signs the user out. The tests script replies on the test server, run
 * the repository, api or manager calls until they settle, and then look at the callbacks, the
 * recorded requests and the caught messages. Signing out is observed through the manager's
 * authorizationFailed signal, counted by a QSignalSpy. Several tests depend on order: what the
 * settings store holds when a request leaves, and when its refusal comes back, decides whether the
 * signal is expected.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "model/reply/ServerReserveData.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

class ApiRepositorySignInTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;
    // Borrowed from m_client, like m_repository: set in init() and dangling once cleanup() has
    // run.
    TestHttpServer *m_server = nullptr;
    ApiRepository *m_repository = nullptr;

private slots:
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_repository = m_client->repository.get();
    }

    void cleanup() { m_client.reset(); }

    // The user comes from the body of the reply and the three sign-in values from its headers, and
    // both must reach the success callback together.
    void loginGivesUserAndHeaders()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/auth/sign_in"), 200,
                           R"({"email":"a@b.c","id":12,"first_name":"Анна"})",
                           {{"access-token", "T1"}, {"client", "C1"}, {"uid", "a@b.c"}});
        MessageCatcher catcher;
        AgentData agent;
        AgentDataHeader headers;
        bool loggedFirst = false;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->login(
                QStringLiteral("a@b.c"), QStringLiteral("pw"),
                [&, done](const AgentData &user, const AgentDataHeader &triple) {
                    // Asked within the callback to prove that the message was logged before the
                    // caller was told.
                    loggedFirst = catcher.contains(QStringLiteral("Authorized."));
                    agent = user;
                    headers = triple;
                    done();
                },
                error);
        }));
        QVERIFY(loggedFirst);
        // The constructor takes client, token, uid, an order unlike that of the reply's headers;
        // C1 before T1 is intended.
        QCOMPARE(headers, AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("a@b.c")));
        QCOMPARE(agent.id, 12);
        QCOMPARE(agent.email, QStringLiteral("a@b.c"));

        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 QJsonObject({{"email", "a@b.c"}, {"password", "pw"}}));
        // Searched with its quotes, as it would stand in a JSON body, since two bare letters could
        // turn up in an unrelated message.
        QVERIFY(!catcher.contains(QStringLiteral("\"pw\"")));
        QVERIFY(!catcher.contains(QStringLiteral("T1")));
    }

    // The two rows take the two ways of signing in, which use different endpoints and send
    // different personal data.
    void signInBodiesNeverReachTheLog_data()
    {
        QTest::addColumn<bool>("identityProvider");
        QTest::newRow("password") << false;
        QTest::newRow("identity provider") << true;
    }

    void signInBodiesNeverReachTheLog()
    {
        QFETCH(bool, identityProvider);
        const TestHttpServer::HeaderList headers = {{"access-token", "T-secret"}, {"client", "C-secret"}, {"uid", "u-secret"}};
        // Both endpoints are scripted whichever row runs; the row's branch below uses one of them.
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/auth/sign_in"), 200,
                           R"({"email":"reply@x.ru","id":12,"name":"Мария Петрова"})", headers);
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 200, "{}", headers);
        const QJsonObject user{{"first_name", "Мария"}, {"snils", "123-456-789 01"}, {"email", "maria@x.ru"}};
        const QJsonObject organization{{"ogrn", "1027700132195"}, {"name", "Ромашка"}};
        const QJsonObject esiaUser{{"esia_oid", 1000123456}, {"trusted", true}};
        const QJsonObject roles{{"oid", "role-77"}};
        // Must exist before the request starts, or messages logged while sending would escape the
        // search.
        MessageCatcher catcher;
        if (identityProvider) {
            QVERIFY(settles([&](auto done, auto error) {
                m_repository->loginSier(QStringLiteral("client-key"), user, organization, esiaUser, roles,
                                        [done](const AgentDataHeader &) { done(); }, error);
            }));
        } else {
            QVERIFY(settles([&](auto done, auto error) {
                m_repository->login(QStringLiteral("maria@x.ru"), QStringLiteral("pass-word-1"),
                                    [done](const AgentData &, const AgentDataHeader &) { done(); }, error);
            }));
        }
        // This line and the next keep the test from passing for nothing: a body really was sent,
        // and the catcher really did see the log of the request.
        QVERIFY(!m_server->lastRequest().body.isEmpty());
        QVERIFY(catcher.contains(QStringLiteral("Start sending request")));
        // One list serves both rows and covers request bodies, reply headers and reply bodies.
        // Values that a row does not use are trivially absent, and a value that leaks is printed
        // by name through QVERIFY2.
        for (const QString &secret :
             {QStringLiteral("maria@x.ru"), QStringLiteral("pass-word-1"), QStringLiteral("T-secret"),
              QStringLiteral("C-secret"), QStringLiteral("u-secret"), QStringLiteral("Мария"),
              QStringLiteral("123-456-789 01"), QStringLiteral("1027700132195"), QStringLiteral("Ромашка"),
              QStringLiteral("1000123456"), QStringLiteral("role-77"), QStringLiteral("reply@x.ru"),
              QStringLiteral("Петрова")})
            QVERIFY2(!catcher.contains(secret), qPrintable(secret));
    }

    void loginFailureReachesOnlyTheErrorCallback()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/auth/sign_in"), 401,
                           R"({"errors":[{"details":{"message":"Неверный пароль"}}]})");
        MessageCatcher catcher;
        int successes = 0;
        QString message;
        // The done callback is left unnamed and unused, so the error callback alone can settle
        // this call. A success would be counted in successes and would not end the wait.
        QVERIFY(settles(
            [&](auto, auto error) {
                m_repository->login(
                    QStringLiteral("a@b.c"), QStringLiteral("wrong"),
                    [&](const AgentData &, const AgentDataHeader &) { ++successes; }, error);
            },
            &message));
        QCOMPARE(successes, 0);
        // The text sits deep in the reply, at errors[0].details.message, and has to come out bare,
        // without the status or any prefix.
        QCOMPARE(message, QStringLiteral("Неверный пароль"));
        QVERIFY(catcher.contains(QStringLiteral("Login error:")));
    }

    void externalSignInWithItsProfile()
    {
        // The token expected for the client key passed to loginSier below. It is written out
        // rather than computed, so any change in how the token is made from the key fails here.
        const QString token = QStringLiteral("a8e5390cdb41cf4198a6734863e0f6f9d2d5ac7be5f8b0345445fe1cacd7077f");
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 200, "{}",
                           {{"access-token", "T3"}, {"client", "C3"}, {"uid", "u3"}});
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile"), 200,
                           R"({"email":"e@x.ru","id":5})");
        MessageCatcher catcher;

        AgentDataHeader headers;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->loginSier(
                QStringLiteral("0123456789abcdef0123456789abcdef"), {}, {}, QJsonObject{{"esia_oid", -7}}, {},
                [&, done](const AgentDataHeader &triple) {
                    headers = triple;
                    done();
                },
                error);
        }));
        QCOMPARE(headers, AgentDataHeader(QStringLiteral("C3"), QStringLiteral("T3"), QStringLiteral("u3")));
        // Copied now because the profile request further down replaces the server's last request.
        const TestHttpServer::Request callback = m_server->lastRequest();
        // The token travels twice, in the query of the address and in the body, and the two must
        // agree.
        QCOMPARE(callback.target, QByteArray("/omniauth/sier/callback?token=") + token.toLatin1());
        const QJsonObject body = QJsonDocument::fromJson(callback.body).object();
        QCOMPARE(body.value(QLatin1String("token")).toString(), token);
        QCOMPARE(body.value(QLatin1String("esiaUserInfo")).toObject(), QJsonObject({{"esia_oid", -7}}));
        // Since the token is part of the address as well, logging the request's full target would
        // already break this.
        QVERIFY(!catcher.contains(token));

        AgentData agent;
        QVERIFY(settles([&](auto done, auto error) {
            // The 77 is not in the reply, so agent.esiaOid can only come from this argument, while
            // the id 5 comes from the reply.
            m_repository->launchProfileSierSignInRequest(
                77, AgentDataHeader(QStringLiteral("C9"), QStringLiteral("T9"), QStringLiteral("u9")),
                [&, done](const AgentData &user) {
                    agent = user;
                    done();
                },
                error);
        }));
        // The sign-in's own values, which nothing has stored.
        QCOMPARE(m_server->lastRequest().header("access-token"), QByteArray("T9"));
        QCOMPARE(m_server->lastRequest().header("client"), QByteArray("C9"));
        QCOMPARE(m_server->lastRequest().header("uid"), QByteArray("u9"));
        QCOMPARE(agent.esiaOid, 77);
        QCOMPARE(agent.id, 5);
        // With the profile fetched, the external sign-in is over and the manager must have left
        // that state; the next test shows it still set right after loginSier.
        QVERIFY(!m_client->transport.manager.isSierAuthorized());
    }

    // While an external sign-in is under way, a refused profile must not emit the signal. The test
    // goes on to show that this exemption ends with the failure and does not swallow a later,
    // ordinary refusal.
    void failedExternalProfileDoesNotSilenceLaterRefusals()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 200, "{}",
                           {{"access-token", "T1"}, {"client", "C1"}, {"uid", "u1"}});
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile"), 401);
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/3/questions"), 401);
        // Created before the first request, so its count runs over the whole test: 0 after the
        // refused profile, 1 after the refused execution.
        QSignalSpy spy(&m_client->transport.manager, &JsonNetworkManager::authorizationFailed);

        QVERIFY(settles([&](auto done, auto error) {
            m_repository->loginSier(QStringLiteral("k"), {}, {}, {}, {}, [done](const AgentDataHeader &) { done(); },
                                    error);
        }));
        QVERIFY(m_client->transport.manager.isSierAuthorized());

        QString message;
        QVERIFY(settles(
            [&](auto done, auto error) {
                m_repository->launchProfileSierSignInRequest(1, AgentDataHeader(), [done](const AgentData &) { done(); },
                                                            error);
            },
            &message));
        // The scripted 401 has no body to take a message from, so the caller gets a text built
        // from the status.
        QCOMPARE(message, QStringLiteral("401. Неверный логин или пароль."));
        QCOMPARE(spy.count(), 0);

        // The sign-in use case stores the headers it was given: a refusal of them signs out.
        REQUIRE_WRITTEN(m_client->transport.settings.store->setAuthHeaders(
            AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("u1"))));
        QVERIFY(settles([&](auto done, auto error) {
            m_client->api->getExecution(3, [done](const ServerReserveData &) { done(); }, error);
        }));
        QCOMPARE(spy.count(), 1);
    }

    // Replies are handled by two manager calls, send() for JSON and getRaw() for raw data, and the
    // same rule has to hold for both.
    void onlyARefusalOfTheStoredTokenSignsOut_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("json reply") << false;
        QTest::newRow("raw reply") << true;
    }

    void onlyARefusalOfTheStoredTokenSignsOut()
    {
        QFETCH(bool, raw);
        SettingsStore *settings = m_client->transport.settings.store.get();
        JsonNetworkManager &manager = m_client->transport.manager;
        const QString baseUrl = m_server->baseUrl();
        TestHttpServer::Reply slow;
        slow.status = 401;
        slow.body = "{}";
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/profile"), slow);
        // The first one's reply is held until the next sign-in is stored.
        TestHttpServer::Reply held = slow;
        held.held = true;
        // Applies to the next request alone; the second one gets the plain 401 scripted above
        // without waiting.
        m_server->setNextReply(QStringLiteral("GET"), QStringLiteral("/api/v1/profile"), held);
        QSignalSpy spy(&manager, &JsonNetworkManager::authorizationFailed);
        // Success and failure raise the same counter, so a request that called both, or one of
        // them twice, would show as more than 1.
        const auto request = [&](int *calls) {
            const ErrorCallback failed = [calls](const QString &) { ++*calls; };
            if (raw)
                manager.getRaw(baseUrl, QStringLiteral("/api/v1/profile"), [calls](auto, auto) { ++*calls; }, failed);
            else
                manager.send(baseUrl, QStringLiteral("/api/v1/profile"), [calls](auto, auto) { ++*calls; }, failed,
                             JsonNetworkManager::GET);
        };

        // Asked by the user signed in first; refused after another sign-in.
        REQUIRE_WRITTEN(settings->setAuthHeaders(AgentDataHeader(QStringLiteral("C0"), QStringLiteral("T0"), QStringLiteral("u0"))));
        int early = 0;
        request(&early);
        // The first request has to be at the server before the new headers are stored. Otherwise
        // it might leave with T1, and the test would no longer show a late refusal of an old
        // token.
        TRY_VERIFY(m_server->requestCount() == 1);
        REQUIRE_WRITTEN(settings->setAuthHeaders(AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("u1"))));
        m_server->releaseHeld();
        QVERIFY(settlesOnce([&] { return early; }));
        QCOMPARE(m_server->lastRequest().header("access-token"), QByteArray("T0"));
        // The refusal concerns T0 while the store already holds T1, so the user who signed in
        // meanwhile must stay signed in.
        QCOMPARE(spy.count(), 0);

        // Refused with the token stored now.
        int current = 0;
        request(&current);
        QVERIFY(settlesOnce([&] { return current; }));
        QCOMPARE(m_server->lastRequest().header("access-token"), QByteArray("T1"));
        // Same endpoint and same 401, but the refused T1 is now the stored token, so this time the
        // signal comes, exactly once.
        QCOMPARE(spy.count(), 1);
    }
};

TELVARION_TEST(ApiRepositorySignInTest)
#include "ApiRepositorySignInTest.moc"
