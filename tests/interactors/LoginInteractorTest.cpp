/*
 * Runs the sign-in calls against a local HTTP test server and checks what the settings and the
 * screen storage hold after complete, refused and incomplete replies. Each test sets the server's
 * answer first, makes its call through settles, or through loginEsia for the one that answers at
 * once, and then reads the stores. The client, its settings, the database and the interactor are
 * rebuilt for each test and linked by raw pointers. Several failure tests begin with an earlier
 * sign-in of user 42 and token T0, so an unwanted overwrite shows up as a changed id or token.
 */
#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "TemporaryDataFolder.h"
#include "TestPositionSource.h"
#include "TestRegistry.h"

#include "common/pages/StartScreenProvider.h"
#include "device/position/GeoManager.h"
#include "interactors/LoginInteractor.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/StateDataRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

const QString signInPath = QStringLiteral("/api/v1/auth/sign_in");
const QString sierPath = QStringLiteral("/omniauth/sier/callback");
const QString profilePath = QStringLiteral("/api/v1/actor/profile");
const QString selfiePath = QStringLiteral("/api/v1/authorization_track");
// Expected when a reply arrives but lacks something a sign-in needs. Tests compare the whole
// string, so it has to match the interactor's text to the letter.
const QString badReply = QStringLiteral("Некорректный ответ сервера авторизации.");

QByteArray agentJson(int id)
{
    return QStringLiteral(R"({"id":%1,"email":"user%1@example.org","first_name":"Иван","last_name":"Петров",)"
                          R"("screens":[{"id":3,"name":"tasks","description":"d","title":"Задачи",)"
                          R"("platform":"mobile"}]})")
        .arg(id)
        .toUtf8();
}

// Listed as token, client, uid, whereas AgentDataHeader is built from client, token, uid. The
// expected value after a login is therefore written C1, T1, u1.
const TestHttpServer::HeaderList signInHeaders = {{"access-token", "T1"}, {"client", "C1"}, {"uid", "u1"}};

} // namespace

class LoginInteractorTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer because one test object serves the whole run, while init has to build a new
    // set for each test.
    std::unique_ptr<TemporaryDataFolder> m_data;
    std::unique_ptr<RestClient> m_client;
    std::unique_ptr<DatabaseManager> m_database;
    std::unique_ptr<StateDataRepository> m_states;
    std::unique_ptr<LocalStorage> m_storage;
    // Unlike the pointers above, this and the start screen are plain values that live through all
    // the tests, so whatever they remember carries over.
    FilePathsRepository m_paths;
    StartScreenProvider m_startScreen;
    // Not owned here. It is set when the geo manager calls the factory from init, and goes back to
    // null once that manager is destroyed.
    TestPositionSource *m_source = nullptr;
    std::unique_ptr<GeoManager> m_geoManager;
    std::unique_ptr<LoginInteractor> m_login;

    TestHttpServer &server() { return m_client->transport.server; }
    // Borrowed from m_client and valid until cleanup resets it. The interactor and the geo manager
    // are given this same store, which is why results can be read here.
    SettingsStore *settings() { return m_client->transport.settings.store.get(); }

    // The credentials are arbitrary, since the prepared reply decides the outcome. With a message
    // pointer a refused login gives true as well, so such callers must look at the text to
    // recognise the failure.
    bool login(QString *message = nullptr)
    {
        return settles([&](auto done, auto error) { m_login->login(QStringLiteral("e"), QStringLiteral("p"), done, error); },
                       message);
    }

    /** The outcome of a call that answers at once: the error text, or a null text for success. */
    QString loginEsia(const QString &json)
    {
        // Stands for neither callback having run, so a silent call fails the comparison instead of
        // passing for success. The callbacks write to this local by reference, which relies on the
        // answer coming before the return.
        QString outcome = QStringLiteral("no answer");
        m_login->loginEsia(
            json, [&] { outcome = QString(); }, [&](const QString &message) { outcome = message; });
        return outcome;
    }

    // Writes straight into the settings without the interactor. Finding T0 or 42 later means that
    // the store was left alone or put back.
    void storePreviousSignIn()
    {
        AgentData previous;
        previous.id = 42;
        previous.email = QStringLiteral("old@example.org");
        REQUIRE_WRITTEN(settings()->setAgent(previous));
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("C0"), QStringLiteral("T0"), QStringLiteral("u0"))));
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Qt Test calls this before each test function and before each data row, so the rows of one
    // table do not see each other's sign-ins.
    void init()
    {
        m_data = std::make_unique<TemporaryDataFolder>();
        QVERIFY(m_data->isValid());
        m_client = std::make_unique<RestClient>();
        m_database = std::make_unique<DatabaseManager>();
        m_states = std::make_unique<StateDataRepository>(m_database.get());
        m_storage = std::make_unique<LocalStorage>(m_database.get(), m_states.get());
        GeoManagerOptions options;
        // The assignment inside the return keeps the pointer for the tests and hands the same
        // source to the geo manager, so a test can deliver positions itself.
        options.sourceFactory = [this](QObject *parent) { return m_source = new TestPositionSource(parent); };
        options.cellDataDir = m_data->filePath(QStringLiteral("mls_data"));
        m_geoManager = std::make_unique<GeoManager>(settings(), nullptr, options);
        m_login = std::make_unique<LoginInteractor>(m_client->repository.get(), settings(), m_storage.get(), &m_paths,
                                                    &m_startScreen, m_geoManager.get());
    }

    // Reverse order of init: the interactor points to the storage, settings and geo manager, and
    // the storage to the repository and database, so users go before what they use.
    void cleanup()
    {
        m_login.reset();
        m_geoManager.reset();
        m_source = nullptr;
        m_storage.reset();
        m_states.reset();
        m_database.reset();
        m_client.reset();
        m_data.reset();
    }

    // Three logins trace the comparison with the user stored just before: 42 with nothing stored
    // counts as another user, 42 after 42 does not, and 43 after 42 does.
    void loginStoresTheSignInAndComparesTheUser()
    {
        server().setReply(QStringLiteral("POST"), signInPath, 200, agentJson(42), signInHeaders);
        QVERIFY(login());
        QCOMPARE(settings()->authHeaders(),
                 AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("u1")));
        QCOMPARE(settings()->agent()->id, 42);
        QCOMPARE(m_storage->getScreens().size(), 1);
        QCOMPARE(m_storage->getScreens().first().title, QStringLiteral("Задачи"));
        QVERIFY(m_login->isAnotherUser());

        // The server still has the reply for user 42, so none is set again.
        QVERIFY(login());
        QVERIFY(!m_login->isAnotherUser());

        server().setReply(QStringLiteral("POST"), signInPath, 200, agentJson(43), signInHeaders);
        QVERIFY(login());
        QVERIFY(m_login->isAnotherUser());
        QCOMPARE(settings()->agent()->id, 43);
    }

    void refusedLoginStoresNothing()
    {
        server().setReply(QStringLiteral("POST"), signInPath, 401, "{}");
        QString message;
        QVERIFY(login(&message));
        QVERIFY(!message.isEmpty());
        // agent() may yield nothing, so absence is checked here without reading through it; other
        // tests dereference it after a sign-in was stored.
        QVERIFY(!settings()->agent());
        QVERIFY(!settings()->hasAuthHeaders());
        QVERIFY(m_storage->getScreens().isEmpty());
    }

    // A missing token and an empty one are separate rows because a header can be present and still
    // carry nothing. Client and uid are filled in both, so the token alone decides there.
    void signInReplyWithoutItsHeadersIsRefused_data()
    {
        QTest::addColumn<TestHttpServer::HeaderList>("headers");
        QTest::newRow("no headers") << TestHttpServer::HeaderList();
        QTest::newRow("no access token") << TestHttpServer::HeaderList{{"client", "C1"}, {"uid", "u1"}};
        QTest::newRow("empty access token")
            << TestHttpServer::HeaderList{{"access-token", ""}, {"client", "C1"}, {"uid", "u1"}};
    }

    // Status 200 and a full profile of user 43 leave the headers as the sole ground for refusal.
    // The checks then show that neither the headers, the profile nor the screens of that reply
    // were kept.
    void signInReplyWithoutItsHeadersIsRefused()
    {
        QFETCH(TestHttpServer::HeaderList, headers);
        storePreviousSignIn();
        server().setReply(QStringLiteral("POST"), signInPath, 200, agentJson(43), headers);
        QString message;
        QVERIFY(login(&message));
        QCOMPARE(message, badReply);
        QCOMPARE(settings()->accessToken(), QByteArray("T0"));
        QCOMPARE(settings()->agent()->id, 42);
        QVERIFY(m_storage->getScreens().isEmpty());
    }

    // A reply with an error field passes its text on, here E1, while the other rows get the
    // general message. The array row holds token, client and uid inside, yet is refused because
    // the outer value is not an object.
    void esiaReplyIsStoredOnlyWhenComplete_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("refused") << QStringLiteral(R"({"message":"authFailure","error":"E1"})") << QStringLiteral("E1");
        QTest::newRow("empty object") << QStringLiteral("{}") << badReply;
        QTest::newRow("unparsable") << QStringLiteral("{") << badReply;
        QTest::newRow("an array") << QStringLiteral(R"([{"auth_token":"T","client_id":"C","uid":"u"}])") << badReply;
        QTest::newRow("no uid") << QStringLiteral(R"({"auth_token":"T","client_id":"C","id":5})") << badReply;
        QTest::newRow("empty token") << QStringLiteral(R"({"auth_token":"","client_id":"C","uid":"u","id":5})")
                                     << badReply;
    }

    void esiaReplyIsStoredOnlyWhenComplete()
    {
        QFETCH(QString, json);
        QFETCH(QString, outcome);
        storePreviousSignIn();
        QCOMPARE(loginEsia(json), outcome);
        QCOMPARE(settings()->accessToken(), QByteArray("T0"));
        QCOMPARE(settings()->agent()->id, 42);
        QVERIFY(!m_login->isAnotherUser());
    }

    // Here the token, client and uid come from the JSON body instead of the HTTP headers, but end
    // in the same stored form. As id 42 equals the stored one, T2 replaces T0 without marking
    // another user.
    void completeEsiaReplyIsStoredLikeALogin()
    {
        storePreviousSignIn();
        QCOMPARE(loginEsia(QStringLiteral(R"({"auth_token":"T2","client_id":"C2","uid":"u2","id":42,)"
                                          R"("screens":[{"id":1,"name":"map"}]})")),
                 QString());
        QCOMPARE(settings()->authHeaders(),
                 AgentDataHeader(QStringLiteral("C2"), QStringLiteral("T2"), QStringLiteral("u2")));
        QCOMPARE(m_storage->getScreens().first().name, QStringLiteral("map"));
        QVERIFY(!m_login->isAnotherUser());
    }

    // Two requests are made: the POST brings only headers, and the GET that follows fetches the
    // profile with them. The last request must therefore carry T1 and not the earlier T0.
    void sierSignInAsksForTheProfileWithTheNewHeaders()
    {
        storePreviousSignIn();
        server().setReply(QStringLiteral("POST"), sierPath, 200, "{}", signInHeaders);
        server().setReply(QStringLiteral("GET"), profilePath, 200, agentJson(43));
        QVERIFY(settles([&](auto done, auto error) {
            m_login->loginSier({}, {}, QJsonObject{{"esia_oid", "77"}}, {}, done, error);
        }));
        QCOMPARE(server().lastRequest().path, profilePath);
        QCOMPARE(server().lastRequest().header("access-token"), QByteArray("T1"));
        QCOMPARE(settings()->accessToken(), QByteArray("T1"));
        QCOMPARE(settings()->agent()->id, 43);
        // Only a JSON number is taken as the provider's id.
        QCOMPARE(settings()->agent()->esiaOid, 0);
        QCOMPARE(m_storage->getScreens().size(), 1);
        QVERIFY(m_login->isAnotherUser());
    }

    // After a sign-out the state to return to is the cleared one, so the second row would expose
    // both a leftover T1 and a revived T0.
    void failedSierProfilePutsThePreviousHeadersBack_data()
    {
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("previous user") << false;
        QTest::newRow("after a sign-out") << true;
    }

    void failedSierProfilePutsThePreviousHeadersBack()
    {
        QFETCH(bool, signedOut);
        storePreviousSignIn();
        if (signedOut)
            REQUIRE_WRITTEN(settings()->clearCredentials());
        // Read after the optional sign-out, so it holds either the T0 set or the cleared headers,
        // and one comparison serves both rows.
        const AgentDataHeader before = settings()->authHeaders();
        server().setReply(QStringLiteral("POST"), sierPath, 200, "{}", signInHeaders);
        server().setReply(QStringLiteral("GET"), profilePath, 500, "{}");
        QString message;
        QVERIFY(settles(
            [&](auto done, auto error) { m_login->loginSier({}, {}, QJsonObject{{"esia_oid", 77}}, {}, done, error); },
            &message));
        QVERIFY(!message.isEmpty());
        // Shows that the new headers were really in use when the profile request failed; otherwise
        // the comparison below could pass with nothing to restore.
        QCOMPARE(server().lastRequest().header("access-token"), QByteArray("T1"));
        QCOMPARE(settings()->authHeaders(), before);
        QCOMPARE(settings()->hasAuthHeaders(), !signedOut);
        // Holds in both rows, because clearCredentials leaves the stored agent in place.
        QCOMPARE(settings()->agent()->id, 42);
    }

    // No position has been delivered, so the call has to end with an error before anything is
    // sent, hence the count of 0.
    void selfieNeedsAnActualPosition()
    {
        QString message;
        QVERIFY(settles([&](auto done, auto error) { m_login->sendSelfie(done, error); }, &message));
        QCOMPARE(message, QStringLiteral("Не удалось получить гео данные."));
        QCOMPARE(server().requestCount(), 0);
    }

    void selfieGoesOutWithTheStoredHeaders()
    {
        storePreviousSignIn();
        // Opening a file for writing does not create its folders, so they are made first.
        QVERIFY(QDir().mkpath(QFileInfo(m_login->selfiePath()).absolutePath()));
        QFile photo(m_login->selfiePath());
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("jpeg");
        photo.close();
        QVERIFY(m_source);
        // The position makes the geo manager actual, and the two numbers reappear in this order as
        // the text [55.75, 37.61] in the first form part.
        m_source->deliver(TestPositionSource::fix(55.75, 37.61));
        QVERIFY(m_geoManager->isActual());

        server().setReply(QStringLiteral("POST"), selfiePath, 200, "{}");
        QVERIFY(settles([&](auto done, auto error) { m_login->sendSelfie(done, error); }));
        QCOMPARE(server().requestCount(), 1);
        const TestHttpServer::Request request = server().lastRequest();
        QCOMPARE(request.path, selfiePath);
        QCOMPARE(request.header("access-token"), QByteArray("T0"));
        QCOMPARE(request.parts.size(), 2);
        QCOMPARE(request.parts.first().name, QStringLiteral("location"));
        QCOMPARE(request.parts.first().content, QByteArray("[55.75, 37.61]"));
        QCOMPARE(request.parts.last().content, QByteArray("jpeg"));
        QVERIFY(!m_login->isSelfieRequired());
    }
};

TELVARION_TEST(LoginInteractorTest)
#include "LoginInteractorTest.moc"
