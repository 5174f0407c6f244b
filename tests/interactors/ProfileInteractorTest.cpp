/*
 * Follows the signed-in user's profile through ProfileInteractor: fetched from the server when
 * online, read from the database when offline, and cleared on logout. A fetched profile is written
 * to several places that must agree, namely the settings, the profile table and the avatar file in
 * the media folder, and the tests look at them separately. init() makes the stores, each test then
 * calls build() to choose the network state before it uses the interactor, and cleanup() takes the
 * objects down. A reply that arrives after its session has ended must change none of these places.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "../storage/DatabaseFixture.h"
#include "FakeConnman.h"
#include "TestRegistry.h"

#include "common/pages/PageNames.h"
#include "common/pages/StartScreenProvider.h"
#include "common/constants/MediaPaths.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "network/DownloadFilesRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ProfileRepository.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

const QString profilePath = QStringLiteral("/api/v1/actor/profile");
const QString schemaPath = QStringLiteral("/api/v1/actor/profile/schema");

// Makes a real, decodable picture in memory, so the avatar download gets valid PNG content without
// a file in the source tree.
QByteArray pngBytes()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Creates the folder when it is missing, so callers can write and list at once.
QDir mediaFolder()
{
    QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    data.mkpath(DataFolders::media);
    return QDir(data.filePath(DataFolders::media));
}

// Truncates an existing file. If the file cannot be opened nothing is written and no error is
// given.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// The word may stand anywhere in the name, so old-userAvatar.jpg is found as well as
// userAvatar.png. Tests compare the whole list, which also reveals leftovers beside the expected
// file.
QStringList avatarFiles()
{
    return mediaFolder().entryList({QStringLiteral("*") + MediaFiles::avatarWord + QStringLiteral("*")}, QDir::Files);
}

// Id 7 differs from the 42 that the server replies carry, so a test can tell whether a profile
// came from the table or from the network.
ProfileData storedSample()
{
    ProfileData profile;
    profile.id = 7;
    profile.email = QStringLiteral("stored@example.org");
    profile.firstName = QStringLiteral("Ольга");
    profile.lastName = QStringLiteral("Смирнова");
    profile.avatar = QStringLiteral("/data/media/userAvatar.png");
    return profile;
}

} // namespace

// The stores and services are rebuilt for each test, because the interactor gets plain pointers to
// them and their state must not carry over.
class ProfileInteractorTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_database;
    std::unique_ptr<RestClient> m_client;
    std::unique_ptr<FakeConnman> m_connman;
    std::unique_ptr<CDBNetworkManager> m_networkManager;
    std::unique_ptr<NetworkStateInteractor> m_networkState;
    std::unique_ptr<ProfileRepository> m_profiles;
    // Made after the private system bus is in place: the transport may look at the bus when built.
    std::unique_ptr<DownloadFilesRepository> m_downloads;
    FilePathsRepository m_paths;
    // Lives as long as the test object and is not renewed by init(), so a start screen set in one
    // test would remain for the next unless logout resets it.
    StartScreenProvider m_startScreen;
    std::unique_ptr<ProfileInteractor> m_interactor;

    // Both accessors reach into m_client, so they are valid just between init() and cleanup().
    TestHttpServer &server() { return m_client->transport.server; }
    SettingsStore *settings() { return m_client->transport.settings.store.get(); }

    /** With a connection manager that reports "offline"; without one the device counts as online. */
    void build(bool offline)
    {
        // The fake service has to be on the bus before the manager is made, so that the manager
        // finds it there.
        if (offline)
            m_connman = std::make_unique<FakeConnman>(QStringLiteral("offline"));
        m_networkManager = std::make_unique<CDBNetworkManager>();
        // Lets the exchange between manager and fake finish, so the offline state is known before
        // the interactor asks for it.
        if (m_connman)
            m_connman->settle();
        m_networkState = std::make_unique<NetworkStateInteractor>(m_client->repository.get(), m_networkManager.get());
        // The interactor gets plain pointers and owns none of these objects; what is passed here
        // must outlive it.
        m_interactor = std::make_unique<ProfileInteractor>(m_client->repository.get(), settings(), m_profiles.get(),
                                                           m_downloads.get(), &m_paths, &m_startScreen,
                                                           m_networkState.get());
    }

    // The avatar is put into the JSON as it stands: a URL makes the interactor download a picture,
    // an empty string means the user has none. The two places have different coordinates, so
    // mixing up home and work would be noticed.
    void serveProfile(const QString &avatar)
    {
        const QString body = QStringLiteral(R"({"id":42,"email":"ivanov@example.org","first_name":"Иван",)"
                                            R"("last_name":"Иванов","middle_name":"","avatar":"%1",)"
                                            R"("home_geo":{"type":"Point","coordinates":[37.61,55.75]},)"
                                            R"("work_geo":{"type":"Point","coordinates":[30.3,59.95]}})")
                                 .arg(avatar);
        server().setReply(QStringLiteral("GET"), profilePath, 200, body.toUtf8());
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Runs before each test and each data row. The interactor is not made here, because its
    // network state differs from test to test.
    void init()
    {
        DatabaseFixture::freshDatabase();
        m_client = std::make_unique<RestClient>();
        m_profiles = std::make_unique<ProfileRepository>(&m_database);
        m_downloads = std::make_unique<DownloadFilesRepository>();
        // The media folder is not part of the database and keeps its files between tests and runs,
        // so old avatars are removed by hand.
        for (const QString &file : avatarFiles())
            mediaFolder().remove(file);
    }

    // Users go before what they use: the interactor first, the client with its server and settings
    // last. Resetting m_connman also matters for the next build(false), which takes a fake that is
    // still present for its own.
    void cleanup()
    {
        m_interactor.reset();
        m_networkState.reset();
        m_networkManager.reset();
        m_connman.reset();
        m_downloads.reset();
        m_profiles.reset();
        m_client.reset();
    }

    // With no connection the stored profile is a success, avatar path included. Neither a request
    // nor an avatar call is made.
    void offlineGivesTheStoredProfile()
    {
        build(true);
        QVERIFY(m_profiles->saveProfile(storedSample()));
        ProfileData received;
        int avatarCalls = 0;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->getProfile(
                [&, done](const ProfileData &profile) {
                    received = profile;
                    done();
                },
                error, [&](const QString &) { ++avatarCalls; });
        }));
        QCOMPARE(received.id, 7);
        QCOMPARE(received.avatar, storedSample().avatar);
        QCOMPARE(server().requestCount(), 0);
        QCOMPARE(avatarCalls, 0);
    }

    // Both ways a session can end before its reply arrives: nobody is signed in any more, or
    // somebody else is. The second is harder, as the late reply could overwrite valid data of the
    // new user.
    void aProfileReplyForAnEarlierSignInIsDropped_data()
    {
        QTest::addColumn<bool>("anotherSignIn");
        QTest::newRow("after sign-out") << false;
        QTest::newRow("after another user signed in") << true;
    }

    void aProfileReplyForAnEarlierSignInIsDropped()
    {
        QFETCH(bool, anotherSignIn);
        build(false);
        // The first session is marked by token T0 and the second by T1, which makes it visible
        // whose headers were sent and whose are stored at the end.
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("C0"), QStringLiteral("T0"), QStringLiteral("u0"))));
        TestHttpServer::Reply slow;
        slow.body = QByteArray(R"({"id":42,"email":"ivanov@example.org","first_name":"Иван","last_name":"Иванов"})");
        // Held until the sign-out (and the next sign-in) are done.
        slow.held = true;
        server().setReply(QStringLiteral("GET"), profilePath, slow);

        int successes = 0;
        QString message;
        m_interactor->getProfile([&](const ProfileData &) { ++successes; }, [&](const QString &text) { message = text; },
                                 {});
        // Waits until the request has reached the server. Signing out earlier could mean that no
        // request of the first session was under way.
        TRY_COMPARE(server().requestCount(), 1);
        QCOMPARE(server().lastRequest().header("access-token"), QByteArray("T0"));
        QVERIFY(m_interactor->logout());
        if (anotherSignIn) {
            // Stands in for a full sign-in by writing the agent, the headers and the profile
            // directly.
            AgentData next;
            next.id = 7;
            next.email = QStringLiteral("stored@example.org");
            REQUIRE_WRITTEN(settings()->setAgent(next));
            REQUIRE_WRITTEN(settings()->setAuthHeaders(
                AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("u1"))));
            QVERIFY(m_interactor->saveProfile(storedSample()));
        }
        // The reply for user 42 now arrives with status 200, in a session that is no longer the
        // one that asked.
        server().releaseHeld();
        // The caller is still told that the call ended, through the error callback; without that
        // it would wait for ever.
        TRY_VERIFY(!message.isEmpty());
        QCOMPARE(successes, 0);

        const boost::optional<ProfileData> stored = m_interactor->storedProfile();
        const boost::optional<AgentData> agent = settings()->agent();
        if (anotherSignIn) {
            // Nothing of user 42 may replace what belongs to user 7, in the table, the agent or
            // the token.
            QVERIFY(stored);
            QCOMPARE(stored->id, 7);
            QCOMPARE(agent->id, 7);
            QCOMPARE(agent->email, QStringLiteral("stored@example.org"));
            QCOMPARE(settings()->accessToken(), QByteArray("T1"));
        } else {
            QVERIFY(!stored);
            // An agent may remain after a sign-out, so its absence is not demanded; it just must
            // not be the one from the late reply.
            QVERIFY(!agent || agent->id != 42);
            QVERIFY(!settings()->hasAuthHeaders());
        }
    }

    void offlineWithoutStoredProfileFails()
    {
        build(true);
        QString message;
        // The avatar callback is left empty here, which getProfile accepts. The table is empty
        // too, so there is nothing to fall back on and the error must name both causes.
        QVERIFY(settles([&](auto done, auto error) { m_interactor->getProfile([done](auto) { done(); }, error, {}); },
                        &message));
        QCOMPARE(message, QStringLiteral("Отсутствует доступ к Интернету и в базе не оказалось загруженного профиля."));
        QCOMPARE(server().requestCount(), 0);
    }

    // The full online path: the profile is fetched first, then its picture, and both end up
    // stored.
    void onlineProfileBecomesCurrent()
    {
        build(false);
        // The path has no file extension, so the .png expected below cannot have been taken from
        // the URL.
        server().setReply(QStringLiteral("GET"), QStringLiteral("/files/face"), 200, pngBytes());
        serveProfile(server().url(QStringLiteral("/files/face")));
        // Another name and extension than the new avatar, so it would not be overwritten and has
        // to be deleted.
        writeFile(mediaFolder().filePath(QStringLiteral("old-userAvatar.jpg")), "old");

        ProfileData received;
        QString avatarPath;
        m_interactor->getProfile([&](const ProfileData &profile) { received = profile; },
                                 [](const QString &message) { QFAIL(qPrintable(message)); },
                                 [&](const QString &path) { avatarPath = path; });
        // The picture comes last, so waiting for its path also covers the profile callback that is
        // checked next.
        TRY_VERIFY(!avatarPath.isEmpty());

        QCOMPARE(server().requests().first().path, profilePath);
        QCOMPARE(received.id, 42);
        // The profile carries the avatar path without an extension, while the avatar callback
        // gives the real file name with .png. Code that opens the file needs the second one.
        QCOMPARE(QFileInfo(received.avatar).fileName(), MediaFiles::avatarWord);
        QCOMPARE(QFileInfo(avatarPath).fileName(), MediaFiles::avatarWord + QStringLiteral(".png"));
        QVERIFY(QFileInfo::exists(avatarPath));
        // One file in the list means that the old avatar is gone and no partial download was left.
        QCOMPARE(avatarFiles(), QStringList{QFileInfo(avatarPath).fileName()});

        const boost::optional<AgentData> agent = settings()->agent();
        QVERIFY(agent);
        QCOMPARE(agent->id, 42);
        QCOMPARE(agent->email, QStringLiteral("ivanov@example.org"));
        QCOMPARE(agent->firstName, QStringLiteral("Иван"));
        QCOMPARE(agent->lastName, QStringLiteral("Иванов"));
        // The numbers keep the order of the GeoJSON point, first 37.61 and then 55.75; swapping
        // them would put the place elsewhere.
        QCOMPARE(settings()->homeGeo(), (QVector<double>{37.61, 55.75}));
        QCOMPARE(settings()->workGeo(), (QVector<double>{30.3, 59.95}));

        const boost::optional<ProfileData> stored = m_profiles->getProfile();
        QVERIFY(stored);
        QCOMPARE(stored->id, 42);
        // The table holds the same path as the callback gave, so an offline start finds the avatar
        // under the name used online.
        QCOMPARE(stored->avatar, received.avatar);
    }

    void emptyAvatarStoresAnEmptyPath()
    {
        build(false);
        serveProfile(QString());
        // The user has removed the picture on the server, so the local copy from before has to go
        // as well.
        writeFile(mediaFolder().filePath(QStringLiteral("userAvatar.png")), "old");
        ProfileData received;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->getProfile(
                [&, done](const ProfileData &profile) {
                    received = profile;
                    done();
                },
                error, {});
        }));
        QCOMPARE(received.avatar, QString());
        QCOMPARE(m_profiles->getProfile()->avatar, QString());
        QCOMPARE(avatarFiles(), QStringList());
        // Just the profile request: an empty address must not start a download.
        QCOMPARE(server().requestCount(), 1);
    }

    void serverErrorsPassUnchanged()
    {
        build(false);
        // The text lies deep inside the reply, under errors, details and message, and has to come
        // out without any addition.
        server().setReply(QStringLiteral("GET"), profilePath, 422,
                          R"({"errors":[{"details":{"message":"Профиль недоступен"}}]})");
        QString message;
        QVERIFY(settles([&](auto done, auto error) { m_interactor->getProfile([done](auto) { done(); }, error, {}); },
                        &message));
        QCOMPARE(message, QStringLiteral("Профиль недоступен"));
        // A failed fetch leaves the table empty and does not store a blank profile.
        QVERIFY(!m_profiles->getProfile());
    }

    void schemaFromServerOrDatabase_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("online: stored anew") << false;
        // Nothing is stored in this row, so the stored schema is the empty one. Unlike a missing
        // profile, this is reported as a success.
        QTest::newRow("offline: the stored one") << true;
    }

    void schemaFromServerOrDatabase()
    {
        QFETCH(bool, offline);
        build(offline);
        server().setReply(QStringLiteral("GET"), schemaPath, 200,
                          R"({"fields":[{"name":"phone_number","readOnly":false,"title":"Телефон","type":"string"}]})");
        ProfileSchema received;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->getProfileSchema(
                [&, done](const ProfileSchema &schema) {
                    received = schema;
                    done();
                },
                error);
        }));
        // Online there is one request and one field; offline the prepared reply is not fetched and
        // the schema has no fields.
        QCOMPARE(server().requestCount(), offline ? 0 : 1);
        QCOMPARE(received.fields.size(), offline ? 0 : 1);
        // Holds in both rows: online because the reply was stored, offline because the result was
        // read from the table.
        QCOMPARE(m_profiles->getProfileSchema(), received);
    }

    // Fills the places that hold session data, then checks them one by one after logout. The
    // connection manager reports offline throughout, so signing out must not depend on the
    // network.
    void logoutForgetsTheSession()
    {
        build(true);
        REQUIRE_WRITTEN(settings()->setAgent(AgentData(QStringLiteral("a@b.c"), 5, QStringLiteral("a@b.c"), QStringLiteral("Анна"),
                                       QStringLiteral("Петрова"), QString(), {}, false,
                                       QStringLiteral("inspector"), 0)));
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("U"))));
        QVERIFY(m_profiles->saveProfile(storedSample()));
        // One field with default values is enough to differ from the empty schema expected later.
        QVERIFY(m_profiles->saveProfileSchema(ProfileSchema({ProfileSchemaField()})));
        m_startScreen.setOpenedTasksStart(true);
        writeFile(mediaFolder().filePath(QStringLiteral("userAvatar.png")), "old");
        QVERIFY(m_interactor->isAuthenticated());

        QVERIFY(m_interactor->logout());
        QVERIFY(!m_interactor->isAuthenticated());
        // The agent is deliberately expected to stay: being signed in is decided by the auth
        // headers, not by a stored agent.
        QVERIFY(settings()->agent());
        QCOMPARE(settings()->agent()->id, 5);
        QVERIFY(!m_profiles->getProfile());
        QCOMPARE(m_profiles->getProfileSchema(), ProfileSchema());
        QVERIFY(m_startScreen.startScreen() != PageNames::OpenedTasks);
        QCOMPARE(avatarFiles(), QStringList());
    }

    void storedAccount_data()
    {
        QTest::addColumn<bool>("hasAgent");
        QTest::addColumn<QString>("middleName");
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<bool>("visInspector");

        // Without an agent both questions have plain answers, an empty name and false, and no
        // error.
        QTest::newRow("no agent") << false << "" << "" << "" << false;
        // The name is last, first and middle joined by spaces. With no middle name the result is
        // "Петрова Анна " with the space at its end, and callers that compare names must expect
        // it.
        QTest::newRow("empty middle name keeps the space")
            << true << "" << "inspector" << "Петрова Анна " << false;
        QTest::newRow("vis inspector") << true << "Сергеевна" << "vis_inspector" << "Петрова Анна Сергеевна" << true;
        // Only the exact lower-case spelling counts as this account type.
        QTest::newRow("account type compared with case") << true << "" << "VIS_INSPECTOR" << "Петрова Анна " << false;
    }

    void storedAccount()
    {
        QFETCH(bool, hasAgent);
        QFETCH(QString, middleName);
        QFETCH(QString, accountType);
        QFETCH(QString, fullName);
        QFETCH(bool, visInspector);
        build(true);
        if (hasAgent) {
            // The name parts are set in the order first, last, middle, while the full name starts
            // with the last name.
            REQUIRE_WRITTEN(settings()->setAgent(AgentData(QStringLiteral("a@b.c"), 5, QString(), QStringLiteral("Анна"),
                                           QStringLiteral("Петрова"), middleName, {}, false, accountType, 0)));
        }
        QCOMPARE(m_interactor->fullName(), fullName);
        QCOMPARE(m_interactor->isVisInspectorAccount(), visInspector);
    }

    // The server answers a password change with a whole profile, which is then stored like a
    // fetched one. The request goes out although build(true) reports offline, unlike getProfile,
    // which would turn to the table.
    void passwordChangeMakesTheReplyCurrent()
    {
        build(true);
        server().setReply(QStringLiteral("PUT"), profilePath, 200,
                          R"({"id":9,"email":"n@example.org","first_name":"Нина","last_name":"Орлова"})");
        ProfileData received;
        QVERIFY(settles([&](auto done, auto error) {
            // Sent whatever the connection manager says.
            m_interactor->updatePassword(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"),
                                         [&, done](const ProfileData &profile) {
                                             received = profile;
                                             done();
                                         },
                                         error);
        }));
        QCOMPARE(received.id, 9);
        // The agent in the settings and the row in the table must both follow the reply, or the
        // account would show two different users.
        QCOMPARE(settings()->agent()->email, QStringLiteral("n@example.org"));
        QCOMPARE(m_profiles->getProfile()->id, 9);
    }
};

TELVARION_TEST(ProfileInteractorTest)

#include "ProfileInteractorTest.moc"
